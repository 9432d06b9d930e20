// The engine component's services for text: literals, word lists and locales.

#include <map>

#include "engine/base/text/locale.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"
#include "engine/components/engine.h"
#include "engine/storage/text_words.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

using platform::FromAnsi;
using platform::ToAnsi;

// The platform counts a DateTime in milliseconds from its own epoch, the engine from an earlier
// starting point. This is the engine's stamp for midnight of the platform's epoch day: added on
// the way to the engine, subtracted on the way back.
constexpr std::int64_t kEpochStamp = MakeTimeStamp(kDateTimeEpochDay, 0);

}  // namespace

// Null becomes the bare word NULL, and numbers and booleans stay without quotes. Dates, times and
// everything else are first turned into text and then into a quoted literal. The order of the
// tests matters, since the last branch takes whatever no earlier one has claimed.
QString TDOVUDUEngine::QuotedSQLStr(const platform::Value& value) {
    if (value.IsNull())
        return "NULL";
    if (value.Is<qint64>())
        return QString::number(value.AsLargeInt());
    if (value.Is<bool>() || value.Is<double>())
        return value.Is<bool>() ? BooleanToAnsiStr(value.AsBoolean()) : FloatToAnsiStr(value.AsFloat());
    // Times are written in the 24-hour form, so the literal needs no AM or PM mark.
    const QString text = value.Is<platform::Date>()       ? DateToAnsiStr(value.AsDate())
                         : value.Is<platform::Time>()     ? TimeToAnsiStr(value.AsTime(), true)
                         : value.Is<platform::DateTime>() ? DateTimeToAnsiStr(value.AsDateTime(), true)
                                                          : value.AsString();
    return FromAnsi(ConvertToLiteral(ToAnsi(text)));
}

// A date needs only the shift in days: platform day 0 is passed on as kDateTimeEpochDay.
// AnsiStrToDate takes the same number off again, so the two must change together.
QString TDOVUDUEngine::DateToAnsiStr(platform::Date value) {
    return FromAnsi(AnsiDateToStr(value.Days() + kDateTimeEpochDay));
}

// A time of day counts from midnight on both sides, so unlike dates and stamps it is not shifted.
QString TDOVUDUEngine::TimeToAnsiStr(platform::Time value, bool militaryTime) {
    return FromAnsi(AnsiTimeToStr(value.Milliseconds(), militaryTime));
}

QString TDOVUDUEngine::DateTimeToAnsiStr(platform::DateTime value, bool militaryTime) {
    return FromAnsi(AnsiDateTimeToStr(value.Milliseconds() + kEpochStamp, militaryTime));
}

QString TDOVUDUEngine::BooleanToAnsiStr(bool value) {
    return FromAnsi(AnsiBooleanToStr(value));
}

QString TDOVUDUEngine::FloatToAnsiStr(double value) {
    return FromAnsi(AnsiFloatToStr(value));
}

// A double that has no Currency equivalent is refused with EConvertError, and the message quotes
// the number as FloatToAnsiStr would show it.
QString TDOVUDUEngine::CurrToAnsiStr(double value) {
    if (const std::optional<Currency> amount = TryFloatToCurr(value))
        return FromAnsi(AnsiCurrToStr(*amount));
    throw EConvertError("'" + AnsiFloatToStr(value) + "' is not a valid currency value");
}

platform::Date TDOVUDUEngine::AnsiStrToDate(const QString& text) {
    return platform::Date::FromDays(StrToAnsiDate(ToAnsi(text)) - kDateTimeEpochDay);
}

platform::Time TDOVUDUEngine::AnsiStrToTime(const QString& text) {
    return platform::Time::FromMilliseconds(StrToAnsiTime(ToAnsi(text)));
}

// Undoes DateTimeToAnsiStr, with the same kEpochStamp taken off after parsing.
platform::DateTime TDOVUDUEngine::AnsiStrToDateTime(const QString& text) {
    return platform::DateTime::FromMilliseconds(StrToAnsiDateTime(ToAnsi(text)) - kEpochStamp);
}

bool TDOVUDUEngine::AnsiStrToBoolean(const QString& text) {
    return StrToAnsiBoolean(ToAnsi(text));
}

double TDOVUDUEngine::AnsiStrToFloat(const QString& text) {
    return StrToAnsiFloat(ToAnsi(text));
}

// The text is read as a Currency and only then made a double, so the result carries no more
// decimals than a Currency holds.
double TDOVUDUEngine::AnsiStrToCurr(const QString& text) {
    return StrToAnsiCurr(ToAnsi(text)).ToDouble();
}

// The numbers in the result depend on `occurrences`: how often each word comes up when it is set,
// and the offset of each word found otherwise. If the words are "cat" at 0, "dog" at 4 and "cat"
// at 8, the first form gives (cat, 2), (dog, 1) and the second gives all three pairs.
std::vector<std::pair<QString, int>> TDOVUDUEngine::BuildWordList(const QString& tableName, const QString& fieldName,
                                                                  const QString& text, const QString& spaceChars,
                                                                  const QString& includeChars, bool occurrences,
                                                                  bool partialWords) {
    // Only the two character sets come from the caller; the stop words keep the default of
    // TextIndexParams.
    const TextIndexParams params{.spaceChars = StringToCharSet(ToAnsi(spaceChars)),
                                 .includeChars = StringToCharSet(ToAnsi(includeChars))};
    std::vector<std::pair<QString, int>> offsets;
    std::map<QString, int> counts;
    // The namespace must be named, because the member of the same name hides the free function.
    for (const TextWord& word :
         dovudu::BuildWordList(ToAnsi(tableName), ToAnsi(fieldName), ToAnsi(text), params, partialWords)) {
        offsets.emplace_back(FromAnsi(word.text), word.offset);
        ++counts[offsets.back().first];
    }
    // The map hands over its pairs sorted by word, while the offsets keep the order in which the
    // words were delivered.
    return occurrences ? decltype(offsets)(counts.begin(), counts.end()) : offsets;
}

// The stop words are appended to what the caller's list already holds, whereas both strings are
// replaced.
void TDOVUDUEngine::GetDefaultTextIndexParams(QStringList& stopWords, QString& spaceChars, QString& includeChars) {
    const TextIndexParams& defaults = dovudu::GetDefaultTextIndexParams();
    for (const std::string& word : defaults.stopWords)
        stopWords += FromAnsi(word);
    spaceChars = FromAnsi(CharSetToString(defaults.spaceChars));
    includeChars = FromAnsi(CharSetToString(defaults.includeChars));
}

// The locale calls go through CheckActive first, which the conversions above do not. As with
// BuildWordList, the qualified name reaches the free function instead of calling this member
// again.
bool TDOVUDUEngine::IsValidLocale(int localeId) const {
    CheckActive();
    return dovudu::IsValidLocale(localeId);
}

bool TDOVUDUEngine::IsValidLocaleConstant(const QString& constant) const {
    CheckActive();
    return dovudu::IsValidLocaleConstant(ToAnsi(constant));
}

int TDOVUDUEngine::ConvertLocaleConstantToID(const QString& constant) const {
    CheckActive();
    return dovudu::ConvertLocaleConstantToID(ToAnsi(constant));
}

QString TDOVUDUEngine::ConvertIDToLocaleConstant(int localeId) const {
    CheckActive();
    return FromAnsi(dovudu::ConvertIDToLocaleConstant(localeId));
}

QStringList TDOVUDUEngine::GetLocaleNames() const {
    CheckActive();
    QStringList names;
    for (const TDOVUDULocale& locale : LocaleList())
        names += FromAnsi(locale.Name());
    return names;
}

}  // namespace dovudu
