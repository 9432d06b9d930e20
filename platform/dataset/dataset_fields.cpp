// Finding, reading and writing the fields of a dataset.

#include <cmath>
#include <utility>

#include "platform/dataset/blob_stream.h"
#include "platform/dataset/dataset.h"

namespace platform {
namespace {

[[noreturn]] void ThrowNotFound(const QString& name) {
    throw DatasetError(QString("Field '%1' not found").arg(name));
}

}  // namespace

Field& Dataset::Declare(const QString& name, FieldType type) const {
    if (Active())
        ThrowNotFound(name);
    if (Field* field = fields_.Find(name))
        return *field;
    return fields_.Add(std::make_unique<Field>(const_cast<Dataset&>(*this), name, type));
}

Field* Dataset::FindField(const QString& name) const {
    Field* field = fields_.Find(name);
    return field && (field->Bound() || !Active()) ? field : nullptr;
}

Field& Dataset::FieldByName(const QString& name) const {
    Field* field = FindField(name);
    return field ? *field : Declare(name, FieldType::Unknown);
}

std::vector<Field*> Dataset::FieldsByName(const FieldNames& names) const {
    std::vector<Field*> fields;
    for (const QString& name : names)
        fields.push_back(&FieldByName(name));
    return fields;
}

void Dataset::BindFields(const FieldDefs& defs) {
    for (const FieldDef& def : defs) {
        Field& field = Declare(def.name, def.type);
        // Of two columns with one name the first is reached, and a derived field hides a stored one.
        if (field.Bound())
            continue;
        field.def_ = def;
        field.bound_ = true;
        openFields_.push_back(&field);
    }
    for (const auto& field : fields_.All()) {
        if (field->Kind() != FieldKind::Data)
            openFields_.push_back(field.get());
    }
}

Field& Dataset::AddDerived(const AnyColumn& column, FieldKind kind, std::function<Value()> compute) {
    Field* field = fields_.Find(column.Key());
    if (!field)
        field = &fields_.Add(std::make_unique<Field>(*this, column.Name(), column.Type()));
    if (field->bound_)
        throw DatasetError(QString("Duplicate field name '%1'").arg(column.Name()));
    if (field->kind_ == FieldKind::Data) {
        field->slot_ = derivedCount_++;
        if (Active())
            openFields_.push_back(field);
    }
    field->def_.type = column.Type();
    field->kind_ = kind;
    field->compute_ = std::move(compute);
    return *field;
}

Field& Dataset::AddCalculated(const AnyColumn& column, std::function<Value()> compute) {
    return AddDerived(column, FieldKind::Calculated, std::move(compute));
}

Field& Dataset::AddLookup(const AnyColumn& column, FieldNames keys, Dataset& source, FieldNames sourceKeys,
                          FieldNames result) {
    return AddDerived(column, FieldKind::Lookup, [=, this, &source]() -> Value {
        Values key;
        for (const QString& name : keys) {
            key.push_back(FieldByName(name).AsValue());
            if (key.back().IsNull())
                return {};
        }
        source.Open();
        return source.Lookup(sourceKeys, key, result);
    });
}

void Dataset::Recalculate() {
    if (activeRow_)
        activeRow_->ForgetDerived();
    NotifyDataChange();
}

Value Dataset::Read(const Field& field) {
    Row* row = ViewedRow();
    if (!row)
        return {};
    if (field.bound_)
        return ReadField(*row, field);
    if (field.kind_ == FieldKind::Data)
        ThrowNotFound(field.Name());
    return ReadDerived(*row, field);
}

Value Dataset::ReadOld(const Field& field) {
    const RowView view(*this, Editing() ? old_.get() : view_);
    return Read(field);
}

Value Dataset::ReadDerived(Row& row, const Field& field) {
    row.derived.resize(derivedCount_);
    const RowView view(*this, &row);
    if (field.compute_) {
        if (!row.derived[field.slot_])
            row.derived[field.slot_] = ConvertTo(field.Type(), field.compute_());
    } else if (!std::exchange(row.calculated, true)) {
        OnCalcFields();
    }
    return row.derived[field.slot_].value_or(Value());
}

void Dataset::Write(Field& field, const Value& given) {
    const bool derived = field.kind_ != FieldKind::Data;
    const bool calculating = derived && view_;
    if (!calculating && (view_ || !(Editing() || state_ == DatasetState::SetKey)))
        throw DatasetError("Dataset is not in edit or insert mode");
    if (!field.Bound())
        ThrowNotFound(field.Name());

    Value value = ConvertTo(field.Type(), given);
    if (calculating) {
        view_->derived.resize(derivedCount_);
        view_->derived[field.slot_] = std::move(value);
        return;
    }
    if (state_ == DatasetState::SetKey) {
        WriteField(*activeRow_, field, value);
        modified_ = true;
        return;
    }
    if (derived || field.ReadOnly())
        throw DatasetError(QString("Field '%1' cannot be modified").arg(field.DisplayLabel()));

    if (field.Size() > 0 && !IsBlob(field.Type()) && value.Is<QString>())
        value = value.AsString().left(field.Size());
    field.OnValidate(value);
    WriteField(*activeRow_, field, value);
    FieldChanged(field);
}

// A data field of the row in edit or insert, with nobody to hand a Value to before it is stored.
bool Dataset::WritesStraight(const Field& field) const {
    return Editing() && !view_ && field.kind_ == FieldKind::Data && field.bound_ && !field.ReadOnly() &&
           !field.OnValidate;
}

// Each of these three takes the value past Write only where Write would store it unchanged: where it would convert
// it, cut it, make it null or refuse it, the value goes through Write.
void Dataset::SetInteger(Field& field, qint64 number) {
    const bool fits = (field.Type() == FieldType::Integer && std::in_range<qint32>(number)) ||
                      field.Type() == FieldType::LargeInt ||
                      (field.Type() == FieldType::SmallInt && std::in_range<qint16>(number)) ||
                      (field.Type() == FieldType::Word && std::in_range<quint16>(number));
    if (fits && WritesStraight(field) && WriteInteger(*activeRow_, field, number))
        return FieldChanged(field);
    Write(field, number);
}

void Dataset::SetFloat(Field& field, double number) {
    const bool fits =
        (field.Type() == FieldType::Float || field.Type() == FieldType::Currency) && std::isfinite(number);
    if (fits && WritesStraight(field) && WriteFloat(*activeRow_, field, number))
        return FieldChanged(field);
    Write(field, number);
}

void Dataset::SetString(Field& field, const QString& text) {
    const bool fits = field.Type() == FieldType::String && !text.isEmpty() && text.size() <= field.Size();
    if (fits && WritesStraight(field) && WriteText(*activeRow_, field, text))
        return FieldChanged(field);
    Write(field, text);
}

void Dataset::FieldChanged(Field& field) {
    modified_ = true;
    if (activeRow_)
        activeRow_->ForgetDerived();
    field.OnChange();
    NotifyDataChange(&field);
    for (std::size_t i = 0; derivedCount_ > 0 && i < openFields_.size(); ++i) {
        if (openFields_[i]->Kind() != FieldKind::Data)
            NotifyDataChange(openFields_[i]);
    }
}

std::unique_ptr<BlobStream> Dataset::CreateBlobStream(Field& field, BlobMode mode) {
    if (mode != BlobMode::Read && !field.CanModify())
        throw DatasetError(QString("Field '%1' cannot be modified").arg(field.DisplayLabel()));
    if (mode != BlobMode::Read && !Editing())
        throw DatasetError("Dataset is not in edit or insert mode");
    return std::make_unique<BlobStream>(field, mode);
}

}  // namespace platform
