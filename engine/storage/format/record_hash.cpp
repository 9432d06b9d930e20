#include "engine/storage/format/record_hash.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/storage/format/record_layout.h"

namespace dovudu {

namespace {

// The record with its BLOB and hidden fields as zeros, into `plain` of its size, each byte written once. Fields lie one
// after another, so the plain ones are copied in runs between the others rather than one by one: every write of a row
// is hashed, and a table with a BLOB field has it among many plain ones.
void CopyPlainFields(std::span<const TDOVUDUFieldDefinition> fields, ConstByteSpan record, Byte* plain) {
    std::size_t written = 0;  // the bytes of `plain` before it are written
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    bool inOrder = true;
    const auto copyRun = [&] {
        std::fill(plain + written, plain + runStart, Byte{0});
        std::copy(record.data() + runStart, record.data() + runEnd, plain + runStart);
        written = runEnd;
    };
    for (const TDOVUDUFieldDefinition& field : fields) {
        if (field.IsBlob() || field.hidden) {
            continue;
        }
        const auto start = static_cast<std::size_t>(field.offset);
        inOrder = inOrder && start >= runEnd;
        if (start != runEnd && inOrder) {
            copyRun();
            runStart = start;
        }
        runEnd = std::max(runEnd, start + 1 + static_cast<std::size_t>(field.dataSize));
    }
    if (!inOrder) {
        // Definitions out of the order of their values, as a damaged header may have them.
        std::fill_n(plain, record.size(), Byte{0});
        for (const TDOVUDUFieldDefinition& field : fields) {
            const auto start = std::min(static_cast<std::size_t>(field.offset), record.size());
            const auto end = std::min(start + 1 + static_cast<std::size_t>(field.dataSize), record.size());
            if (!field.IsBlob() && !field.hidden) {
                std::copy(record.data() + start, record.data() + end, plain + start);
            }
        }
        return;
    }
    copyRun();
    std::fill(plain + written, plain + record.size(), Byte{0});
}

}  // namespace

MD5Digest CalcRecordHash(std::span<const TDOVUDUFieldDefinition> fields, ConstByteSpan record, bool plainFieldsOnly) {
    if (!plainFieldsOnly) {
        return MD5Buffer(record.subspan(kRecordPrefixSize));
    }
    // The room is kept from one record to the next, as every record read for the first time is hashed too.
    thread_local Bytes plain;
    plain.resize(record.size());
    CopyPlainFields(fields, record, plain.data());
    return MD5Buffer(ConstByteSpan(plain).subspan(kRecordPrefixSize));
}

void CalcRecordHashes(std::span<const TDOVUDUFieldDefinition> fields, std::span<const ConstByteSpan> records,
                      bool plainFieldsOnly, std::span<MD5Digest> digests) {
    if (records.empty()) {
        return;
    }
    const std::size_t size = records.front().size();
    thread_local Bytes plain;
    thread_local std::vector<const Byte*> messages;
    messages.clear();
    if (plainFieldsOnly && plain.size() < size * records.size()) {
        plain.resize(size * records.size());
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        assert(records[i].size() == size);
        const Byte* record = records[i].data();
        if (plainFieldsOnly) {
            CopyPlainFields(fields, records[i], plain.data() + i * size);
            record = plain.data() + i * size;
        }
        messages.push_back(record + kRecordPrefixSize);
    }
    MD5Together(messages, size - kRecordPrefixSize, digests);
}

}  // namespace dovudu
