#pragma once

// Telling a dataset that a restarted server no longer knows, so that a program can open it again.

#include "engine/components/data/cursor_dataset.h"

namespace dovudu {

// Whether the dataset is open in a session that its server has ended, when it was restarted: it must then be closed
// and opened again, which makes it in the new session.
bool Outlived(const TDOVUDUDataSet& dataset);

}  // namespace dovudu
