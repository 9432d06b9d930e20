#pragma once

// A file's content inside another file: as it is, or as a marker, a level and separately compressed pieces.
// A stream has no end mark: its reader is told how many bytes it restores.

#include <cstdint>
#include <functional>

#include "engine/storage/files/engine_file.h"

namespace dovudu {

// Hears 0 first and 100 last, and between them a percentage each time it has risen by `step`.
struct CopyProgress {
    std::function<void(int percentDone)> onProgress;
    int step = 5;
};

// Writes all of `source` at the position of `stream`. Level 0 makes a plain copy.
void WriteCopyStream(TDOVUDUEngineFile& source, TDOVUDUEngineFile& stream, int level,
                     const CopyProgress& progress = {});

// Reads the stream at the position of `stream` and makes it the content of `target`; null skips it.
// A stream that is cut off or damaged raises.
void ReadCopyStream(TDOVUDUEngineFile& stream, std::int64_t totalBytes, TDOVUDUEngineFile* target,
                    const CopyProgress& progress = {});

// Makes the content of `target` that of `source`.
void CopyFileContent(TDOVUDUEngineFile& source, TDOVUDUEngineFile& target);

}  // namespace dovudu
