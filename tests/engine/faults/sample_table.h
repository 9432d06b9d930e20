#pragma once

#include "tests/support/engine/tables.h"

namespace testing_support {

// A small table with one of everything: each type, key compression and kind of index, trees of two levels, compressed
// and plain BLOB chains, and free records and pages.
dovudu::TableStructure SampleStructure();
Row SampleRow(int number);
void FillSample(dovudu::TDOVUDUCursor& cursor);

// Conditions on it, which between them use every operator and function.
const std::vector<std::string>& SampleConditions();

}  // namespace testing_support
