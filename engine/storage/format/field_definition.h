#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/types.h"

namespace dovudu {

struct TDOVUDUExprToken;

inline constexpr int kFieldDefinitionSize = 768;
inline constexpr int kMaxFields = 1024;
inline constexpr int kMaxBlobFields = 256;
inline constexpr std::size_t kMaxNameLength = 60;          // of a table, a field, an index or a database
inline constexpr std::size_t kMaxDescriptionLength = 100;  // also of a default, a minimum and a maximum

// The numbers of the two pseudo-fields, which address the record prefix and have no null flag.
inline constexpr int kRecordIdField = -1;
inline constexpr int kRecordHashField = -2;

enum class CharCase : Byte { NoChange, Lower, Upper };

// One field of a table or of a query result.
struct TDOVUDUFieldDefinition {
    int fieldNum = 0;  // from 1
    std::string fieldName;
    std::string description;
    DataType dataType = DataType::Unknown;
    SubType subType = SubType::None;
    int length = 0;    // declared, for strings and bytes; else 0
    int decimals = 0;  // of a BCD field; else 0
    int dataSize = 0;  // bytes of the value, behind its null flag
    int dataDecimals = 0;
    int offset = 0;  // of the null flag in the record
    bool required = false;
    CharCase charCase = CharCase::NoChange;
    std::string minimum;
    std::string maximum;
    std::string defaultValue;
    int compression = 0;  // level for the values of a BLOB field
    bool hidden = false;
    // Read from a file whose name claims more than kMaxNameLength characters; the name holds what fits.
    bool nameTooLong = false;

    // Not stored in the table.
    bool expressionField = false;  // computed; it has no room in the stored record
    std::shared_ptr<TDOVUDUExprToken> expressionTokens;
    std::string fieldOrigin;
    int originFieldNum = 0;
    std::string fieldDatabaseOrigin;

    bool IsBlob() const { return dataType == DataType::Blob; }
    bool HasLength() const { return dataType == DataType::String || IsBytesType(dataType); }
    int MaximumLength() const { return subType == SubType::WideChar ? 256 : 512; }
};

// The table file holds only the stored members; a remote reply carries all but the expression.
enum class FieldForm { Stored, Remote };

// Both work on kFieldDefinitionSize bytes.
void EncodeFieldDefinition(const TDOVUDUFieldDefinition& field, Byte* target, FieldForm form = FieldForm::Stored);
TDOVUDUFieldDefinition DecodeFieldDefinition(const Byte* source, FieldForm form = FieldForm::Stored);

// "RecordID" for kRecordIdField, "RecordHash" for kRecordHashField; their `offset` is that of the value itself.
const TDOVUDUFieldDefinition& PseudoField(int fieldNum);

// Derive `dataSize` from the type and length, and `dataDecimals` from `decimals`.
void UpdateFieldSize(TDOVUDUFieldDefinition& field);
void UpdateFieldDecimals(TDOVUDUFieldDefinition& field);

// The bytes that the field's value takes in an index key.
inline int GetIndexedSize(const TDOVUDUFieldDefinition& field) {
    return field.dataType == DataType::Bcd ? 8 : field.dataSize;
}

// Whether a default, minimum or maximum suits a field type. The empty text suits all.
bool VerifyBasicExpression(std::string_view literal, DataType type);

}  // namespace dovudu
