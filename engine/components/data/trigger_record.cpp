/*
 * Gives event handlers access by field name to a record buffer that the engine owns. Each name is
 * first turned into a number by FieldNumber, within scope_, and the same scope must go with that
 * number into every later cursor call.
 */
#include "engine/components/data/trigger_record.h"

#include "engine/components/data/cursor_row.h"
#include "engine/storage/format/record_layout.h"
#include "platform/core/ansi.h"
#include "platform/dataset/dataset_error.h"

namespace dovudu {

QStringList TriggerRecord::GetFieldNames() const {
    QStringList names;
    for (const auto& field : scope_ == FieldScope::Physical ? cursor_.PhysicalFields() : cursor_.Fields()) {
        if (!field.hidden)
            names += platform::FromAnsi(field.fieldName);
    }
    return names;
}

int TriggerRecord::FieldNumber(const QString& name) const {
    // Valid numbers start at 1; zero or less means that the scope has no such field.
    const int number = cursor_.FindField(platform::ToAnsi(name), scope_);
    if (number <= 0)
        throw platform::DatasetError(QString("Field '%1' not found").arg(name));
    return number;
}

platform::Value TriggerRecord::FieldValue(const QString& name) const {
    return ReadValue(cursor_, FieldNumber(name), record_, scope_);
}

platform::Value TriggerRecord::OldValue(const QString& name) const {
    // Looked up before old_ is tested, so a wrong name throws even where there is no old record.
    const int number = FieldNumber(name);
    return old_.empty() ? platform::Value() : ReadValue(cursor_, number, old_, scope_);
}

void TriggerRecord::SetFieldValue(const QString& name, const platform::Value& value) {
    const int number = FieldNumber(name);
    if (!updating_)
        return;
    // The value is converted to the field's own type first, so a handler may give a number as
    // text.
    const platform::FieldType type = ToFieldType(TypeOf(cursor_.GetFieldDefinition(number, scope_)));
    WriteValue(cursor_, number, record_, platform::ConvertTo(type, value), scope_);
    modified_ = true;
}

int TriggerRecord::RecordID() const {
    return GetRecordID(record_.data());
}

QString TriggerRecord::RecordHash() const {
    return QString::fromStdString(MD5DigestToString(GetRecordHash(record_.data())));
}

}  // namespace dovudu
