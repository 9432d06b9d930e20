#pragma once

// The weekly clean-up schedule of this computer, kept in the settings file of the installation where the clean-up
// service reads it.

#include <QStringList>

#include "kovra/shell/options/option_sheet.h"

namespace kovra {

inline constexpr char kCleanUpKey[] = "SOFTWARE\\Orvane Labs\\KovraAutoClean\\Settings";

// A list as one text: items joined by commas, an item with a blank, a comma, a quotation mark or a control character
// in quotation marks, whose own quotation marks are doubled. Reading takes commas, and blanks or control characters
// outside quotation marks, as separators.
QString CommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

// The options page "Auto Clean Options".
LayoutItem CleanUpSchedulePage(OptionSheet& sheet);

}  // namespace kovra
