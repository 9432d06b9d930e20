#include "engine/components/table/definitions.h"

#include <algorithm>

#include "platform/dataset/dataset_error.h"

namespace dovudu {
namespace {

using platform::DatasetError;
using platform::FieldType;

template <typename Defs>
int PositionOf(const Defs& defs, const QString& name) {
    const auto found =
        std::ranges::find_if(defs, [&](const auto& def) { return def.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == defs.end() ? -1 : static_cast<int>(found - defs.begin());
}

}  // namespace

void CheckTypeSize(FieldType type, int size) {
    const bool sized =
        !platform::IsBlob(type) && (platform::IsText(type) || type == FieldType::Bytes || type == FieldType::VarBytes);
    const int most = sized ? 512 : type == FieldType::Bcd ? 32 : 0;
    if (size < (sized ? 1 : 0) || size > most)
        throw DatasetError("Invalid field size");
}

void TDOVUDUFieldDefs::Insert(int position, TDOVUDUFieldDef field) {
    if (field.name.isEmpty())
        throw DatasetError("Field name missing");
    if (field.size != 0)
        CheckTypeSize(field.dataType, field.size);
    insert(begin() + std::clamp(position, 0, static_cast<int>(size())), std::move(field));
}

int TDOVUDUFieldDefs::IndexOf(const QString& name) const {
    return PositionOf(*this, name);
}

TDOVUDUFieldDef& TDOVUDUFieldDefs::Find(const QString& name) {
    const int position = IndexOf(name);
    if (position < 0)
        throw DatasetError(QString("Field '%1' not found").arg(name));
    return at(position);
}

void TDOVUDUIndexDefs::Add(TDOVUDUIndexDef index) {
    if (IndexOf(index.name) >= 0)
        throw DatasetError(QString("Duplicate index name '%1'").arg(index.name));
    if (!index.descFields.isEmpty())
        index.options |= ixDescending;
    else if (index.Has(ixDescending))
        index.descFields = index.fields;
    push_back(std::move(index));
}

int TDOVUDUIndexDefs::IndexOf(const QString& name) const {
    return PositionOf(*this, name);
}

TDOVUDUIndexDef& TDOVUDUIndexDefs::Find(const QString& name) {
    const int position = IndexOf(name);
    if (position < 0)
        throw DatasetError(QString("Index '%1' not found").arg(name));
    return at(position);
}

const TDOVUDUIndexDef* TDOVUDUIndexDefs::GetIndexForFields(const QString& fields, bool caseInsensitive) const {
    const TDOVUDUIndexDef* longer = nullptr;
    for (const TDOVUDUIndexDef& index : *this) {
        if (caseInsensitive && !index.Has(ixCaseInsensitive))
            continue;
        if (index.fields.compare(fields, Qt::CaseInsensitive) == 0)
            return &index;
        if (!longer && index.fields.startsWith(fields + ';', Qt::CaseInsensitive))
            longer = &index;
    }
    return longer;
}

const TDOVUDUIndexDef& TDOVUDUIndexDefs::FindIndexForFields(const QString& fields) const {
    if (const TDOVUDUIndexDef* index = GetIndexForFields(fields))
        return *index;
    throw DatasetError(QString("No index for fields '%1'").arg(fields));
}

}  // namespace dovudu
