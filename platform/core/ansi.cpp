/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text. Outside 0x80 to 0x9F a byte and its
 * character have the same number, so one table of 32 entries covers all that differs, read by
 * index when decoding and searched when encoding. Decoding takes any bytes, while encoding throws
 * at the first character that has none.
 */
#include "platform/core/ansi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/core/errors.h"

namespace platform {
namespace {

// The bytes 0x80 to 0x9F; all others are their own code point. The five unassigned ones stand for themselves.
constexpr std::u16string_view kHighControls =
    u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F"
    u"\x90‘’“”•–—˜™š›œ\x9DžŸ";
// The place in the table is the byte less 0x80, so one character too few or too many would shift
// all those after it.
static_assert(kHighControls.size() == 32);

constexpr bool IsHighControl(char16_t code) {
    return code >= 0x80 && code < 0xA0;
}

// The euro sign is at index 0 and gives 0x80. U+0081 is in the table as itself and gives 0x81, but
// U+0080 is not there and has no byte.
std::optional<char> ByteOf(QChar c) {
    if (c.unicode() <= 0xFF && !IsHighControl(c.unicode()))
        return static_cast<char>(c.unicode());
    const size_t index = kHighControls.find(c.unicode());
    return index == kHighControls.npos ? std::nullopt : std::optional(static_cast<char>(0x80 + index));
}

// Mostly there are none, and eight bytes at a time are quick to say so.
bool HasHighBytes(std::string_view bytes) {
    std::uint64_t high = 0;
    std::size_t at = 0;
    for (; at + sizeof high <= bytes.size(); at += sizeof high) {
        std::uint64_t word = 0;
        // Copied, not read through a cast pointer, because the text may start at any address.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        high |= word;
    }
    for (; at < bytes.size(); ++at)
        high |= static_cast<unsigned char>(bytes[at]);
    // Tests the top bit of all eight bytes at once. The mask is the same in each byte, so byte
    // order does not matter, and the leftover bytes gathered in the lowest one are covered too.
    return (high & 0x8080808080808080u) != 0;
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
    QString text = QString::fromLatin1(bytes.data(), std::ssize(bytes));
    if (!HasHighBytes(bytes))
        return text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (const auto byte = static_cast<unsigned char>(bytes[i]); IsHighControl(byte))
            text[static_cast<qsizetype>(i)] = QChar(kHighControls[byte - 0x80]);
    }
    return text;
}

void AssignAnsi(QString& text, std::string_view bytes) {
    const auto size = std::ssize(bytes);
    if (!text.isDetached() || text.capacity() < size) {
        text = FromAnsi(bytes);
        return;
    }
    // Must come before the pointer is taken. The room was checked above, so the text keeps its
    // buffer.
    text.resize(size);
    auto* const out = reinterpret_cast<char16_t*>(text.data());
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen at a time, each byte widened by a zero byte after it.
    for (const __m128i zero = _mm_setzero_si128(); i + 16 <= size; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(sixteen, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(sixteen, zero));
    }
    // Loads just eight bytes, so it does not read past the end. Of 29 bytes, the loop above takes
    // 16, this step 8 and the plain loop below the last 5.
    if (i + 8 <= size) {
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
        i += 8;
    }
#endif
    for (; i < size; ++i)
        out[i] = in[i];
    if (!HasHighBytes(bytes))
        return;
    // The units still hold the bare byte values here, so they can be tested and used as an index
    // directly.
    for (i = 0; i < size; ++i) {
        if (IsHighControl(out[i]))
            out[i] = kHighControls[out[i] - 0x80];
    }
}

std::string ToAnsi(QStringView text) {
    std::string bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = ByteOf(text[i]);
        // Halves of a surrogate pair are not in the table, so a character beyond 16 bits ends up
        // here at its first half; two units are then taken to show it whole.
        if (!byte) {
            throw UserError(QString("The character '%1' cannot be stored. Please use another.")
                                .arg(text.mid(i, text[i].isHighSurrogate() ? 2 : 1)));
        }
        bytes[i] = *byte;
    }
    return bytes;
}

// Uses the same test as ToAnsi, so text that passes can be converted without a throw. Empty text
// passes.
bool IsAnsi(QStringView text) {
    return std::ranges::all_of(text, [](QChar c) { return ByteOf(c).has_value(); });
}

}  // namespace platform
