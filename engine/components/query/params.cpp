/*
 * Keeps parameter values by name along with the places where they are used. items_ holds one
 * parameter for each name, and entries_ holds, for each place, the index of its item, so all
 * places of a name see the same value. Setting a value also marks it as bound, and AssignValues
 * carries over bound values alone.
 */
#include "engine/components/query/params.h"

#include <algorithm>
#include <utility>

#include "platform/core/paths.h"
#include "platform/dataset/dataset_error.h"

namespace dovudu {

using platform::FieldType;

FieldType TDOVUDUParam::DataType() const {
    if (type_ != FieldType::Unknown)
        return type_;
    // 2147483647 still gives Integer, 2147483648 gives LargeInt.
    if (value_.Is<qint64>())
        return std::in_range<std::int32_t>(value_.AsLargeInt()) ? FieldType::Integer : FieldType::LargeInt;
    // In the order of Value::Variant.
    static constexpr FieldType kNatural[] = {FieldType::Unknown, FieldType::Boolean,  FieldType::LargeInt,
                                             FieldType::Float,   FieldType::String,   FieldType::Date,
                                             FieldType::Time,    FieldType::DateTime, FieldType::Blob};
    // This checks the length only; a change in the order of the variant's types must be repeated
    // in the table.
    static_assert(std::size(kNatural) == std::variant_size_v<platform::Value::Variant>);
    return kNatural[value_.Raw().index()];
}

// The old value is dropped, not converted to the new type.
void TDOVUDUParam::SetDataType(FieldType type) {
    type_ = type;
    Clear();
}

// A null set here counts as bound as well. If the conversion throws, the previous value and flag
// remain.
void TDOVUDUParam::SetValue(const platform::Value& value) {
    value_ = type_ == FieldType::Unknown ? value : platform::ConvertTo(type_, value);
    bound_ = true;
}

void TDOVUDUParam::LoadFromFile(const QString& path) {
    SetValue(platform::ReadWholeFile(path));
}

void TDOVUDUParam::SaveToFile(const QString& path) const {
    platform::ReplaceFile(path, value_.AsBytes());
}

TDOVUDUParams::TDOVUDUParams(std::initializer_list<std::pair<QString, platform::Value>> values) {
    for (const auto& [name, value] : values)
        CreateParam(name).SetValue(value);
}

// Unlike AddParam, this adds no entry for a name that exists. A different declared type clears the
// value, while Unknown leaves both alone.
TDOVUDUParam& TDOVUDUParams::CreateParam(const QString& name, FieldType type) {
    TDOVUDUParam* param = FindParam(name);
    if (!param)
        return AddParam(name, type);
    if (type != FieldType::Unknown && type != param->DeclaredType())
        param->SetDataType(type);
    return *param;
}

TDOVUDUParam& TDOVUDUParams::AddParam(const QString& name, FieldType type) {
    const auto found = std::ranges::find_if(
        items_, [&](const TDOVUDUParam& param) { return param.Name().compare(name, Qt::CaseInsensitive) == 0; });
    // Taken before emplace_back, which invalidates the iterator; for a new name it equals the
    // index the item is about to get. Adding Id, Name and ID leaves two items and the entries 0,
    // 1, 0.
    const auto position = static_cast<std::size_t>(found - items_.begin());
    if (found == items_.end())
        items_.emplace_back(name, type);
    else if (type != FieldType::Unknown && type != found->DeclaredType())
        found->SetDataType(type);
    entries_.push_back(position);
    return items_[position];
}

// The pointer stays good while parameters are added, as a deque does not move its elements when it
// grows at the end.
TDOVUDUParam* TDOVUDUParams::FindParam(const QString& name) {
    const auto found = std::ranges::find_if(
        items_, [&](const TDOVUDUParam& param) { return param.Name().compare(name, Qt::CaseInsensitive) == 0; });
    return found == items_.end() ? nullptr : &*found;
}

TDOVUDUParam& TDOVUDUParams::ParamByName(const QString& name) {
    if (TDOVUDUParam* param = FindParam(name))
        return *param;
    throw platform::DatasetError(QString("Parameter '%1' not found").arg(name));
}

// Names unknown here are skipped, and an unbound parameter in the source does not overwrite a
// value.
void TDOVUDUParams::AssignValues(const TDOVUDUParams& source) {
    for (const TDOVUDUParam& given : source) {
        if (TDOVUDUParam* param = FindParam(given.Name()); param && given.Bound())
            param->SetValue(given.AsValue());
    }
}

}  // namespace dovudu
