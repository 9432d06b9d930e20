#pragma once

// A record is a 25-byte prefix, then for each field a null flag (1: it has a value) and the value.

#include <cstdint>

#include "engine/base/bytes.h"
#include "engine/base/md5.h"

namespace dovudu {

inline constexpr int kRecordNumberOffset = 1;
inline constexpr int kRecordIdOffset = 5;
inline constexpr int kRecordHashOffset = 9;
inline constexpr int kRecordPrefixSize = 25;
inline constexpr int kRecordAlignment = 8;
inline constexpr int kMaxRecordLength = 65528;

enum class RecordStatus : Byte { Active = 0, Deleted = 1, Error = 2, Cached = 3 };

inline RecordStatus GetRecordStatus(const Byte* record) {
    return RecordStatus{record[0]};
}
inline void PutRecordStatus(Byte* record, RecordStatus status) {
    record[0] = static_cast<Byte>(status);
}

// The record's own number; in a deleted record, the next one of the free chain.
inline std::int32_t GetRecordNo(const Byte* record) {
    return ReadLE<std::int32_t>(record + kRecordNumberOffset);
}
inline void PutRecordNo(Byte* record, std::int32_t number) {
    WriteLE<std::int32_t>(record + kRecordNumberOffset, number);
}

inline std::int32_t GetRecordID(const Byte* record) {
    return ReadLE<std::int32_t>(record + kRecordIdOffset);
}
inline void PutRecordID(Byte* record, std::int32_t id) {
    WriteLE<std::int32_t>(record + kRecordIdOffset, id);
}

inline MD5Digest GetRecordHash(const Byte* record) {
    return ReadLE<MD5Digest>(record + kRecordHashOffset);
}
inline void PutRecordHash(Byte* record, const MD5Digest& hash) {
    WriteLE<MD5Digest>(record + kRecordHashOffset, hash);
}

}  // namespace dovudu
