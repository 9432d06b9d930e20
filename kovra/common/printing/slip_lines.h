#pragma once

#include "kovra/procs/company.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {

// A transfer between two locations merges lines that go to the same shade, one between many those that go to the same
// location, where the company wants that.
enum class SlipKind { Picking, Installation, Docket, Transfer, MultipleTransfer };

// The lines of a document as the warehouse needs them: in each item's default unit, with pieces and boxes. A picking
// slip merges the lines of one item, shade and unit where the company wants that and no goods were taken already.
void FillMemTable(Company& company, const TranKey& document, SlipKind kind, MemoryDataset& rows);

}  // namespace kovra
