#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/os.h"
#include "engine/storage/files/engine_file.h"

namespace dovudu {

// A group of writes, to any number of files, that happen all or not at all: it remembers what it overwrites, and
// unless Complete() succeeds it puts that back when it goes. Signals that would end the process wait meanwhile.
// The caller keeps other sessions out of the files until then.
class AtomicWrite {
public:
    AtomicWrite() = default;
    ~AtomicWrite();

    // A caller that knows what the file holds there gives it as `present`, which saves reading it.
    void Write(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes, ConstByteSpan present = {});
    // With `toDisk`, waits until every file written is on the disk.
    void Complete(bool toDisk);

private:
    struct Overwritten {
        TDOVUDUEngineFile* file;
        std::int64_t offset;
        std::size_t size;  // of the old content; less than was written where the file ended
        bool extended;
        std::unique_ptr<Byte[]> content;
    };

    void FlushFiles();

    TerminationHold hold_;
    std::vector<Overwritten> overwritten_;
    bool flushing_ = false;
};

}  // namespace dovudu
