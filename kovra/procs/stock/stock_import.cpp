// Reading the lines of a supplier's price list: reading the file's lines, splitting a line into its values, converting
// each to its field's type, taking the key of its item, and writing its values and mark-up prices into an item.

#include "kovra/procs/stock/stock_import.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <string>

#include "engine/base/expr/parse/import_parser.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/schema/tables.h"
#include "platform/core/ansi.h"
#include "platform/core/display_settings.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using dovudu::TDOVUDUImportParser;

// A selling price and the column of a manufacturer that holds its mark-up in per cent.
struct MarkedUp {
    const PricePair& price;
    const TableColumn<double>& markup;
};

// A text is refused, not cut, when its field is too short for it: two part numbers cut to one would be one item.
bool Fits(const QString& text, const Field& field) {
    // A text exactly as long as the field still fits. Fields of other types have no length to keep
    // to here, so their text passes.
    const bool sized = field.Type() == FieldType::String || field.Type() == FieldType::FixedChar;
    return !sized || text.size() <= field.Size();
}

// A decimal number as the user's locale writes it, blanks around it allowed: with its decimal separator, and with its
// thousands separator only where that groups the whole digits by three ("1,000.50"). None when it is no such number.
std::optional<double> ReadDecimal(const QString& text) {
    const QString plain = text.trimmed();
    const platform::DisplaySettings& display = platform::Display();
    const QChar thousands = display.thousandSeparator;
    // Without a usable thousands separator, or when the text has none, there is no grouping to
    // check and the text is parsed as it is.
    if (thousands.isNull() || thousands == display.decimalSeparator || !plain.contains(thousands))
        return ParseFloat(plain);
    // With "," for thousands and "." for decimals, "1,000.50" matches, but "1,50" does not and
    // gives no number; merely removing the separator would turn it into 150. Both separators are
    // escaped because a plain "." in a pattern stands for any character.
    const QRegularExpression grouped(
        QString("^[+-]?\\d{1,3}(%1\\d{3})+(%2\\d*)?$")
            .arg(QRegularExpression::escape(thousands), QRegularExpression::escape(display.decimalSeparator)));
    if (!grouped.match(plain).hasMatch())
        return std::nullopt;
    // The separators have to go before parsing, so "1,000.50" is parsed as "1000.50". The copy is
    // needed because remove() changes the string it works on.
    return ParseFloat(QString(plain).remove(thousands));
}

}  // namespace

QStringList ReadImportLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError("The file " + path + " cannot be read: " + file.errorString());
    const QByteArray bytes = file.readAll();
    // UTF-8 is tried first because accented ANSI text is seldom valid UTF-8, whereas the ANSI
    // reading could not tell that it was wrong. On an error the whole file is read again as ANSI,
    // so one file never mixes the two. Plain ASCII text comes out the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = platform::FromAnsi(std::string_view(bytes.constData(), bytes.size()));
    // The pairs must be replaced first. If single carriage returns went first, each "\r\n" would
    // become two line ends and put an empty line after every real one.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
    // A final line end leaves an empty last part that is no line. Only one is dropped, so blank
    // lines before it stay and the caller's line numbers still match the file. An empty file gives
    // an empty list.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

QStringList SplitImportLine(const QString& line, const ImportFormat& format) {
    // The tokenizer ends a text at its first NUL, and a table keeps no character that Windows-1252 leaves undefined:
    // either would lose what follows or the character itself without a word.
    for (qsizetype at = 0; at < line.size(); ++at) {
        const char16_t code = line[at].unicode();
        if (code == 0)
            throw UserError(QString("The line holds a NUL character at position %1.").arg(at + 1));
        if (code >= 0x80 && code < 0xA0)
            throw UserError(
                QString("The line holds the character %1 at position %2, which Windows-1252 does not define.")
                    .arg("0x" + QString::number(code, 16).toUpper())
                    .arg(at + 1));
    }
    const std::string text = line.toStdString();
    TDOVUDUImportParser parser;
    parser.fieldDelimiter = format.separator;
    parser.textQualifier = format.qualifier;
    parser.skipBlanks = false;
    parser.SetExpression(text);
    // The list starts with one empty value and each delimiter token adds another, so empty columns
    // keep their place: with ";" as separator, "A1;;Blue" gives "A1", "" and "Blue". The column
    // numbers of the mapping depend on this. An empty line gives a single empty value.
    QStringList values{QString()};
    try {
        using Kind = TDOVUDUImportParser::Kind;
        for (Kind kind; (kind = parser.NextToken()) != Kind::End;) {
            if (kind == Kind::Delimiter)
                values.append(QString());
            else if (kind == Kind::Value || kind == Kind::QuotedValue)
                values.back() += QString::fromStdString(parser.TokenAsString());
        }
    } catch (const std::exception&) {
        throw UserError(QString("The text qualifier %1 is not closed.").arg(QChar(format.qualifier)));
    }
    return values;
}

const std::vector<QString>& ImportableFields() {
    // Built on the first call and then shared by reference. KeyOfLine and FillImportedItem look
    // fields up in the mapping by these same spellings, so a name changed here has to be changed
    // there as well.
    static const std::vector<QString> fields{"ManCodeId",
                                             "SuppPartNo",
                                             "TypeCodeId",
                                             "Description",
                                             "StockCodeId",
                                             "QtyInBox",
                                             "BoxWeight",
                                             "BoxesPerPallet",
                                             "Unit",
                                             "MConv",
                                             "PConv",
                                             "BConv",
                                             "LConv",
                                             "MinLevel",
                                             "MaxLevel",
                                             "LandCost",
                                             "CostPrice",
                                             "RetailPrice",
                                             "WholesalePrice",
                                             "Price1",
                                             "Price2",
                                             "Price3",
                                             "Price4",
                                             "SalePrice",
                                             "OnSale",
                                             "MaxDiscount",
                                             "PeiCodeId",
                                             "MeasureUnit",
                                             "Measure1",
                                             "Measure2",
                                             "Measure3",
                                             "TaxId",
                                             "Remarks",
                                             "DateCreated",
                                             "DateDiscontinued",
                                             "LeadTime",
                                             "Hide",
                                             "Unavailable",
                                             "BarCode",
                                             "NonStockItem",
                                             "Archive",
                                             "CostPriceInc",
                                             "RetailPriceInc",
                                             "WholesalePriceInc",
                                             "Price1Inc",
                                             "Price2Inc",
                                             "Price3Inc",
                                             "Price4Inc",
                                             "SalePriceInc",
                                             "RRatingId",
                                             "NettItem",
                                             "HoldMaxDiscount",
                                             "Picture",
                                             "SummaryType",
                                             "VarianceId",
                                             "Faces",
                                             "AccountCode",
                                             "cbFullBoxOnly",
                                             "SubDescription",
                                             "GroutColour"};
    return fields;
}

// There are three kinds of result. No value at all means that the text is not a number, and
// FillImportedItem refuses the line; a null Value means that the field is left as it is; anything
// else is written to the field.
std::optional<Value> ImportedValue(const QString& text, FieldType type, const ImportFormat& format) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Word:
        case FieldType::Integer:
        // Unlike the decimal types below, a text that does not parse as a whole number gives 0 and
        // does not cause the line to be refused.
        case FieldType::LargeInt: return ParseInt(text).value_or(0);
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd: {
            // An empty column counts as 0 and so overwrites the field's figure, while text that is
            // no number gives no value. A number is rounded to two places: "12.344" becomes 12.34.
            if (text.trimmed().isEmpty())
                return Value(0.0);
            const std::optional<double> number = ReadDecimal(text);
            return number ? std::optional<Value>(Round2(*number)) : std::nullopt;
        }
        // Whatever differs from the format's word for true, an empty text included, is false. Case
        // is ignored, but blanks around the word are not.
        case FieldType::Boolean: return text.compare(format.trueValue, Qt::CaseInsensitive) == 0;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
        case FieldType::Blob:
        case FieldType::Graphic:
        case FieldType::Bytes:
        // Dates, times and binary data are not converted, so a mapped column of such a type has no
        // effect on the item.
        case FieldType::VarBytes: return Value();
        default: return text;
    }
}

ImportKey KeyOfLine(const QStringList& values, const ImportMapping& mapping, std::optional<int> manufacturer) {
    // Returns a reference into `values`, so nothing is copied. A field that is not mapped and a
    // line too short for its column both raise a UserError, because there is no key without them.
    // Columns count from 0, and the message adds 1 for the reader.
    const auto column = [&](const char* field, const char* caption) -> const QString& {
        const auto mapped = mapping.find(field);
        if (mapped == mapping.end())
            throw UserError(QString("No column of the file is mapped to the %1.").arg(caption));
        if (mapped->second >= values.size())
            throw UserError(
                QString("The line has no column %1, which holds the %2.").arg(mapped->second + 1).arg(caption));
        return values[mapped->second];
    };
    ImportKey key;
    // Blanks at either end are no part of a part number: the index tells " A1" from "A1", though not "A1 ".
    key.asRead = column("SuppPartNo", "supplier part number");
    // The length is checked on the trimmed text, so blanks around a part number cannot make it too
    // long. The text as it was read stays in `asRead` beside it.
    key.suppPartNo = key.asRead.trimmed();
    if (key.suppPartNo.isEmpty())
        throw UserError("The line has no supplier part number.");
    if (key.suppPartNo.size() > Stock.SuppPartNo.Size()) {
        throw UserError(QString("The supplier part number %1 is longer than %2 characters.")
                            .arg(key.suppPartNo)
                            .arg(Stock.SuppPartNo.Size()));
    }
    // A given manufacturer holds for every line, and the column is then not looked up and need not
    // be mapped. Without one the column is required, and a text that is no whole number gives code
    // 0.
    key.manCodeId = manufacturer ? *manufacturer : ParseInt(column("ManCodeId", "manufacturer code")).value_or(0);
    return key;
}

void FillImportedItem(Company& company, Dataset& item, const QStringList& values, const ImportMapping& mapping,
                      const ImportFormat& format, const ImportPricing& pricing) {
    for (const auto& [name, column] : mapping) {
        // A line may end early: fields whose columns it lacks keep what the item has. KeyOfLine is
        // stricter with the columns of the key.
        if (column >= values.size())
            continue;
        Field& field = item.FieldByName(name);
        // Trimmed as in KeyOfLine, so the part number stored is the one the item is looked up by.
        const QString text = name == Stock.SuppPartNo.Name() ? values[column].trimmed() : values[column];
        // Checked before the conversion. A UserError from this loop leaves the fields handled so
        // far already set in `item`; this function neither posts nor undoes them, so that is up to
        // the caller.
        if (!Fits(text, field))
            throw UserError(QString("The %1 of the line is longer than %2 characters.").arg(name).arg(field.Size()));
        const std::optional<Value> value = ImportedValue(text, field.Type(), format);
        if (!value)
            throw UserError(QString("The %1 of the line is not a number: %2.").arg(name, text));
        if (value->IsNull())
            continue;
        field.SetValue(*value);
        if (name == Stock.CostPrice.Name())
            item.Set(Stock.CostPriceInc, GetGSTIncPrice(company, item.Get(Stock.TaxId), item.Get(Stock.CostPrice)));
    }
    const double cost = item.Get(Stock.CostPrice);
    // Mark-ups apply only when the mapping has a cost price column and the cost is not 0.
    // Otherwise the selling prices stay as the loop above left them.
    if (!pricing.byMarkups || cost == 0 || !mapping.contains(Stock.CostPrice.Name()))
        return;
    // Looked up after the loop, so a manufacturer code taken from this line decides whose mark-ups
    // are used.
    const Records manufacturer = company.Find(Codes, {item.Get(Stock.ManCodeId)});
    const MarkedUp prices[] = {{kWholesalePrice, Codes.Wholesale}, {kRetailPrice, Codes.Retail},
                               {kUserPrices[0], Codes.Price1},     {kUserPrices[1], Codes.Price2},
                               {kUserPrices[2], Codes.Price3},     {kUserPrices[3], Codes.Price4}};
    // Runs parallel to `prices`: the entry at each position switches the price at the same
    // position. A price added to or moved in one list has to be added or moved in the other.
    const bool chosen[] = {pricing.wholesale, pricing.retail,    pricing.levels[0],
                           pricing.levels[1], pricing.levels[2], pricing.levels[3]};
    for (std::size_t p = 0; p < std::size(prices); ++p) {
        const double markup = manufacturer.Get(prices[p].markup);
        // A mark-up of 0 counts as none set, so the price is left alone and not set equal to the
        // cost.
        if (!chosen[p] || markup == 0)
            continue;
        // A mark-up of 40 on a cost of 25 gives 40 / 100 * 25 + 25 = 35. As this runs after the
        // loop, it replaces a selling price that the line itself brought in. The price including
        // tax is worked out from the new price, which keeps the pair in step.
        const double price = markup / 100 * cost + cost;
        item.Set(prices[p].price.ex, price);
        item.Set(prices[p].price.inc, GetGSTIncPrice(company, item.Get(Stock.TaxId), price));
    }
}

}  // namespace kovra
