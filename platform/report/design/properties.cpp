/*
 * Describes what can be edited and stored of an item, a band and a page, as lists of properties
 * that read and write their owner through JSON values. A Table collects such a list: For and
 * ForAll set which kinds the following declarations apply to, the declaring methods build a getter
 * and a setter from member pointers, and Done hands over the result. A setter checks its value
 * before it writes, and throws a UserError when the value does not fit. The lists are built at
 * first use and then shared.
 */
#include "platform/report/design/properties.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace platform::report {
namespace {

// In millimetres, the upper limit of sides, margins, paper and band sizes; its negative is the
// lowest position of an item.
constexpr double kLongest = 5000;

// The setters call this before they change anything, so a rejected value leaves the owner as it
// was. The key goes into the message to show which property was at fault.
void Expect(bool condition, const QString& key) {
    if (!condition)
        throw UserError(QString("The report design has an invalid value for \"%1\".").arg(key));
}

// The overloads of Encode and Decode let Plain serve several types: the type of the member at the
// end of the path picks the pair. A member of a new type needs both.
QJsonValue Encode(bool value) {
    return value;
}
QJsonValue Encode(const QString& value) {
    return value;
}
// An invalid colour stands for none, such as a transparent fill, and is written as an empty
// string. A valid one is written as #rrggbb, without its alpha.
QJsonValue Encode(const QColor& value) {
    return value.isValid() ? value.name() : QString();
}
// JSON has no type for raw bytes, so they travel as Base64 text.
QJsonValue Encode(const QByteArray& value) {
    return QString::fromLatin1(value.toBase64());
}

void Decode(const QJsonValue& json, bool& value) {
    value = json.toBool();
}
void Decode(const QJsonValue& json, QString& value) {
    value = json.toString();
}
// Text that is no colour gives an invalid QColor, so the empty string from Encode reads back as no
// colour.
void Decode(const QJsonValue& json, QColor& value) {
    value = QColor::fromString(json.toString());
}
void Decode(const QJsonValue& json, QByteArray& value) {
    value = QByteArray::fromBase64(json.toString().toLatin1());
}

// Declares the properties of one owner. A path is a chain of member pointers that leads from the owner to a value.
template <typename Owner>
class Table {
public:
    // The properties that follow apply to these kinds of owner only.
    template <typename Kind>
    Table& For(std::initializer_list<Kind> list) {
        // The kinds are copied into a vector because the array behind an initializer_list is gone
        // once the calling statement ends, while the function lives on in the properties. The
        // restriction holds for all later declarations, also in other statements, until For or
        // ForAll is called again.
        appliesTo_ = [kinds = std::vector(list)](const Owner& owner) { return std::ranges::count(kinds, owner.kind); };
        return *this;
    }

    // An empty function means no restriction, which is also how a new table starts.
    Table& ForAll() {
        appliesTo_ = nullptr;
        return *this;
    }

    template <typename... Path>
    Table& Plain(const QString& key, const QString& label, PropertyType type, Path... path) {
        // The fold applies the member pointers from left to right: style, &Style::frame,
        // &Frame::left becomes ((owner.*style).*frame).*left. The lambdas keep copies of the path
        // and the key, so nothing of the call needs to outlive it. Only a flag takes a JSON
        // boolean; every other type declared here takes a string, pictures included.
        return Add({key, label, type, [=](const Owner& owner) { return Encode((owner.*....*path)); },
                    [=](Owner& owner, const QJsonValue& json) {
                        Expect(type == PropertyType::Flag ? json.isBool() : json.isString(), key);
                        Decode(json, (owner.*....*path));
                    }});
    }

    template <typename... Path>
    Table& Flag(const QString& key, const QString& label, Path... path) {
        return Plain(key, label, PropertyType::Flag, path...);
    }

    template <typename... Path>
    Table& Choice(const QString& key, const QString& label, const QStringList& choices, Path... path) {
        // The choices must stand in the order of the enum's values, one for each, because the
        // index is cast to the enum and back. For Align, "Centre" has index 1 and so becomes
        // Align::Centre. The JSON holds the text, so rewording a choice makes designs stored with
        // the old wording fail. A value that is not a string reads as empty text and is refused,
        // as no list has an empty choice.
        return Add({.key = key,
                    .label = label,
                    .type = PropertyType::Choice,
                    .get = [=](const Owner& owner) { return choices[static_cast<int>((owner.*....*path))]; },
                    .set =
                        [=](Owner& owner, const QJsonValue& json) {
                            Expect(choices.contains(json.toString()), key);
                            auto& value = (owner.*....*path);
                            value = static_cast<std::decay_t<decltype(value)>>(choices.indexOf(json.toString()));
                        },
                    .choices = choices});
    }

    template <typename... Path>
    Table& Number(const QString& key, const QString& label, double minimum, double maximum, Path... path) {
        using Value = std::decay_t<decltype((std::declval<Owner&>().*....*path))>;
        // Numbers pass through as double whatever the member's type. For an integer member the
        // cast drops the fraction after the range check: 2.5 is stored as 2.
        Ranged(
            key, label, minimum, maximum, [=](const Owner& owner) { return (owner.*....*path); },
            [=](Owner& owner, double value) { (owner.*....*path) = static_cast<Value>(value); });
        // Ranged has just appended the property, so it is the last one; an integer member turns it
        // from a Number into a Count.
        if (std::is_integral_v<Value>)
            properties_.back().type = PropertyType::Count;
        return *this;
    }

    // One side of a rectangle or of a set of margins.
    template <typename Sides, typename... Path>
    Table& Side(const QString& key, const QString& label, double minimum, double (Sides::*get)() const,
                void (Sides::*set)(double), Path... path) {
        // QRectF and QMarginsF keep their sides private, so the path ends at the whole object and
        // a pair of its methods reads and writes the side.
        return Ranged(
            key, label, minimum, kLongest, [=](const Owner& owner) { return ((owner.*....*path).*get)(); },
            [=](Owner& owner, double value) { ((owner.*....*path).*set)(value); });
    }

    // Moves the list out, so it must be the last call on the table.
    std::vector<Property<Owner>> Done() { return std::move(properties_); }

private:
    // Number and Side both end here, so the range check is the same for the two.
    Table& Ranged(const QString& key, const QString& label, double minimum, double maximum,
                  std::function<double(const Owner&)> get, std::function<void(Owner&, double)> set) {
        return Add({.key = key,
                    .label = label,
                    .type = PropertyType::Number,
                    .get = get,
                    .set =
                        [=](Owner& owner, const QJsonValue& json) {
                            Expect(json.isDouble() && json.toDouble() >= minimum && json.toDouble() <= maximum, key);
                            set(owner, json.toDouble());
                        },
                    .minimum = minimum,
                    .maximum = maximum});
    }

    Table& Add(Property<Owner> property) {
        // Each property takes its own copy of the restriction in force, so a later For does not
        // affect it. The list keeps the order of declaration.
        property.appliesTo = appliesTo_;
        properties_.push_back(std::move(property));
        return *this;
    }

    std::vector<Property<Owner>> properties_;
    std::function<bool(const Owner&)> appliesTo_;
};

// Declares what an item shows. Each statement opens with For and so replaces the restriction that
// the one before it left behind.
void AddContent(Table<Item>& table) {
    using enum ItemKind;
    table.For({Text, RichText, Picture, CheckBox, BarCode, Chart, CrossTable, Control})
        .Plain("text", "Content", PropertyType::Memo, &Item::text);
    table.For({Text, RichText, CrossTable}).Plain("format", "Format", PropertyType::Format, &Item::format);
    table.For({Picture})
        .Plain("picture", "Picture", PropertyType::Picture, &Item::picture)
        .Plain("file", "Picture file", PropertyType::Line, &Item::file);
    table.For({Shape}).Choice("shape", "Shape", {"Rectangle", "Rounded", "Ellipse"}, &Item::shape);
    table.For({BarCode}).Choice("symbology", "Symbology",
                                {"Code 128", "Code 39", "EAN-13", "Interleaved 2 of 5", "QR Code"}, &Item::symbology);
    table.For({Chart}).Choice("chart", "Chart", {"Bar", "Line", "Pie"}, &Item::chart);
    table.For({Control})
        .Choice("control", "Control", {"Label", "Edit", "Check box", "Drop-down", "Button"}, &Item::control)
        .Plain("choices", "Choices", PropertyType::Memo, &Item::choices)
        .Flag("checked", "Checked", &Item::checked)
        .Flag("cancels", "Cancels the report", &Item::cancels);
    // The texts follow the order of Blend: "From the middle across" has index 2, HorizontalCentre,
    // and "From the centre" index 4, Elliptic.
    table.For({Gradient})
        .Choice("blend", "Direction",
                {"Left to right", "Top to bottom", "From the middle across", "From the middle down", "From the centre"},
                &Item::blend)
        .Plain("endColour", "End colour", PropertyType::Colour, &Item::endColour);
    table.For({Chart, CrossTable})
        .Plain("dataset", "Data", PropertyType::Dataset, &Item::dataset)
        .Plain("rowKey", "Rows by", PropertyType::Line, &Item::rowKey);
    // Apart from the statement above because a chart has only the row key, while a cross table has
    // both.
    table.For({CrossTable})
        .Plain("columnKey", "Columns by", PropertyType::Line, &Item::columnKey)
        .Flag("showRowHeadings", "Row headings", &Item::showRowHeadings)
        .Flag("showTotals", "Totals", &Item::showTotals);
}

// Each item holds a whole Style, but only the parts declared for its kind can be reached here. A
// shape, for one, has a fill and a line but no font.
void AddStyle(Table<Item>& table) {
    using enum ItemKind;
    // The first step of the paths below, which go on into Style and, for the frame, one step
    // further into Frame.
    constexpr auto style = &Item::style;
    table.For({Text, RichText, BarCode, CrossTable})
        .Plain("font", "Font", PropertyType::Font, style, &Style::font)
        .Number("size", "Size", 2, 400, style, &Style::size)
        .Plain("colour", "Colour", PropertyType::Colour, style, &Style::colour);
    table.For({Text})
        .Flag("bold", "Bold", style, &Style::bold)
        .Flag("italic", "Italic", style, &Style::italic)
        .Flag("underline", "Underline", style, &Style::underline)
        .Flag("strikeOut", "Strike out", style, &Style::strikeOut);
    table.For({Text, Picture, CheckBox})
        .Choice("align", "Align", {"Left", "Centre", "Right"}, style, &Style::align)
        .Choice("verticalAlign", "Vertical align", {"Top", "Middle", "Bottom"}, style, &Style::verticalAlign);
    table.For({Text, RichText, Shape, Gradient}).Plain("fill", "Fill", PropertyType::Colour, style, &Style::fill);
    table.For({Text, RichText, Picture})
        .Flag("frameLeft", "Frame left", style, &Style::frame, &Frame::left)
        .Flag("frameTop", "Frame top", style, &Style::frame, &Frame::top)
        .Flag("frameRight", "Frame right", style, &Style::frame, &Frame::right)
        .Flag("frameBottom", "Frame bottom", style, &Style::frame, &Frame::bottom);
    table.For({Text, RichText, Picture, Line, Shape, CheckBox, CrossTable})
        .Plain("lineColour", "Line colour", PropertyType::Colour, style, &Style::lineColour)
        .Number("lineWidth", "Line width", 0, 20, style, &Style::lineWidth);
}

void AddTextBehaviour(Table<Item>& table) {
    using enum ItemKind;
    constexpr auto highlight = &Item::highlight;
    table.For({Text, RichText}).Flag("grow", "Grow to fit", &Item::grow);
    // Wrap is stored in the style although it is declared with the behaviour, hence its longer
    // path.
    table.For({Text})
        .Flag("wrap", "Wrap", &Item::style, &Style::wrap)
        .Flag("hideZero", "Hide zero", &Item::hideZero)
        .Flag("hideEmptyLines", "Hide empty lines", &Item::hideEmptyLines)
        .Plain("highlightIf", "Highlight if", PropertyType::Line, highlight, &Highlight::condition)
        .Flag("highlightBold", "Highlight bold", highlight, &Highlight::bold)
        .Flag("highlightStrikeOut", "Highlight strike out", highlight, &Highlight::strikeOut)
        .Plain("highlightColour", "Highlight colour", PropertyType::Colour, highlight, &Highlight::colour)
        .Plain("highlightFill", "Highlight fill", PropertyType::Colour, highlight, &Highlight::fill);
}

std::vector<Property<Item>> DeclareItem() {
    Table<Item> table;
    AddContent(table);
    // ForAll is needed because AddContent ends with a restriction to cross tables, which would
    // otherwise cover the position and size too. Left and top use the move methods, which keep the
    // size: a box from 10 to 40 moved to 20 ends at 50, whereas setLeft would hold the right edge
    // and shrink it to 20 wide.
    table.ForAll()
        .Side<QRectF>("left", "Left", -kLongest, &QRectF::left, &QRectF::moveLeft, &Item::box)
        .Side<QRectF>("top", "Top", -kLongest, &QRectF::top, &QRectF::moveTop, &Item::box)
        .Side<QRectF>("width", "Width", 0, &QRectF::width, &QRectF::setWidth, &Item::box)
        .Side<QRectF>("height", "Height", 0, &QRectF::height, &QRectF::setHeight, &Item::box);
    AddStyle(table);
    AddTextBehaviour(table);
    // Lifts the restriction to texts that AddTextBehaviour leaves in force.
    return table.ForAll()
        .Plain("printIf", "Print if", PropertyType::Line, &Item::printIf)
        .Flag("collapse", "Close up when hidden", &Item::collapse)
        .Flag("stretch", "Stretch with band", &Item::stretch)
        .Flag("previewOnly", "Preview only", &Item::previewOnly)
        .Plain("name", "Name", PropertyType::Line, &Item::name)
        .Done();
}

std::vector<Property<Band>> DeclareBand() {
    using enum BandKind;
    Table<Band> table;
    // The table is new and has no restriction yet, so every band gets a name and a height.
    table.Plain("name", "Name", PropertyType::Line, &Band::name).Number("height", "Height", 0, kLongest, &Band::height);
    // The data bands, the same three kinds to which DataLevel gives a level. `rowCount` may be 0,
    // but `columns` starts at 1, the value for a band that is not made of labels.
    table.For({Master, Detail, SubDetail})
        .Plain("dataset", "Data", PropertyType::Dataset, &Band::dataset)
        .Number("rowCount", "Rows without data", 0, 10000, &Band::rowCount)
        .Flag("printIfDetailEmpty", "Print if detail is empty", &Band::printIfDetailEmpty)
        .Number("columns", "Columns", 1, 50, &Band::columns)
        .Number("columnWidth", "Column width", 0, kLongest, &Band::columnWidth)
        .Number("columnGap", "Column gap", 0, kLongest, &Band::columnGap);
    table.For({GroupHeader})
        .Plain("groupBy", "Group by", PropertyType::Line, &Band::groupBy)
        .Flag("restartNumbering", "Restart page numbers", &Band::restartNumbering);
    table.For({GroupHeader, Master, Detail, SubDetail})
        .Flag("keepTogether", "Keep together", &Band::keepTogether)
        .Plain("outline", "Outline text", PropertyType::Line, &Band::outline);
    table.For({GroupHeader, MasterHeader, DetailHeader, SubDetailHeader})
        .Flag("repeatOnNewPage", "Repeat on a new page", &Band::repeatOnNewPage);
    table.For({GroupHeader, MasterHeader, Master, Detail, Summary}).Flag("newPage", "Start a new page", &Band::newPage);
    table.For({Summary}).Flag("pinToFoot", "At the foot of the page", &Band::pinToFoot);
    // The choices follow the order of OnPages.
    table.For({PageHeader, PageFooter, Overlay})
        .Choice("pages", "Pages", {"All", "First", "Not first", "Last", "Not last"}, &Band::pages);
    // Without ForAll the condition and the scripts would be limited to page headers, page footers
    // and overlays.
    return table.ForAll()
        .Plain("printIf", "Print if", PropertyType::Line, &Band::printIf)
        .Plain("beforePrint", "Script before", PropertyType::Memo, &Band::beforePrint)
        .Plain("afterPrint", "Script after", PropertyType::Memo, &Band::afterPrint)
        .Done();
}

// Page has no `kind`, so For cannot be used on this table; as a template it is compiled only where
// it is called. Width and height are those of the paper held upright, and Paper::Size swaps them
// for landscape. Setting them changes the paper alone, while Page::FitTo also spreads the items.
std::vector<Property<Page>> DeclarePage() {
    constexpr auto paper = &Page::paper;
    constexpr auto margins = &Paper::margins;
    return Table<Page>()
        .Plain("name", "Name", PropertyType::Line, &Page::name)
        .Plain("printIf", "Print if", PropertyType::Line, &Page::printIf)
        .Flag("dialog", "Dialog page", &Page::dialog)
        .Number("width", "Paper width", 10, kLongest, paper, &Paper::width)
        .Number("height", "Paper height", 10, kLongest, paper, &Paper::height)
        .Flag("landscape", "Landscape", paper, &Paper::landscape)
        .Side<QMarginsF>("marginLeft", "Left margin", 0, &QMarginsF::left, &QMarginsF::setLeft, paper, margins)
        .Side<QMarginsF>("marginTop", "Top margin", 0, &QMarginsF::top, &QMarginsF::setTop, paper, margins)
        .Side<QMarginsF>("marginRight", "Right margin", 0, &QMarginsF::right, &QMarginsF::setRight, paper, margins)
        .Side<QMarginsF>("marginBottom", "Bottom margin", 0, &QMarginsF::bottom, &QMarginsF::setBottom, paper, margins)
        .Done();
}

}  // namespace

const std::vector<Property<Item>>& ItemProperties() {
    // Built by the first call and kept until the program ends, so callers may hold on to the
    // reference and to pointers into the list. The lists for bands and pages work alike.
    static const auto properties = DeclareItem();
    return properties;
}

const std::vector<Property<Band>>& BandProperties() {
    static const auto properties = DeclareBand();
    return properties;
}

const std::vector<Property<Page>>& PageProperties() {
    static const auto properties = DeclarePage();
    return properties;
}

const QStringList& ItemKindNames() {
    // In the order of ItemKind, so that a kind's number is the index of its name: Gradient is 9. A
    // kind put into the enum needs its name at the same place here.
    static const QStringList names{"Text",     "Rich text", "Line",        "Shape",    "Picture",       "Check box",
                                   "Bar code", "Chart",     "Cross table", "Gradient", "Dialog control"};
    return names;
}

const QStringList& BandKindNames() {
    // In the order of BandKind, from Title at 0 to Overlay at 16.
    static const QStringList names{
        "Title",         "Page header",  "Master header",     "Group header", "Master",
        "Detail header", "Detail",       "Sub-detail header", "Sub-detail",   "Sub-detail footer",
        "Detail footer", "Group footer", "Master footer",     "Child",        "Summary",
        "Page footer",   "Overlay"};
    return names;
}

}  // namespace platform::report
