#pragma once

// A table's full-text parameters, as its index file holds them on a chain of data pages.

#include "engine/cursor/index/index_file.h"
#include "engine/storage/text_words.h"

namespace dovudu {

// The engine's defaults when the file holds none. Raises DOVUDU_INDEXCORRUPT for a damaged chain.
TextIndexParams ReadTextIndexParams(TDOVUDUIndexFile& file);
void WriteTextIndexParams(TDOVUDUIndexFile& file, const TextIndexParams& params);

}  // namespace dovudu
