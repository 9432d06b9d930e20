#pragma once

#include <QByteArray>
#include <QString>
#include <concepts>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/date_time.h"

namespace platform {

// What a field, a key or a parameter holds: null, or one of eight kinds of value.
class Value {
public:
    using Variant = std::variant<std::monostate, bool, qint64, double, QString, Date, Time, DateTime, QByteArray>;

    Value() = default;
    template <std::same_as<bool> T>
    Value(T value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T value) : value_(static_cast<qint64>(value)) {}
    Value(double value) : value_(value) {}
    Value(QString value) : value_(std::move(value)) {}
    Value(const char* value) : value_(QString::fromUtf8(value)) {}
    Value(Date value) : value_(value) {}
    Value(Time value) : value_(value) {}
    Value(DateTime value) : value_(value) {}
    Value(QByteArray value) : value_(std::move(value)) {}
    template <typename T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

    bool IsNull() const { return Is<std::monostate>(); }
    bool IsNumber() const { return Is<qint64>() || Is<double>(); }
    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(value_);
    }
    const Variant& Raw() const { return value_; }

    // Conversions. Null and blank text give 0, "" or false; what has no such reading throws DatasetError.
    bool AsBoolean() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QString AsString() const;
    Date AsDate() const;
    Time AsTime() const;
    DateTime AsDateTime() const;
    QByteArray AsBytes() const;

    template <typename T>
    T As() const;

    // Whole and fractional numbers compare by their value; null equals only null.
    friend bool operator==(const Value& a, const Value& b);

private:
    Variant value_;
};

using Values = std::vector<Value>;

// The order of sorted lists: -1, 0 or 1, with null first.
int Compare(const Value& a, const Value& b, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

template <typename T>
T Value::As() const {
    if constexpr (std::same_as<T, bool>)
        return AsBoolean();
    else if constexpr (std::same_as<T, int>)
        return AsInteger();
    else if constexpr (std::same_as<T, qint64>)
        return AsLargeInt();
    else if constexpr (std::same_as<T, double>)
        return AsFloat();
    else if constexpr (std::same_as<T, QString>)
        return AsString();
    else if constexpr (std::same_as<T, Date>)
        return AsDate();
    else if constexpr (std::same_as<T, Time>)
        return AsTime();
    else if constexpr (std::same_as<T, DateTime>)
        return AsDateTime();
    else
        return AsBytes();
}

}  // namespace platform
