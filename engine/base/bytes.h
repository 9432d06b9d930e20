#pragma once

// Reading and writing the little-endian numbers and counted strings of stored layouts, at any alignment.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dovudu {

static_assert(std::endian::native == std::endian::little, "stored numbers are copied as they lie in memory");

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;
using ByteSpan = std::span<Byte>;
using ConstByteSpan = std::span<const Byte>;

template <typename T>
requires std::is_trivially_copyable_v<T> T ReadLE(const void* source) {
    T value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <typename T>
requires std::is_trivially_copyable_v<T>
void WriteLE(void* target, std::type_identity_t<T> value) {
    std::memcpy(target, &value, sizeof value);
}

inline ConstByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

inline std::string_view AsText(ConstByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A short string is a length byte and room for `capacity` characters. Longer texts and stored lengths are cut.
inline std::string ReadShortString(const Byte* source, std::size_t capacity) {
    return std::string(AsText({source + 1, std::min<std::size_t>(source[0], capacity)}));
}

// A short string whose length byte claims more than its room, as only damage makes one: the characters before the
// zeros that fill the room behind a text. Nothing when the length byte is sound.
inline std::optional<std::string> ReadOverlongShortString(const Byte* source, std::size_t capacity) {
    if (source[0] <= capacity) {
        return std::nullopt;
    }
    const std::string_view room = AsText({source + 1, capacity});
    return std::string(room.substr(0, room.find('\0')));
}

inline void WriteShortString(Byte* target, std::size_t capacity, std::string_view text) {
    text = text.substr(0, capacity);
    target[0] = static_cast<Byte>(text.size());
    std::fill(std::copy(text.begin(), text.end(), target + 1), target + 1 + capacity, 0);
}

}  // namespace dovudu
