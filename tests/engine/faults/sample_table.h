#pragma once

#include "tests/support/engine/tables.h"

namespace testing_support {

// A small table with one of everything: each type, key compression and kind of index, trees of two levels, compressed
// and plain BLOB chains, and free records and pages.
dovudu::TableStructure SampleStructure();
Row SampleRow(int number);
void FillSample(dovudu::TDOVUDUCursor& cursor);

// A table of notes: a number as its key, a text of `textSize` with an index, and a memo.
dovudu::TableStructure NotesStructure(int textSize = 40);
// `count` notes numbered from 1, their texts in the opposite order, the n-th memo n times `memoStep` bytes long.
std::vector<Row> NoteRows(int count, int memoStep);

// Conditions on it, which between them use every operator and function.
const std::vector<std::string>& SampleConditions();

}  // namespace testing_support
