/*
 * Enters fields in a hash table with linear probing, whose slots point at fields that the vector
 * owns.
 */
#include "platform/dataset/field_table.h"

namespace platform {

std::uint64_t FieldTable::KeyOf(const QString& name) {
    return FieldKey(std::u16string_view(QStringView(name).utf16(), static_cast<std::size_t>(name.size())));
}

Field& FieldTable::Add(std::unique_ptr<Field> field) {
    fields_.push_back(std::move(field));
    // The ninth field makes 18 > 16, so 16 slots become 64, and the fields are entered again
    // because a slot's place depends on the table's size.
    if (fields_.size() * 2 > slots_.size()) {
        slots_.assign(slots_.size() * 4, {});
        for (const auto& each : fields_)
            Enter(*each);
    } else {
        Enter(*fields_.back());
    }
    return *fields_.back();
}

void FieldTable::Enter(Field& field) {
    const std::uint64_t key = KeyOf(field.Name());
    std::size_t at = key & (slots_.size() - 1);
    while (slots_[at].field)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {key, &field};
}

}  // namespace platform
