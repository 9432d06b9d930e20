#include "engine/storage/format/record_hash.h"

#include <algorithm>

#include "engine/storage/format/record_layout.h"

namespace dovudu {

MD5Digest CalcRecordHash(std::span<const TDOVUDUFieldDefinition> fields, ConstByteSpan record, bool plainFieldsOnly) {
    if (!plainFieldsOnly) {
        return MD5Buffer(record.subspan(kRecordPrefixSize));
    }
    // Fields lie one after another, so the plain ones are copied in runs between the others rather than one by one:
    // every write of a row is hashed, and a table with a BLOB field has it among many plain ones. The room is kept
    // from one record to the next, as every record read for the first time is hashed too.
    thread_local Bytes plain;
    plain.assign(record.size(), Byte{0});
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    const auto copyRun = [&] { std::copy(record.data() + runStart, record.data() + runEnd, plain.data() + runStart); };
    for (const TDOVUDUFieldDefinition& field : fields) {
        if (field.IsBlob() || field.hidden) {
            continue;
        }
        const auto start = static_cast<std::size_t>(field.offset);
        if (start != runEnd) {
            copyRun();
            runStart = start;
        }
        runEnd = start + 1 + static_cast<std::size_t>(field.dataSize);
    }
    copyRun();
    return MD5Buffer(ConstByteSpan(plain).subspan(kRecordPrefixSize));
}

}  // namespace dovudu
