#pragma once

// The MD5 message digest (RFC 1321).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"

namespace dovudu {

using MD5Digest = std::array<Byte, 16>;

// The running state of one digest.
class MD5Context {
public:
    void Update(ConstByteSpan input);
    // Gives the digest of all input so far and starts afresh.
    MD5Digest Final();

private:
    friend MD5Digest MD5Buffer(ConstByteSpan bytes);

    static constexpr std::size_t kBlockSize = 64;

    std::array<std::uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint64_t byteCount_ = 0;
    std::array<Byte, kBlockSize> pending_{};
};

MD5Digest MD5Buffer(ConstByteSpan bytes);
MD5Digest MD5String(std::string_view text);

// How many messages MD5Together digests side by side, one in each lane of the processor's vectors: 16 with 512-bit
// vectors, 8 with 256-bit ones, 1 where it has neither. A digest takes each step of the one before it, so a message is
// digested no quicker; but 8 or 16 take little more than one does.
enum class MD5Lanes { One = 1, Eight = 8, Sixteen = 16 };
// The most that this processor serves.
MD5Lanes MD5LanesServed();
// Each message's digest, as MD5Buffer gives it, of messages that all have `length` bytes: digests[i] of messages[i].
// `lanes` is for a test of each way, and must be served.
void MD5Together(std::span<const Byte* const> messages, std::size_t length, std::span<MD5Digest> digests,
                 MD5Lanes lanes = MD5LanesServed());
// 32 upper-case hexadecimal digits.
std::string MD5DigestToString(const MD5Digest& digest);

}  // namespace dovudu
