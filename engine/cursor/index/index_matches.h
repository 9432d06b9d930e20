#pragma once

#include "engine/base/sparse_bitmap.h"

namespace dovudu {

// The numbers of the records that an index search has found: all that match and, unless `exact`, perhaps others.
struct IndexMatches {
    SparseBitmap records;
    bool exact = true;
};

}  // namespace dovudu
