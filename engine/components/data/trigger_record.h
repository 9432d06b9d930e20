#pragma once

#include <QString>
#include <QStringList>

#include "engine/base/bytes.h"
#include "platform/dataset/value.h"

namespace dovudu {

class TDOVUDUCursor;
enum class FieldScope : bool;

// The record that a trigger or an error event is about. It reads and writes the engine's own buffer, so what a handler
// sets before a write is what gets stored. It lives only as long as the event. An unknown field name throws.
class TriggerRecord {
public:
    // `oldRecord` is empty where there is none.
    TriggerRecord(TDOVUDUCursor& cursor, int recordNumber, ByteSpan record, ConstByteSpan oldRecord, FieldScope scope,
                  bool updating)
        : cursor_(cursor),
          number_(recordNumber),
          record_(record),
          old_(oldRecord),
          scope_(scope),
          updating_(updating) {}

    QStringList GetFieldNames() const;
    platform::Value FieldValue(const QString& name) const;
    platform::Value OldValue(const QString& name) const;
    // Ignored unless Updating, which a record is no longer once it has been written.
    void SetFieldValue(const QString& name, const platform::Value& value);

    bool Updating() const { return updating_; }
    bool Modified() const { return modified_; }
    int RecNo() const { return number_; }  // -1 before an insert
    int RecordID() const;
    QString RecordHash() const;
    int RecordSize() const { return static_cast<int>(record_.size()); }

private:
    int FieldNumber(const QString& name) const;

    TDOVUDUCursor& cursor_;
    int number_;
    ByteSpan record_;
    ConstByteSpan old_;
    FieldScope scope_;
    bool updating_;
    bool modified_ = false;
};

}  // namespace dovudu
