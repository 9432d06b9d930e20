#pragma once

// A stored layout is described once, as a function that names each member with its offset, and that function is run
// with a LayoutReader to decode or a LayoutWriter to encode.

#include <string>

#include "engine/base/bytes.h"

namespace dovudu {

struct LayoutReader {
    const Byte* bytes;

    template <typename Stored, typename Member>
    void Value(std::size_t offset, Member& member) const {
        member = static_cast<Member>(ReadLE<Stored>(bytes + offset));
    }
    void Text(std::size_t offset, std::size_t capacity, std::string& member) const {
        member = ReadShortString(bytes + offset, capacity);
    }
};

struct LayoutWriter {
    Byte* bytes;

    template <typename Stored, typename Member>
    void Value(std::size_t offset, const Member& member) const {
        WriteLE<Stored>(bytes + offset, static_cast<Stored>(member));
    }
    void Text(std::size_t offset, std::size_t capacity, const std::string& member) const {
        WriteShortString(bytes + offset, capacity, member);
    }
};

template <typename Stored, typename Codec, typename Member>
void At(const Codec& codec, std::size_t offset, Member& member) {
    codec.template Value<Stored>(offset, member);
}

}  // namespace dovudu
