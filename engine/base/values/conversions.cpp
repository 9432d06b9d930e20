/*
 * Converts values between the native types, turns them into text and orders them.
 * ConvertExpression works through Convert, which picks a route by the kinds of source and target:
 * number, moment, text or raw bytes. ConvertConstant shares the number and moment routes but
 * accepts fewer pairs, and it clamps whole numbers where the other wraps them. The target's type,
 * size and decimals must be set before a call, since they steer the result. The helpers report
 * failure by returning false, and ConvertExpression then makes the target NULL.
 */
#include "engine/base/values/conversions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/base/text/strings.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"

namespace dovudu {
namespace {

using enum DataType;

bool IsNumberOrBoolean(DataType type) {
    return type == Boolean || IsNumericType(type);
}

bool IsDated(DataType type) {
    return type == Date || type == TimeStamp;
}

bool HoldsBytes(const ValueType& type) {
    return type.IsText() || IsBytesType(type.dataType);
}

// A boolean needs its own case because AsReal gives 0 for it.
long double NumberOf(const NativeValue& value) {
    return value.dataType == Boolean ? value.integer : value.AsReal();
}

double DoubleOf(const NativeValue& value) {
    return value.dataType == Bcd ? Currency{value.integer}.ToDouble() : static_cast<double>(NumberOf(value));
}

// The whole milliseconds of a date or a time stamp.
std::int64_t MomentOf(const NativeValue& value) {
    return value.dataType == Date ? MakeTimeStamp(static_cast<std::int32_t>(value.integer), 0) : value.integer;
}

// Leaves the target as it was when there is no value; setting it to NULL is left to the caller.
template <typename T>
bool SetIfPresent(NativeValue& target, const std::optional<T>& value) {
    if (value) {
        target.SetInteger(*value);
    }
    return value.has_value();
}

// Rounds to the decimals of the target, so a DECIMAL(0,2) target turns 1.239 into 1.24.
bool SetCurrency(NativeValue& target, std::optional<Currency> value) {
    if (value) {
        target.SetInteger(RoundCurr(*value, target.decimals).scaled);
    }
    return value.has_value();
}

// Only a String is cut, with one byte of its size kept for the terminator: a size of 6 leaves 5
// characters. A memo takes the whole text.
void SetText(NativeValue& target, std::string_view text) {
    if (target.dataType == String) {
        text = UpToTerminator(target.dataSize > 0 ? text.substr(0, target.dataSize - 1) : text);
    }
    target.SetBytes(text);
}

// A value without bytes of its own is first stored in its record form, and the type's default size
// tells how many of those bytes count, such as 2 for a SmallInt. A target with a fixed size is
// then cut, or filled up with zeros.
void SetRawBytes(NativeValue& target, const NativeValue& source) {
    if (HoldsBytes(source)) {
        target.SetBytes(source.bytes);
    } else {
        std::array<Byte, kBcdSize> record{};
        source.Store(record.data());
        target.SetBytes(AsText(record).substr(0, DefaultDataSize(source.dataType)));
    }
    if (target.dataType != Blob && target.dataSize > 0) {
        target.bytes.resize(target.dataSize);
    }
}

// Reads raw bytes as the record form of the target's type. The zeroed buffer is as long as the
// longest such form, so short input counts as if followed by zeros and surplus bytes are ignored.
// A single byte 5 read as an Integer gives 5.
void Reinterpret(std::string_view bytes, NativeValue& target) {
    std::array<Byte, kBcdSize> record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    target.Load(record.data());
}

bool ReadInteger(std::string_view text, NativeValue& target) {
    const auto number = TryStrToInteger(text);
    // Text beyond 32 bits is refused unless the target is a LargeInt, yet the narrower kinds still
    // wrap. For a SmallInt, "3000000000" fails while "70000" becomes 4464.
    if (!number || (target.dataType != LargeInt && *number != WrapInteger(*number, Integer))) {
        return false;
    }
    target.SetInteger(WrapInteger(*number, target.dataType));
    return true;
}

bool ReadText(std::string_view text, NativeValue& target) {
    switch (target.dataType) {
        case Date: return SetIfPresent(target, TryStrToAnsiDate(text));
        case Time: return SetIfPresent(target, TryStrToAnsiTime(text));
        case TimeStamp: return SetIfPresent(target, TryStrToAnsiDateTime(text));
        case Boolean: return SetIfPresent(target, TryStrToAnsiBoolean(text));
        case Bcd: return SetCurrency(target, TryStrToAnsiCurr(text));
        case Float: {
            const auto number = TryStrToAnsiFloat(text);
            // The 0 set on failure is temporary, since ConvertExpression replaces it with NULL
            // when this returns false.
            target.SetReal(number.value_or(0));
            return number.has_value();
        }
        default: return IsIntegerType(target.dataType) && ReadInteger(text, target);
    }
}

bool ConvertNumber(const NativeValue& source, NativeValue& target) {
    switch (target.dataType) {
        case Boolean: target.SetInteger(NumberOf(source) != 0); return true;
        case Float: target.SetReal(DoubleOf(source)); return true;
        case Bcd:
            return SetCurrency(target,
                               source.dataType == Bcd ? Currency{source.integer} : TryFloatToCurr(NumberOf(source)));
        default: break;
    }
    // Truncating before the rounding drops the fraction towards zero, so 2.9 gives 2 and -2.9
    // gives -2. The integer division does the same for a decimal.
    const auto whole = source.dataType == Float ? TryRoundToInteger(std::trunc(source.real))
                       : source.dataType == Bcd ? source.integer / Currency::kScale
                                                : source.integer;
    if (whole) {
        target.SetInteger(WrapInteger(*whole, target.dataType));
    }
    return whole.has_value();
}

// A time stamp gives up its date or its time part, and a date becomes its midnight. A date and a
// time do not convert to each other.
bool ConvertMoment(const NativeValue& source, NativeValue& target) {
    if (source.dataType == target.dataType) {
        target.SetInteger(source.integer);
    } else if (source.dataType == TimeStamp) {
        target.SetInteger(target.dataType == Date ? DayOf(source.integer) : TimeOf(source.integer));
    } else if (target.dataType != TimeStamp) {
        return false;
    } else if (source.dataType == Date) {
        target.SetInteger(MomentOf(source));
    } else {
        // A time alone has no date, so it gets today's; the result depends on the clock that
        // CurrentTimeStamp reads.
        target.SetInteger(MakeTimeStamp(DayOf(CurrentTimeStamp()), static_cast<std::int32_t>(source.integer)));
    }
    return true;
}

// The order of the tests matters. Text targets come before byte targets because only they are cut
// at a terminator, and byte sources are reinterpreted before the last line, which parses text. A
// number never becomes a date: it passes all the tests and fails there.
bool Convert(const NativeValue& source, NativeValue& target) {
    if (IsNumberOrBoolean(source.dataType) && IsNumberOrBoolean(target.dataType)) {
        return ConvertNumber(source, target);
    }
    if (IsTemporalType(source.dataType) && IsTemporalType(target.dataType)) {
        return ConvertMoment(source, target);
    }
    if (target.dataType == String || target.IsMemo()) {
        HoldsBytes(source) ? SetText(target, source.bytes) : SetText(target, ValueToText(source));
        return true;
    }
    if (HoldsBytes(target)) {
        SetRawBytes(target, source);
        return true;
    }
    if (IsBytesType(source.dataType)) {
        Reinterpret(source.bytes, target);
        return true;
    }
    return source.IsText() && ReadText(source.bytes, target);
}

// Clamps while the value is still a long double, because casting a number that the integer type
// cannot hold is undefined. NaN would pass through the clamp, so callers must exclude it.
template <typename T>
std::int64_t ClampTo(long double value) {
    return static_cast<T>(std::clamp<long double>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

std::int64_t ClampInteger(long double value, DataType type) {
    switch (type) {
        case SmallInt: return ClampTo<std::int16_t>(value);
        case Word: return ClampTo<std::uint16_t>(value);
        case Integer: return ClampTo<std::int32_t>(value);
        default: return ClampTo<std::int64_t>(value);
    }
}

// AnsiCurrToStr drops trailing zeros, and this puts them back up to the type's decimals. With 2
// decimals "1.5" is extended to "1.50". For "3" no point is found, so the position is the end of
// the text, the zeros make it "3000", and the second character is overwritten to give "3.00".
std::string BcdToText(const NativeValue& value) {
    const int decimals = std::clamp(value.decimals, 0, Currency::kDecimals);
    std::string text = AnsiCurrToStr(RoundCurr({value.integer}, decimals));
    if (decimals > 0) {
        const std::size_t point = std::min(text.find('.'), text.size());
        text.resize(point + 1 + decimals, '0');
        text[point] = '.';
    }
    return text;
}

// Against a float a decimal counts as the float nearest to it, so that 0.1 equals 0.1.
std::partial_ordering CompareNumbers(const NativeValue& left, const NativeValue& right) {
    if ((left.dataType == Bcd && right.dataType == Float) || (left.dataType == Float && right.dataType == Bcd)) {
        return DoubleOf(left) <=> DoubleOf(right);
    }
    return left.AsReal() <=> right.AsReal();
}

}  // namespace

// NULL counts as converted, so false tells a failed conversion apart from a NULL source, although
// the target is NULL in both cases.
bool ConvertExpression(const NativeValue& source, NativeValue& target) {
    const bool converted = source.isNull || Convert(source, target);
    if (source.isNull || !converted) {
        target.SetNull();
    }
    return converted;
}

// On false the target is left untouched, unlike in ConvertExpression.
bool ConvertConstant(const NativeValue& source, NativeValue& target) {
    if (source.isNull) {
        target.SetNull();
        return true;
    }
    if ((source.IsText() && target.IsText()) || (IsBytesType(source.dataType) && IsBytesType(target.dataType))) {
        target.SetBytes(source.bytes);
        return true;
    }
    // Stricter than ConvertMoment, which would also take the time out of a time stamp: here a time
    // pairs only with a time.
    if (IsDated(source.dataType) ? IsDated(target.dataType) : source.dataType == Time && target.dataType == Time) {
        return ConvertMoment(source, target);
    }
    // NaN has no nearest value to clamp to, so it is refused before ClampInteger can see it.
    if (!IsNumberOrBoolean(source.dataType) || !IsNumberOrBoolean(target.dataType) || std::isnan(NumberOf(source))) {
        return false;
    }
    if (IsIntegerType(target.dataType)) {
        target.SetInteger(ClampInteger(NumberOf(source), target.dataType));
        return true;
    }
    // The second call runs only when a number is too large for a decimal. The scaled value is then
    // clamped to 64 bits, so 1E30 becomes the largest decimal, rounded to the target's decimals.
    return ConvertNumber(source, target) ||
           SetCurrency(target, Currency{ClampInteger(NumberOf(source) * Currency::kScale, LargeInt)});
}

std::string ValueToText(const NativeValue& value) {
    if (value.isNull || HoldsBytes(value)) {
        return value.bytes;
    }
    switch (value.dataType) {
        case Boolean: return AnsiBooleanToStr(value.IsTrue());
        case Float: return AnsiFloatToStr(value.real);
        case Bcd: return BcdToText(value);
        case Date: return AnsiDateToStr(static_cast<std::int32_t>(value.integer));
        case Time: return AnsiTimeToStr(static_cast<std::int32_t>(value.integer));
        case TimeStamp: return AnsiDateTimeToStr(value.integer);
        default: return fmt::to_string(value.integer);
    }
}

// Narrowing keeps the low bits: -1 as a Word is 65535. Types not listed pass unchanged.
std::int64_t WrapInteger(std::int64_t value, DataType dataType) {
    switch (dataType) {
        case SmallInt: return static_cast<std::int16_t>(value);
        case Word: return static_cast<std::uint16_t>(value);
        case Integer:
        case Date:
        case Time: return static_cast<std::int32_t>(value);
        default: return value;
    }
}

std::partial_ordering CompareValues(const NativeValue& left, const NativeValue& right, const TDOVUDULocale& locale) {
    if (left.IsText() && right.IsText()) {
        return locale.Compare(left.bytes, right.bytes) <=> 0;
    }
    if (IsBytesType(left.dataType) && IsBytesType(right.dataType)) {
        // Trailing zeros are padding and do not count. For bytes that are all zero the search
        // finds nothing, and adding 1 to npos wraps to 0, which leaves an empty view.
        const auto unpadded = [](std::string_view bytes) { return bytes.substr(0, bytes.find_last_not_of('\0') + 1); };
        return unpadded(left.bytes) <=> unpadded(right.bytes);
    }
    // Two decimals share one scale, so their scaled integers compare directly. Float NaN makes the
    // result unordered.
    if (left.dataType == right.dataType || (IsIntegerType(left.dataType) && IsIntegerType(right.dataType))) {
        return left.dataType == Float ? left.real <=> right.real : left.integer <=> right.integer;
    }
    if (IsNumericType(left.dataType) && IsNumericType(right.dataType)) {
        return CompareNumbers(left, right);
    }
    // Here just one side is a boolean, so the number counts by truth and 5 equals true.
    if (IsNumberOrBoolean(left.dataType) && IsNumberOrBoolean(right.dataType)) {
        return (NumberOf(left) != 0) <=> (NumberOf(right) != 0);
    }
    if (IsDated(left.dataType) && IsDated(right.dataType)) {
        return MomentOf(left) <=> MomentOf(right);
    }
    return std::partial_ordering::unordered;
}

}  // namespace dovudu
