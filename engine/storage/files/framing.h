#pragma once

// The frame of the engine's own small files, journals and swap records: the length of the body and its CRC-32, each in
// four bytes, then the body. Beside byte_fields.h, which reads and writes what the body holds.

#include <cstdint>

#include "engine/base/bytes.h"

namespace dovudu {

inline constexpr std::size_t kFrameHeaderSize = 8;

// The CRC-32 of zlib, of bytes however many.
std::uint32_t FrameChecksum(ConstByteSpan bytes);

// Writes, into the first kFrameHeaderSize bytes, the length and the CRC-32 of the body that follows them.
void WriteFrameHeader(ByteSpan bytes);

// What a frame's header says, of bytes that hold at least kFrameHeaderSize.
inline std::uint32_t FramedLength(ConstByteSpan bytes) {
    return ReadLE<std::uint32_t>(bytes.data());
}
inline std::uint32_t FramedChecksum(ConstByteSpan bytes) {
    return ReadLE<std::uint32_t>(bytes.data() + 4);
}

}  // namespace dovudu
