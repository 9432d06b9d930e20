#pragma once

#include <string>
#include <string_view>

#include "engine/base/values/native_value.h"

namespace dovudu {

// How an import or export file writes dates, times and fractions.
struct TextFormats {
    std::string dateFormat = "yyyy-mm-dd";         // Runs of D, M and Y, and one separator.
    std::string timeFormat = "hh:mm:ss.zzz ampm";  // Runs of H, M, S and Z; AM or PM makes it a 12-hour clock.
    char decimalSeparator = '.';
};

// Reads a text into `target`, in the type that it has. False, with a NULL target, when the text does not convert.
bool ConvertFormatToValue(std::string_view text, const TextFormats& formats, NativeValue& target);

// The text that ConvertFormatToValue reads back; empty for NULL.
std::string ConvertValueToFormat(const NativeValue& value, const TextFormats& formats);

}  // namespace dovudu
