#pragma once

#include <QString>
#include <optional>

#include "platform/dataset/field.h"

namespace kovra {

using namespace platform;

// Asks for one line of text.
std::optional<QString> teInputBox(const QString& title, const QString& prompt, const QString& value = {});

// Edits a memo field of the current row. OK puts the row into edit and stores the text, but does not post.
bool EditMemo(const QString& caption, Field& memo, bool readOnly = false);

// The date before which payments earn the customer's discount. It proposes UsualDiscountDate.
std::optional<Date> AskDiscountDate();
Date UsualDiscountDate();

// The explanations of the two ways of counting in a stock take.
enum class HelpPage { StockTakeTotalStock, StockTakeAvailableStock };
void ShowHelpPage(HelpPage page);
// False once the user has asked not to be shown the page unasked.
bool HelpPageIsAutomatic(HelpPage page);

}  // namespace kovra
