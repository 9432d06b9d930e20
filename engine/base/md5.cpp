/*
 * Computes MD5 digests in three ways that share one table of constants and one order of steps. A
 * context collects input piece by piece and digests each block of 64 bytes as it fills. The
 * one-shot function reads whole blocks in place and copies only the tail that needs padding. The
 * batch function splits messages of one length into groups, and a group of two or more runs
 * through vector code in which each lane carries its own message. That vector code may run only on
 * a processor that has its instructions, so the width chosen must not exceed what the processor
 * check reports.
 */
#include "engine/base/md5.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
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
// The row is the round and the column the step modulo 4: step 17 is in round 1, column 1, and
// rotates by 9.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Every record is hashed when it is written, so the 64 steps are unrolled at compile time.
template <int kStep>
[[gnu::always_inline]] inline void Step(State& state, const Byte* block) {
    constexpr int kRound = kStep / 16;
    // Each round reads all 16 words of the block in its own order. Step 17 takes word (5 * 17 + 1)
    // % 16 = 6, and step 33 takes word (3 * 33 + 5) % 16 = 8.
    constexpr int kWord = std::array{kStep, 5 * kStep + 1, 3 * kStep + 5, 7 * kStep}[kRound] % 16;
    const auto [a, b, c, d] = state;
    // Rounds 0 and 1 are bitwise choices written without a NOT: round 0 takes the bit of c where b
    // has a one and that of d elsewhere, and round 1 takes b where d has a one and c elsewhere.
    const std::uint32_t mixed = kRound == 0   ? d ^ (b & (c ^ d))
                                : kRound == 1 ? c ^ (d & (b ^ c))
                                : kRound == 2 ? b ^ c ^ d
                                              : c ^ (b | ~d);
    const std::uint32_t sum = a + kSines[kStep] + ReadLE<std::uint32_t>(block + 4 * kWord) + mixed;
    // The words change places, so every step can use the same code. Only one of them gets a new
    // value, and after four steps each has been replaced once.
    state = {d, b + std::rotl(sum, kShifts[kRound][kStep % 4]), b, c};
}

// The fold over the comma operator runs the steps strictly from left to right, which matters
// because each one needs the state that the one before it left.
template <int... kSteps>
void Transform(State& state, const Byte* block, std::integer_sequence<int, kSteps...>) {
    State work = state;
    (Step<kSteps>(work, block), ...);
    // The state from before the block is added to the result, word by word and modulo 2^32. That
    // is why the steps work on a copy.
    state = {state[0] + work[0], state[1] + work[1], state[2] + work[2], state[3] + work[3]};
}

// The same steps for several messages side by side, one in each lane of a vector of words. GCC's vector types compile
// to the instructions of the processor that the function they are inlined into is compiled for, so these are only
// inlined, into one function for each width that names its instructions.
template <int kLanes>
struct LaneWord;
template <>
struct LaneWord<8> {
    // 32 bytes hold 8 words of 4 bytes, one for each lane.
    typedef std::uint32_t Type __attribute__((vector_size(32)));
};
template <>
struct LaneWord<16> {
    typedef std::uint32_t Type __attribute__((vector_size(64)));
};

// A Word holds the same state word, or the same message word, of every lane, and its operators act
// on each lane separately. All lanes go through the same blocks and the same padding, so the
// messages must have one common length. Only the widths that LaneWord specializes will compile.
template <int kLanes>
class SideBySide {
public:
    using Word = typename LaneWord<kLanes>::Type;

    // `count` messages, at most kLanes; the lanes past them digest the first again.
    [[gnu::always_inline]] static inline void Digest(const Byte* const* messages, std::size_t count, std::size_t length,
                                                     MD5Digest* digests) {
        constexpr std::size_t kBlockSize = 64;
        constexpr auto kSteps = std::make_integer_sequence<int, 64>();
        // Adding a scalar to a zero vector puts it into every lane, so all messages begin with the
        // same four words.
        Word state[4] = {Word{} + 0x67452301, Word{} + 0xefcdab89, Word{} + 0x98badcfe, Word{} + 0x10325476};
        const Byte* lanes[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            // Unused lanes need an address that can be read for the full length, and the first
            // message provides one. This requires `count` to be at least 1.
            lanes[lane] = messages[static_cast<std::size_t>(lane) < count ? lane : 0];
        }
        const std::size_t whole = length - length % kBlockSize;
        for (std::size_t offset = 0; offset < whole; offset += kBlockSize) {
            Transform(state, lanes, offset, kSteps);
        }
        // The last one or two blocks, with the padding, differ from lane to lane only in the message's bytes.
        const std::size_t rest = length - whole;
        // The padding takes at least 9 bytes: the 0x80 mark and the 8-byte length. With 55 bytes
        // left it just fills one block (55 + 1 + 8 = 64); with 56 it needs a second.
        const std::size_t lastSize = rest + 1 + sizeof(std::uint64_t) <= kBlockSize ? kBlockSize : 2 * kBlockSize;
        alignas(64) Byte last[kLanes][2 * kBlockSize];
        for (int lane = 0; lane < kLanes; ++lane) {
            // The bytes between the mark and the length must be zero, and the buffer starts out
            // uninitialized. Only the part that will be digested is cleared.
            std::memset(last[lane], 0, lastSize);
            std::memcpy(last[lane], lanes[lane] + whole, rest);
            last[lane][rest] = 0x80;
            WriteLE<std::uint64_t>(last[lane] + lastSize - sizeof(std::uint64_t), std::uint64_t{length} * 8);
            // From here the lane reads its padded copy, so the offsets of the next loop start
            // again at 0.
            lanes[lane] = last[lane];
        }
        for (std::size_t offset = 0; offset < lastSize; offset += kBlockSize) {
            Transform(state, lanes, offset, kSteps);
        }
        // Stops at `count`, so the results of the filler lanes are dropped and `digests` needs no
        // room for them.
        for (std::size_t message = 0; message < count; ++message) {
            for (int word = 0; word < 4; ++word) {
                WriteLE<std::uint32_t>(digests[message].data() + 4 * word, state[word][message]);
            }
        }
    }

private:
    // The scalar step carried over to vectors; the choice of word, shift and mixing function must
    // stay the same in both, or the digests would differ between widths.
    template <int kStep>
    [[gnu::always_inline]] static inline void Step(Word (&state)[4], const Word (&words)[16]) {
        constexpr int kRound = kStep / 16;
        constexpr int kWord = std::array{kStep, 5 * kStep + 1, 3 * kStep + 5, 7 * kStep}[kRound] % 16;
        constexpr int kShift = kShifts[kRound][kStep % 4];
        const Word a = state[0];
        const Word b = state[1];
        const Word c = state[2];
        const Word d = state[3];
        const Word mixed = kRound == 0   ? d ^ (b & (c ^ d))
                           : kRound == 1 ? c ^ (d & (b ^ c))
                           : kRound == 2 ? b ^ c ^ d
                                         : c ^ (b | ~d);
        const Word sum = a + kSines[kStep] + words[kWord] + mixed;
        state[0] = d;
        // A rotation made of two shifts, since std::rotl does not take vectors. The shifts lie
        // between 4 and 23, so neither count reaches 32.
        state[1] = b + ((sum << kShift) | (sum >> (32 - kShift)));
        state[2] = b;
        state[3] = c;
    }

    // Word k of each lane's block in words[k]: the blocks are read kLanes words at a time, a row for each lane, and the
    // rows transposed. A round takes a row's upper half into the lower of the row after it, interleaved with another,
    // so that each round moves one bit of a word's place from its lane to its word, and log2(kLanes) rounds all of
    // them.
    [[gnu::always_inline]] static inline void Transpose(Word (&words)[16], const Byte* const (&blocks)[kLanes],
                                                        std::size_t offset) {
        constexpr int kHalf = kLanes / 2;
        Word low;
        Word high;
#pragma GCC unroll 16
        // Indices from kLanes upward select from the second row. For 8 lanes `low` is 0, 8, 1, 9,
        // 2, 10, 3, 11 and `high` is 4, 12, 5, 13, 6, 14, 7, 15.
        for (int i = 0; i < kHalf; ++i) {
            low[2 * i] = i;
            low[2 * i + 1] = kLanes + i;
            high[2 * i] = kHalf + i;
            high[2 * i + 1] = kLanes + kHalf + i;
        }
#pragma GCC unroll 16
        // With 8 lanes a block takes two parts, words 0 to 7 and then 8 to 15; with 16 lanes one
        // part covers it.
        for (int part = 0; part < 16 / kLanes; ++part) {
            Word rows[kLanes];
#pragma GCC unroll 16
            for (int lane = 0; lane < kLanes; ++lane) {
                std::memcpy(&rows[lane], blocks[lane] + offset + part * sizeof(Word), sizeof(Word));
            }
#pragma GCC unroll 16
            // For 8 lanes, word 1 of lane 6 starts in row 6 at position 1 and moves to row 4
            // position 3, row 0 position 7 and finally row 1 position 6: the row is now the word
            // and the position the lane.
            for (int round = 1; round < kLanes; round *= 2) {
                Word next[kLanes];
#pragma GCC unroll 16
                for (int i = 0; i < kHalf; ++i) {
                    next[2 * i] = __builtin_shuffle(rows[i], rows[i + kHalf], low);
                    next[2 * i + 1] = __builtin_shuffle(rows[i], rows[i + kHalf], high);
                }
                // Each round reads all the rows of the one before, so they are replaced only once
                // the new set is complete.
                std::memcpy(rows, next, sizeof rows);
            }
#pragma GCC unroll 16
            for (int lane = 0; lane < kLanes; ++lane) {
                words[part * kLanes + lane] = rows[lane];
            }
        }
    }

    // Each lane's block at `offset` past its start.
    template <int... kSteps>
    [[gnu::always_inline]] static inline void Transform(Word (&state)[4], const Byte* const (&blocks)[kLanes],
                                                        std::size_t offset, std::integer_sequence<int, kSteps...>) {
        Word words[16];
        Transpose(words, blocks, offset);
        Word work[4] = {state[0], state[1], state[2], state[3]};
        (Step<kSteps>(work, words), ...);
        for (int word = 0; word < 4; ++word) {
            state[word] += work[word];
        }
    }
};

// May be called only where MD5LanesServed reports at least Eight; elsewhere its instructions could
// end the process.
[[gnu::target("avx2")]] void DigestInEight(const Byte* const* messages, std::size_t count, std::size_t length,
                                           MD5Digest* digests) {
    SideBySide<8>::Digest(messages, count, length, digests);
}

[[gnu::target("avx512f")]] void DigestInSixteen(const Byte* const* messages, std::size_t count, std::size_t length,
                                                MD5Digest* digests) {
    SideBySide<16>::Digest(messages, count, length, digests);
}

}  // namespace

void MD5Context::Update(ConstByteSpan input) {
    while (!input.empty()) {
        // `byteCount_` also tells how full `pending_` is, so no second counter is kept. After a
        // full block this becomes 0 and the old bytes are simply overwritten. With 60 bytes
        // pending, an input of 10 is split into 4 that complete the block and 6 that start the
        // next.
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
    // Taken before the padding goes through Update, which raises `byteCount_`.
    const auto bitCount = std::bit_cast<std::array<Byte, 8>>(byteCount_ * 8);
    // Pads by 1 to 64 bytes so that the 8-byte length ends a block: after 55 bytes it adds 1, and
    // after 56 it adds 64.
    Update(std::span(kPadding).first(kBlockSize - (byteCount_ + bitCount.size()) % kBlockSize));
    Update(bitCount);
    return std::bit_cast<MD5Digest>(std::exchange(*this, {}).state_);
}

// Every record written is hashed by this: its whole blocks are taken where they lie, and only the last, with the
// padding, is copied.
MD5Digest MD5Buffer(ConstByteSpan bytes) {
    constexpr std::size_t kBlockSize = MD5Context::kBlockSize;
    constexpr auto kSteps = std::make_integer_sequence<int, 64>();
    // Takes the starting words from a fresh context, which is one reason for being its friend.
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

MD5Lanes MD5LanesServed() {
    static const MD5Lanes served = [] {
        __builtin_cpu_init();
        // The widest is asked for first, since a processor with avx512f has avx2 as well. The
        // answer is worked out once and kept.
        return __builtin_cpu_supports("avx512f") ? MD5Lanes::Sixteen
               : __builtin_cpu_supports("avx2")  ? MD5Lanes::Eight
                                                 : MD5Lanes::One;
    }();
    return served;
}

void MD5Together(std::span<const Byte* const> messages, std::size_t length, std::span<MD5Digest> digests,
                 MD5Lanes lanes) {
    assert(digests.size() >= messages.size() && static_cast<int>(lanes) <= static_cast<int>(MD5LanesServed()));
    const auto width = static_cast<std::size_t>(lanes);
    // 35 messages in 16 lanes go as 16, 16 and 3. Of 33, the one left over takes the scalar way,
    // as does every message when the width is 1.
    for (std::size_t first = 0; first < messages.size(); first += width) {
        const std::size_t count = std::min(width, messages.size() - first);
        if (count == 1) {
            digests[first] = MD5Buffer({messages[first], length});
        } else if (lanes == MD5Lanes::Sixteen) {
            DigestInSixteen(&messages[first], count, length, &digests[first]);
        } else {
            DigestInEight(&messages[first], count, length, &digests[first]);
        }
    }
}

MD5Digest MD5String(std::string_view text) {
    return MD5Buffer(AsBytes(text));
}

std::string MD5DigestToString(const MD5Digest& digest) {
    return fmt::format("{:02X}", fmt::join(digest, ""));
}

}  // namespace dovudu
