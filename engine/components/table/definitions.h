#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/dataset/field_def.h"

// The structure of a table, as a program states it and reads it back.
namespace dovudu {

enum TFieldCharCase { fcNoChange, fcLowerCase, fcUpperCase };
enum TIndexCompression { icNone, icDuplicateByte, icTrailingByte, icFull };
enum TIndexOption : unsigned { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };
using TIndexOptions = unsigned;

struct TDOVUDUFieldDef {
    QString name;
    platform::FieldType dataType = platform::FieldType::Unknown;
    int size = 0;  // characters of a text, bytes of a byte field, decimals of a BCD number; else 0
    bool required = false;
    QString defaultValue;  // these three as the engine's literals
    QString minValue;
    QString maxValue;
    QString description;
    TFieldCharCase charCase = fcNoChange;
    int compression = 0;  // of a BLOB field's values
    int fieldNo = 0;      // AlterTable keeps the data of the old field with this number; 0 for a new field

    bool operator==(const TDOVUDUFieldDef&) const = default;
};

struct TDOVUDUIndexDef {
    QString name;    // empty for the primary index
    QString fields;  // separated by ";"
    TIndexOptions options = 0;
    QString descFields;  // those that sort downwards; all, when it is empty with ixDescending
    TIndexCompression compression = icNone;
    bool noKeyStatistics = false;

    bool Has(TIndexOption option) const { return (options & option) != 0; }
    bool operator==(const TDOVUDUIndexDef&) const = default;
};

// Throws unless `size` suits the type: 1 to 512 for texts and bytes, up to 32 for BCD, else 0.
void CheckTypeSize(platform::FieldType type, int size);

// Names are compared without regard to case. Find throws for a name that IndexOf answers with -1.
class TDOVUDUFieldDefs : public std::vector<TDOVUDUFieldDef> {
public:
    using vector::vector;

    void Add(TDOVUDUFieldDef field) { Insert(static_cast<int>(size()), std::move(field)); }
    void Insert(int position, TDOVUDUFieldDef field);
    int IndexOf(const QString& name) const;
    TDOVUDUFieldDef& Find(const QString& name);
};

class TDOVUDUIndexDefs : public std::vector<TDOVUDUIndexDef> {
public:
    using vector::vector;

    void Add(TDOVUDUIndexDef index);
    int IndexOf(const QString& name) const;
    TDOVUDUIndexDef& Find(const QString& name);
    // The index on just these fields, or else the first that begins with them. Null, or a throw, without one.
    const TDOVUDUIndexDef* GetIndexForFields(const QString& fields, bool caseInsensitive = false) const;
    const TDOVUDUIndexDef& FindIndexForFields(const QString& fields) const;
};

// What belongs to a table as a whole.
struct TableOptions {
    int localeId = 0;
    int userMajorVersion = 1;
    int userMinorVersion = 0;
    bool encrypted = false;
    QString password;
    QString description;
    int indexPageSize = 4096;
    int blobBlockSize = 512;
    int lastAutoIncValue = -1;                      // -1: from the start, or as it is
    QString textIndexFields;                        // separated by ";"
    std::optional<QStringList> textIndexStopWords;  // none, and these two when empty: as they are, or the default
    QString textIndexSpaceChars;
    QString textIndexIncludeChars;
    bool textIndexPieces = false;  // the index keeps the texts' pieces of three characters, not their words
};

}  // namespace dovudu
