#pragma once

#include <compare>
#include <string>

#include "engine/base/text/locale.h"
#include "engine/base/values/native_value.h"

namespace dovudu {

// Puts `source` into `target` in the type that `target` has, as CAST does: a text is cut to the target's size (unless
// that is 0), a fraction is dropped and a whole number keeps its low bits. NULL stays NULL. False, with a NULL target,
// when the value does not convert.
bool ConvertExpression(const NativeValue& source, NativeValue& target);

// Converts a constant to the type of what it is compared with. A number that the type cannot hold becomes a nearest
// one that it can, and a text is not cut. False when the types do not compare.
bool ConvertConstant(const NativeValue& source, NativeValue& target);

// The value's literal form, without quotes; empty for NULL.
std::string ValueToText(const NativeValue& value);

// Keeps the bits that an integer kind has room for.
std::int64_t WrapInteger(std::int64_t value, DataType dataType);

// Orders two values whatever their NULL flags. Numbers of any two types compare exactly, a date as its midnight, a
// boolean by truth. Types that do not compare are unordered.
std::partial_ordering CompareValues(const NativeValue& left, const NativeValue& right, const TDOVUDULocale& locale);

}  // namespace dovudu
