#include "engine/base/md5.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace dovudu {
namespace {

using State = std::array<std::uint32_t, 4>;

// floor(2^32 * |sin(step + 1)|)
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Every record is hashed when it is written, so the 64 steps are unrolled at compile time.
template <int kStep>
[[gnu::always_inline]] inline void Step(State& state, const Byte* block) {
    constexpr int kRound = kStep / 16;
    constexpr int kWord = std::array{kStep, 5 * kStep + 1, 3 * kStep + 5, 7 * kStep}[kRound] % 16;
    const auto [a, b, c, d] = state;
    const std::uint32_t mixed = kRound == 0   ? d ^ (b & (c ^ d))
                                : kRound == 1 ? c ^ (d & (b ^ c))
                                : kRound == 2 ? b ^ c ^ d
                                              : c ^ (b | ~d);
    const std::uint32_t sum = a + kSines[kStep] + ReadLE<std::uint32_t>(block + 4 * kWord) + mixed;
    state = {d, b + std::rotl(sum, kShifts[kRound][kStep % 4]), b, c};
}

template <int... kSteps>
void Transform(State& state, const Byte* block, std::integer_sequence<int, kSteps...>) {
    State work = state;
    (Step<kSteps>(work, block), ...);
    state = {state[0] + work[0], state[1] + work[1], state[2] + work[2], state[3] + work[3]};
}

}  // namespace

void MD5Context::Update(ConstByteSpan input) {
    while (!input.empty()) {
        const std::size_t used = byteCount_ % kBlockSize;
        const std::size_t taken = std::min(input.size(), kBlockSize - used);
        std::memcpy(pending_.data() + used, input.data(), taken);
        byteCount_ += taken;
        input = input.subspan(taken);
        if (used + taken == kBlockSize) {
            Transform(state_, pending_.data(), std::make_integer_sequence<int, 64>());
        }
    }
}

MD5Digest MD5Context::Final() {
    static constexpr std::array<Byte, kBlockSize> kPadding{0x80};
    const auto bitCount = std::bit_cast<std::array<Byte, 8>>(byteCount_ * 8);
    Update(std::span(kPadding).first(kBlockSize - (byteCount_ + bitCount.size()) % kBlockSize));
    Update(bitCount);
    return std::bit_cast<MD5Digest>(std::exchange(*this, {}).state_);
}

// Every record written is hashed by this: its whole blocks are taken where they lie, and only the last, with the
// padding, is copied.
MD5Digest MD5Buffer(ConstByteSpan bytes) {
    constexpr std::size_t kBlockSize = MD5Context::kBlockSize;
    constexpr auto kSteps = std::make_integer_sequence<int, 64>();
    State state = MD5Context().state_;
    const std::size_t whole = bytes.size() - bytes.size() % kBlockSize;
    for (std::size_t offset = 0; offset < whole; offset += kBlockSize) {
        Transform(state, bytes.data() + offset, kSteps);
    }
    std::array<Byte, 2 * kBlockSize> last{};
    const std::size_t rest = bytes.size() - whole;
    std::copy_n(bytes.data() + whole, rest, last.data());
    last[rest] = 0x80;
    const std::size_t lastSize = rest + 1 + sizeof(std::uint64_t) <= kBlockSize ? kBlockSize : 2 * kBlockSize;
    WriteLE<std::uint64_t>(last.data() + lastSize - sizeof(std::uint64_t), std::uint64_t{bytes.size()} * 8);
    for (std::size_t offset = 0; offset < lastSize; offset += kBlockSize) {
        Transform(state, last.data() + offset, kSteps);
    }
    return std::bit_cast<MD5Digest>(state);
}

MD5Digest MD5String(std::string_view text) {
    return MD5Buffer(AsBytes(text));
}

std::string MD5DigestToString(const MD5Digest& digest) {
    return fmt::format("{:02X}", fmt::join(digest, ""));
}

}  // namespace dovudu
