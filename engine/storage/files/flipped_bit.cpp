#include "engine/storage/files/flipped_bit.h"

#include <array>

#include "engine/storage/files/framing.h"

namespace dovudu {
namespace {

// The reflected CRC-32 of zlib: the sum's change where a byte changes, and the way back over a byte of zeros.
struct Tables {
    std::array<std::uint32_t, 256> step{};
    std::array<std::uint8_t, 256> byTopByte{};
};

constexpr Tables MakeTables() {
    Tables tables;
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
        }
        tables.step[byte] = crc;
        // Each byte gives its step another top byte, which tells it back.
        tables.byTopByte[crc >> 24] = static_cast<std::uint8_t>(byte);
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

// Undoes the sum's step over a byte of zeros.
std::uint32_t BackOverZero(std::uint32_t crc) {
    const std::uint8_t low = kTables.byTopByte[crc >> 24];
    return ((crc ^ kTables.step[low]) << 8) | low;
}

}  // namespace

// The sum is linear, but for what it starts and ends with: where one bit differs, at byte i, the two sums differ by the
// step of that bit's byte carried over the n - 1 - i bytes after it as over zeros. Walking the difference back a byte
// at a time finds it in one pass.
std::optional<std::uint64_t> FlippedBit(ConstByteSpan bytes, std::uint32_t sum) {
    std::uint32_t difference = FrameChecksum(bytes) ^ sum;
    if (difference == 0) {
        return std::nullopt;
    }
    for (std::size_t back = 0; back < bytes.size(); ++back) {
        for (int bit = 0; bit < 8; ++bit) {
            if (difference == kTables.step[1u << bit]) {
                return (bytes.size() - 1 - back) * 8 + static_cast<std::uint64_t>(bit);
            }
        }
        difference = BackOverZero(difference);
    }
    return std::nullopt;
}

}  // namespace dovudu
