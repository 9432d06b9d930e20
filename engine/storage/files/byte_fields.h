#pragma once

// Little-endian values and counted texts, as the engine's own small files (journals, swap records) store them.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/bytes.h"

namespace dovudu {

class FieldWriter {
public:
    explicit FieldWriter(Bytes& out) : out_(out) {}

    template <typename T>
    void Value(std::type_identity_t<T> value) {
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        WriteLE<T>(&out_[at], value);
    }
    void Raw(ConstByteSpan bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // A 16-bit length, then the bytes.
    void Text(std::string_view text) {
        Value<std::uint16_t>(static_cast<std::uint16_t>(text.size()));
        Raw({reinterpret_cast<const Byte*>(text.data()), text.size()});
    }

private:
    Bytes& out_;
};

// Every read is checked against what is left: nothing in the file is trusted. A read past the end fails this read and
// every later one, which give zeros and empty texts.
class FieldReader {
public:
    explicit FieldReader(ConstByteSpan in) : in_(in) {}

    bool Failed() const { return failed_; }
    bool AtEnd() const { return in_.empty(); }
    std::size_t Left() const { return in_.size(); }

    template <typename T>
    T Value() {
        const ConstByteSpan bytes = Take(sizeof(T));
        return failed_ ? T{} : ReadLE<T>(bytes.data());
    }
    Bytes Raw(std::size_t size) {
        const ConstByteSpan bytes = Take(size);
        return Bytes(bytes.begin(), bytes.end());
    }
    std::string Text() {
        const ConstByteSpan bytes = Take(Value<std::uint16_t>());
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

private:
    ConstByteSpan Take(std::size_t size) {
        if (failed_ || size > in_.size()) {
            failed_ = true;
            return {};
        }
        const ConstByteSpan taken = in_.first(size);
        in_ = in_.subspan(size);
        return taken;
    }

    ConstByteSpan in_;
    bool failed_ = false;
};

// A table's name and its files' names are bare: none leads out of the folder.
inline bool IsBareName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace dovudu
