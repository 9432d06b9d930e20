#pragma once

// The data of a message is a row of items, each a 32-bit length and that many bytes. A number is one item of its own
// width, a text or a run of bytes one item, a list a count and then its elements, an optional value a flag and then the
// value. A structure states its items once, for both directions:
//
//     void Items(auto& wire, ServerUser& user) { wire(user.name, As<std::uint16_t>(user.maxConnections)); }

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/errors.h"

namespace dovudu {

template <typename T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// A value that travels as the type `Form`, through two conversions.
template <typename Form, typename T, typename To, typename From>
struct Converted {
    T& value;
    To to;
    From from;
};

template <typename Form, typename T, typename To, typename From>
Converted<Form, T, To, From> Via(T& value, To to, From from) {
    return {value, to, from};
}

template <typename Form, typename T>
auto As(T& value) {
    return Via<Form>(
        value, [](const T& own) { return static_cast<Form>(own); },
        [](const Form& form) { return static_cast<T>(form); });
}

// An item added at the end of a message or a file after the others: where it is missing, the value is left as it was.
template <typename T>
struct Appended {
    T& value;
};

class Packer {
public:
    static constexpr bool kReads = false;

    template <typename... Values>
    void operator()(const Values&... values) {
        (Put(values), ...);
    }

    Bytes Take() { return std::move(data_); }

private:
    void Item(ConstByteSpan bytes) {
        const std::size_t start = data_.size();
        data_.resize(start + 4 + bytes.size());
        WriteLE<std::int32_t>(&data_[start], static_cast<std::int32_t>(bytes.size()));
        std::ranges::copy(bytes, data_.data() + start + 4);
    }

    void Put(const std::string& text) { Item(AsBytes(text)); }
    void Put(const Bytes& bytes) { Item(bytes); }
    void Put(std::monostate) {}
    template <Scalar T>
    void Put(const T& value) {
        Item({reinterpret_cast<const Byte*>(&value), sizeof value});
    }
    template <typename T, std::size_t kSize>
    void Put(const std::array<T, kSize>& values) {
        static_assert(sizeof(T) == 1);
        Item({reinterpret_cast<const Byte*>(values.data()), kSize});
    }
    template <typename T>
    void Put(const std::vector<T>& list) {
        Put(static_cast<std::int32_t>(list.size()));
        for (const T& element : list)
            Put(element);
    }
    template <typename T>
    void Put(const std::optional<T>& value) {
        Put(value.has_value());
        if (value)
            Put(*value);
    }
    template <typename... T>
    void Put(const std::tuple<T...>& values) {
        std::apply(*this, values);
    }
    template <typename T>
    void Put(const Appended<T>& item) {
        Put(item.value);
    }
    template <typename Form, typename T, typename To, typename From>
    void Put(const Converted<Form, T, To, From>& converted) {
        Put(Form(converted.to(converted.value)));
    }
    template <typename T>
    void Put(const T& structure) {
        Items(*this, const_cast<T&>(structure));  // which only reads it
    }

    Bytes data_;
};

// An item that runs past the end of the data, or has not the width of its value, raises DOVUDU_UNCOMPRESS.
class Unpacker {
public:
    static constexpr bool kReads = true;

    explicit Unpacker(ConstByteSpan data) : rest_(data) {}

    template <typename... Values>
    void operator()(Values&&... values) {
        (Get(values), ...);
    }

    template <typename T>
    T Read() {
        T value{};
        Get(value);
        return value;
    }

    bool AtEnd() const { return rest_.empty(); }

    static void Require(bool wellFormed) {
        if (!wellFormed)
            RaiseError(DOVUDU_UNCOMPRESS);
    }

private:
    ConstByteSpan Item() {
        Require(rest_.size() >= 4);
        const std::size_t length = ReadLE<std::uint32_t>(rest_.data());
        Require(length <= rest_.size() - 4);
        const ConstByteSpan item = rest_.subspan(4, length);
        rest_ = rest_.subspan(4 + length);
        return item;
    }
    const Byte* Item(std::size_t width) {
        const ConstByteSpan item = Item();
        Require(item.size() == width);
        return item.data();
    }

    void Get(std::string& text) { text = AsText(Item()); }
    void Get(Bytes& bytes) {
        const ConstByteSpan item = Item();
        bytes.assign(item.begin(), item.end());
    }
    void Get(std::monostate&) {}
    void Get(bool& flag) { flag = *Item(1) != 0; }
    template <Scalar T>
    void Get(T& value) {
        value = ReadLE<T>(Item(sizeof value));
    }
    template <typename T, std::size_t kSize>
    void Get(std::array<T, kSize>& values) {
        std::copy_n(Item(kSize), kSize, values.begin());
    }
    template <typename T>
    void Get(std::vector<T>& list) {
        list.clear();
        for (auto count = Read<std::int32_t>(); count > 0; --count)
            Get(list.emplace_back());
    }
    template <typename T>
    void Get(std::optional<T>& value) {
        value = Read<bool>() ? std::optional(Read<T>()) : std::nullopt;
    }
    template <typename... T>
    void Get(std::tuple<T...>& values) {
        std::apply(*this, values);
    }
    template <typename T>
    void Get(Appended<T>& item) {
        if (!AtEnd())
            Get(item.value);
    }
    template <typename Form, typename T, typename To, typename From>
    void Get(Converted<Form, T, To, From>& converted) {
        converted.value = converted.from(Read<Form>());
    }
    template <typename T>
    void Get(T& structure) {
        Items(*this, structure);
    }

    ConstByteSpan rest_;
};

template <typename... Values>
Bytes Pack(const Values&... values) {
    Packer packer;
    packer(values...);
    return packer.Take();
}

}  // namespace dovudu
