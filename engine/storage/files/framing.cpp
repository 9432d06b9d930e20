/*
 * Sums bytes with zlib's CRC-32 and fills in a frame's header from the body already behind it.
 */
#include "engine/storage/files/framing.h"

#include <zlib.h>

#include <algorithm>

namespace dovudu {

std::uint32_t FrameChecksum(ConstByteSpan bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t done = 0; done < bytes.size();) {
        // zlib counts in uInt, so 3 GiB goes as three parts, the sum carried on.
        const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, bytes.data() + done, part);
        done += part;
    }
    return static_cast<std::uint32_t>(crc);
}

void WriteFrameHeader(ByteSpan bytes) {
    // Needs at least kFrameHeaderSize bytes; a body changed afterwards no longer matches its sum.
    const ConstByteSpan body = ConstByteSpan(bytes).subspan(kFrameHeaderSize);
    WriteLE<std::uint32_t>(&bytes[0], static_cast<std::uint32_t>(body.size()));
    WriteLE<std::uint32_t>(&bytes[4], FrameChecksum(body));
}

}  // namespace dovudu
