#pragma once

// The MD5 message digest (RFC 1321).

#include <array>
#include <cstdint>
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
// 32 upper-case hexadecimal digits.
std::string MD5DigestToString(const MD5Digest& digest);

}  // namespace dovudu
