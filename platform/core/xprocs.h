#pragma once

// Helpers that know nothing of the business.

#include <QString>

#include "platform/core/date_time.h"

namespace kovra {

using namespace platform;

// The rounding of every amount and quantity: half away from zero, where a value whose first 15 digits end on the half
// counts as the half (2.675 gives 2.68). Never gives a negative zero; what is not a finite number gives 0.
double fltRound(long double value, int decimals);
inline double Round2(long double value) {
    return fltRound(value, 2);
}
bool fltEqualZero(double value);
QString fltRoundToStr(double value, int decimals);
int fltToInt(double value);        // rounded; throws UserError when it does not fit
int fltWholeNumber(double value);  // cut; 0 when it does not fit

// The financial year runs from July to June.
Date dateBeginOfFinancialYear(Date date);
Date dateEndOfFinancialYear(Date date);
// The latest day up to `date` that is this weekday (1 is Sunday).
Date dateBeginOfWeek(Date date, int weekday);
// "yyyy-mm-dd", as SQL and filters write a date.
QString ADateStr(Date date, bool quoted = true);

// `text` as a literal of SQL or of a filter.
QString QuotedStr(const QString& text);
// `name` with "." and the extension behind it, unless it ends so already.
QString strAddExtension(const QString& name, const QString& extension);

// A command-line switch, /KEY=VALUE or -KEY=VALUE. Any other argument gives an empty key.
struct KeyValue {
    QString key;
    QString value;
};
KeyValue strPairKeyValue(const QString& argument);

}  // namespace kovra
