#pragma once

// What a table's structure must be like, and how two structures compare. The checks raise at the first fault, with
// the table and database names of `table`.

#include <span>

#include "engine/base/errors.h"
#include "engine/storage/format/table_structure.h"

namespace dovudu {

// Checks a structure and completes it: block sizes rounded up, names trimmed, sizes, offsets and key sizes worked
// out, a missing primary index made the automatic one.
void VerifyStructureInformation(TableStructure& structure, const ErrorContext& table);

// The same for a cursor's field list, which may hold computed fields and whose offsets stay.
void VerifyFieldMapping(std::span<TDOVUDUFieldDefinition> fields, const ErrorContext& table);

// Checks the key fields of a primary or secondary index, and works out its key size and field count.
void VerifyKeyFields(TDOVUDUIndexDefinition& index, std::span<const TDOVUDUFieldDefinition> fields, int indexPageSize,
                     const ErrorContext& table);

inline bool CanBeTextIndexed(const TDOVUDUFieldDefinition& field) {
    return field.dataType == DataType::String || (field.IsBlob() && field.subType == SubType::Memo);
}

// The index page size that suits the structure's longest key.
int GetMaxPageSize(const TableStructure& structure);

// Numbers the fields by their positions, in the indexes too.
void ResetFieldNumbers(TableStructure& structure);

// Whether stored values must be converted or checked again. Name and description do not count.
bool FieldDefinitionHasChanged(const TDOVUDUFieldDefinition& oldField, const TDOVUDUFieldDefinition& newField);

// Whether the keys must be built again. Both definitions are verified, and each is given with its table's fields.
bool IndexDefinitionHasChanged(const TDOVUDUIndexDefinition& oldIndex,
                               std::span<const TDOVUDUFieldDefinition> oldFields,
                               const TDOVUDUIndexDefinition& newIndex,
                               std::span<const TDOVUDUFieldDefinition> newFields);

// Whether `second` orders by the key fields of `first`, and with `partialFieldsMatch` perhaps by more after them.
// Case matters only when one of those fields is a string, directions only with `descendingFieldsMatch`.
bool CompareIndexDefinitions(const TDOVUDUIndexDefinition& first, const TDOVUDUIndexDefinition& second,
                             std::span<const TDOVUDUFieldDefinition> fields, bool partialFieldsMatch,
                             bool descendingFieldsMatch);

}  // namespace dovudu
