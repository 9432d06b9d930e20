/*
 * Formats numbers by rounding their decimal digits as text, and parses typed numbers back. Decimal
 * holds the digits of a magnitude, Section one parsed part of a picture, and Render merges the
 * two; the sign is left to the callers of Render. FormatFloat gets its sections from ParsePicture,
 * while Fixed builds one by hand for the fixed, grouped and money forms. FloatToStr and
 * FormatFloat call each other, which ends because FloatToStr passes a picture that is not empty.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform {
namespace {

constexpr int kSignificantDigits = 15;

// The magnitude of a finite number in decimal digits, so that rounding sees what a person sees.
class Decimal {
public:
    // The scientific form has a fixed layout: one digit, the point, 14 digits, 'e', then the
    // signed exponent at index 17. 1234 has exponent 3 and becomes the digits "1234" with point_
    // 4. A '+' is stepped over because from_chars does not accept it.
    explicit Decimal(double value) {
        char text[32];
        const char* end =
            std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific, kSignificantDigits - 1)
                .ptr;
        digits_.assign(1, text[0]).append(text + 2, kSignificantDigits - 1);
        const char* exponent = text + kSignificantDigits + 2;
        std::from_chars(exponent + (*exponent == '+'), end, point_);
        ++point_;
        Trim();
    }

    bool IsZero() const { return digits_.empty(); }
    int WholeDigits() const { return point_; }  // negative for leading zeros behind the point
    int Decimals() const { return std::max(0, static_cast<int>(digits_.size()) - point_); }
    void Scale(int powerOfTen) { point_ += IsZero() ? 0 : powerOfTen; }

    // The digit worth 10 to the power of `place`.
    QChar At(int place) const {
        // For 1234 place 0 is index 3, the '4'. Places outside the stored digits read as 0.
        const int index = point_ - 1 - place;
        return index >= 0 && index < std::ssize(digits_) ? QLatin1Char(digits_[index]) : QLatin1Char('0');
    }

    // Keeps point_ + decimals digits; a negative `decimals` rounds to tens, hundreds and so on.
    // 2.675 to two places keeps three digits of "2675", sees the 5 and becomes "268". When `keep`
    // is 0 no digit stays, yet 0.005 still rounds up to 0.01; below 0 the result is zero.
    Decimal& Round(int decimals) {
        const int keep = point_ + decimals;
        if (keep >= std::ssize(digits_))
            return *this;
        const bool up = keep >= 0 && digits_[keep] >= '5';
        digits_.resize(std::max(keep, 0));
        if (up)
            Increment();
        Trim();
        return *this;
    }

private:
    // Trailing nines would turn into zeros, which are not stored, so they are dropped and the
    // digit before them goes up. If there were only nines the number gains a place: 9.996 to two
    // places goes from "999" to "1" with point_ 2, which is 10.
    void Increment() {
        digits_.erase(digits_.find_last_not_of('9') + 1);
        if (digits_.empty()) {
            digits_ = "1";
            ++point_;
        } else {
            ++digits_.back();
        }
    }

    // Keeps digits_ without trailing zeros, and zero as an empty string with point_ 0. IsZero and
    // Decimals rely on this.
    void Trim() {
        digits_.erase(digits_.find_last_not_of('0') + 1);
        if (digits_.empty())
            point_ = 0;
    }

    // The value is 0.digits_ times 10 to the power of point_.
    std::string digits_;
    int point_ = 0;
};

// One section of a picture. Literal text is kept by the number of placeholders that stand before it.
struct Section {
    // Holds one entry more than there are placeholders: entry 0 stands before the first, entry k
    // right after the k-th.
    std::vector<QString> literals{1};
    int wholePlaces = 0;
    int leastWhole = 0;
    int decimals = 0;
    int leastDecimals = 0;
    bool grouped = false;
    bool afterPoint = false;
    QString exponent;  // such as "E+00"

    bool IsEmpty() const { return literals.size() == 1 && literals[0].isEmpty(); }

    void AddPlaceholder(bool forced) {
        literals.emplace_back();
        if (afterPoint) {
            ++decimals;
            // The last 0 behind the point sets the least: "0.0#" gives 1 and "0.#0" gives 2.
            leastDecimals = forced ? decimals : leastDecimals;
        } else {
            ++wholePlaces;
            // From the first 0 on, a # counts as forced too, so "#0#" gives 2.
            leastWhole += forced || leastWhole > 0;
        }
    }
};

std::vector<Section> ParsePicture(QStringView picture) {
    std::vector<Section> sections(1);
    for (qsizetype i = 0; i < picture.size(); ++i) {
        // Fetched anew for each character, because adding a section may move the others in memory.
        Section& section = sections.back();
        const QChar c = picture[i];
        if (c == '"' || c == '\'') {
            while (++i < picture.size() && picture[i] != c)
                section.literals.back() += picture[i];
        } else if (c == ';') {
            sections.emplace_back();
        } else if (c == '0' || c == '#') {
            section.AddPlaceholder(c == '0');
        } else if (c == '.') {
            section.afterPoint = true;
        } else if (c == ',') {
            section.grouped = true;
        } else if (c.toUpper() == 'E' &&
                   (picture.mid(i + 1).startsWith(u"+0") || picture.mid(i + 1).startsWith(u"-0"))) {
            section.exponent = picture.mid(i++, 2).toString();
            while (i + 1 < picture.size() && picture[i + 1] == '0')
                section.exponent += picture[++i];
        } else {
            section.literals.back() += c;
        }
    }
    return sections;
}

// Moves the point so that the whole part fills its placeholders, and gives the exponent's text.
QString TakeExponent(const Section& section, Decimal& number) {
    // Rounding must come before the power is taken, as it can add a digit: 9.996 in "0.00E+00"
    // becomes 10, so the power is 1 and the text "1.00E+01".
    number.Round(section.wholePlaces + section.decimals - number.WholeDigits());
    const int power = number.IsZero() ? 0 : number.WholeDigits() - section.wholePlaces;
    number.Scale(-power);
    const QString sign = power < 0 ? "-" : section.exponent[1] == '+' ? "+" : "";
    return section.exponent[0] + sign +
           QString::number(std::abs(power)).rightJustified(section.exponent.size() - 2, '0');
}

QString Render(const Section& section, Decimal number) {
    if (section.literals.size() == 1)
        return section.literals[0];
    const QString exponent = section.exponent.isEmpty() ? QString() : TakeExponent(section, number);
    number.Round(section.decimals);

    QString text = section.literals[0];
    const int whole = std::max(number.WholeDigits(), section.leastWhole);
    // Places are counted from the right, so a number longer than its placeholders shows its extra
    // digits in front. 5551234 in "000-0000" gives "555-1234". The literal behind the very last
    // placeholder is held back here and below, because it belongs after the exponent.
    for (int place = std::max(whole, section.wholePlaces) - 1; place >= 0; --place) {
        if (place < whole) {
            text += number.At(place);
            if (section.grouped && place > 0 && place % 3 == 0)
                text += Display().thousandSeparator;
        }
        if (place < section.wholePlaces && (place > 0 || section.decimals > 0))
            text += section.literals[section.wholePlaces - place];
    }
    // Without decimals to show there is no separator either: 12 in "0.##" is "12".
    const int decimals = std::max(number.Decimals(), section.leastDecimals);
    if (decimals > 0)
        text += Display().decimalSeparator;
    for (int place = 1; place <= section.decimals; ++place) {
        if (place <= decimals)
            text += number.At(-place);
        if (place < section.decimals)
            text += section.literals[section.wholePlaces + place];
    }
    return text + exponent + section.literals.back();
}

QString NotFinite(double value) {
    return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
}

QString Fixed(double value, int leastDecimals, int decimals, bool grouped, const QString& symbol = {}) {
    if (!std::isfinite(value))
        return NotFinite(value);
    Section section{.literals = {symbol}, .grouped = grouped};
    section.AddPlaceholder(true);
    section.afterPoint = true;
    for (int i = 0; i < decimals; ++i)
        section.AddPlaceholder(i < leastDecimals);
    // Rounded before the sign is chosen, so that -0.004 with two decimals is "0.00".
    const Decimal number = Decimal(value).Round(section.decimals);
    return (value < 0 && !number.IsZero() ? "-" : "") + Render(section, number);
}

template <typename T>
std::optional<T> ParseAll(QStringView text) {
    text = text.trimmed();
    // from_chars takes no plus sign, so one is removed here; "+-5" keeps its plus and fails.
    if (text.startsWith('+') && !text.mid(1).startsWith('-'))
        text = text.mid(1);
    const QByteArray bytes = text.toLatin1();
    T value{};
    const auto [end, error] = std::from_chars(bytes.begin(), bytes.end(), value);
    // Empty text, a number out of range for T and leftovers such as the "a" in "12a" all give
    // nothing.
    if (error != std::errc() || end != bytes.end())
        return std::nullopt;
    return value;
}

}  // namespace

QString FormatFloat(QStringView picture, double value) {
    if (!std::isfinite(value))
        return NotFinite(value);
    const std::vector<Section> sections = ParsePicture(picture);
    const auto has = [&](size_t index) { return index < sections.size() && !sections[index].IsEmpty(); };

    // A section for negative values shows the sign in its own way, so no minus is added: -5 in
    // "0;(0)" gives "(5)".
    const bool ownSign = value < 0 && has(1);
    const Section& section = sections[ownSign ? 1 : 0];
    if (section.IsEmpty())
        return value == 0 && has(2) ? Render(sections[2], Decimal(0)) : FloatToStr(value);
    // What rounds to zero is shown as zero: -0.001 in "0.00;(0.00)" gives "0.00", not "(0.00)". A
    // section with an exponent rounds to significant digits, so there only zero itself counts.
    if (value == 0 || (section.exponent.isEmpty() && Decimal(value).Round(section.decimals).IsZero()))
        return Render(sections[has(2) ? 2 : 0], Decimal(0));
    return (value < 0 && !ownSign ? "-" : "") + Render(section, Decimal(value));
}

QString FloatToStr(double value) {
    // A whole number, as most measures and quantities are, is its own digits; below this it has no exponent.
    if (constexpr double kPlainWholeBelow = 1e15; value == std::trunc(value) && std::abs(value) < kPlainWholeBelow)
        return QString::number(static_cast<qint64>(value));
    if (!std::isfinite(value))
        return NotFinite(value);
    const Decimal number(value);
    // 0.00001 has WholeDigits -4 and is still written out; 0.000001 becomes "1E-6".
    if (number.WholeDigits() > kSignificantDigits || number.WholeDigits() < -4)
        return FormatFloat("0.##############E-0", value);
    return Fixed(value, 0, number.Decimals(), false);
}

QString FormatFixed(double value, int decimals) {
    return Fixed(value, decimals, decimals, false);
}

QString FormatNumber(double value, int decimals) {
    return Fixed(value, decimals, decimals, true);
}

QString FormatMoney(double value, int decimals) {
    return Fixed(value, decimals, decimals, true, Display().currencySymbol);
}

std::optional<int> ParseInt(QStringView text) {
    return ParseAll<int>(text);
}

std::optional<std::int64_t> ParseInt64(QStringView text) {
    return ParseAll<std::int64_t>(text);
}

std::optional<double> ParseFloat(QStringView text) {
    const QChar separator = Display().decimalSeparator;
    // Refused, because after the replacement below "1.5" would pass as a number although the
    // separator is another character.
    if (separator != '.' && text.contains('.'))
        return std::nullopt;
    const auto value = ParseAll<double>(text.toString().replace(separator, '.'));
    // from_chars also reads "inf" and "nan", which are turned away here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Thousands separators are gone before ParseFloat looks for a '.', so with '.' for thousands and
// ',' for decimals "1.234,50" gives 1234.5.
std::optional<double> ParseAmount(QStringView text) {
    QString plain = text.trimmed().toString();
    // Brackets are opened first so that the "%" in "(5%)" is then at the end. The result is -5, as
    // the percent sign does not scale.
    if (plain.startsWith('(') && plain.endsWith(')'))
        plain = '-' + plain.mid(1, plain.size() - 2);
    if (plain.endsWith('%'))
        plain.chop(1);
    // Pictures spell out "$" whatever the locale's symbol is.
    return ParseFloat(plain.remove(Display().currencySymbol).remove('$').remove(Display().thousandSeparator));
}

int StrToInt(QStringView text) {
    if (const auto value = ParseInt(text))
        return *value;
    throw UserError(QString("'%1' is not a valid whole number").arg(text));
}

double StrToFloat(QStringView text) {
    if (const auto value = ParseFloat(text))
        return *value;
    throw UserError(QString("'%1' is not a valid number").arg(text));
}

}  // namespace platform
