/*
 * Turns a DocumentLayout into a Design of one page whose bands run in a fixed order: header,
 * column headings, lines, foot. Build derives the printable width and a single Table from it, and
 * the band functions share both, which keeps headings, cells and text rows aligned. The functions
 * after Build supply letterheads and facts to fill a layout with. They only compose expression
 * text, which the report evaluates as it prints, so they read no data themselves.
 */
#include "kovra/common/printing/designs/document_layout.h"

#include "kovra/schema/kinds.h"

namespace kovra::layout {
namespace {

constexpr double kGap = 6;
constexpr double kBoxesTop = 27;
constexpr double kBoxesHeight = 22;
constexpr double kFactsWidth = 64;
constexpr double kTotalsWidth = 72;
constexpr double kRowHeight = 5.6;
constexpr double kRowInset = 0.5;

const QString kIsTextItem = QString("Detail.StockId == %1").arg(kTextItem);
// Extends kIsTextItem, which must stay above it: globals in one file are initialised from top to
// bottom.
const QString kIsPricedText = kIsTextItem + QString(" && Detail.ManCodeId == %1").arg(kSubItemLine);
const QString kIsSubtotal = kIsTextItem + QString(" && Detail.ManCodeId == %1").arg(kTotalLine);

// Only the left edge and width of the box are used, so the caller may pass a height of zero.
// Without a title the number takes the top place in larger type, smaller on portrait paper where
// the side is narrower.
void AddTitle(Band& band, const DocumentLayout& layout, const QRectF& box) {
    const auto add = [&](double top, double height, const QString& text, double size) {
        const Style style = look::Aligned(look::Sized(look::kTitle, size), Align::Right);
        band.items.push_back(look::Text({box.left(), top, box.width(), height}, text, style));
    };
    if (layout.title.isEmpty()) {
        add(1, 7.5, layout.number, layout.landscape ? 14 : 11);
    } else {
        add(0, 8.5, layout.title, 17);
        add(8.5, 5.5, layout.number, 11);
    }
}

// The first box, the address, and the delivery instructions are twice as wide as the others.
void AddBoxes(Band& band, const std::vector<Fact>& boxes, double width) {
    // One share for each position, adding up to 1, so a layout may have at most four boxes. Over a
    // width of 200 they take 66, 32, 66 and 36, each less the gap. A single box ignores the shares
    // and takes up to 90.
    static constexpr double kShares[] = {0.33, 0.16, 0.33, 0.18};
    double left = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const double share = boxes.size() == 1 ? std::min(width, 90.0) : width * kShares[i];
        AddCaptioned(band, {left, kBoxesTop, share - kGap, kBoxesHeight}, boxes[i].label, boxes[i].value);
        left += share;
    }
}

// Call this after the last item is added, since it measures only the items already in the band. A
// band without items gets height zero.
void FitHeight(Band& band) {
    band.height = 0;
    for (const Item& item : band.items)
        band.height = std::max(band.height, item.box.bottom());
}

Band Header(const DocumentLayout& layout, double width) {
    Band band{.kind = BandKind::PageHeader, .name = "PageHeader"};
    // The letterhead gets what remains between two equal sides, which keeps it centred on the
    // sheet.
    const double side = layout.landscape ? 85 : 58;
    AddLetterhead(band, {side, 0, width - 2 * side, 22}, layout.letterhead.name, layout.letterhead.lines,
                  Align::Centre);
    AddTitle(band, layout, {width - side, 0, side, 0});
    band.items.push_back(
        look::Text({width - side, 17, side, 4.5}, look::kPageOfPages, look::Aligned(look::kQuiet, Align::Right)));
    band.items.push_back(look::Rule(0, kBoxesTop - 2.5, width, look::kAccent, 0.5));
    AddBoxes(band, layout.boxes, width - kFactsWidth);
    AddFacts(band, {width - kFactsWidth, kBoxesTop, kFactsWidth, 0}, 30, layout.facts);
    FitHeight(band);
    return band;
}

// A band of their own keeps them level when the facts above them close up or an address grows.
Band Headings(const Table& table) {
    Band band{.kind = BandKind::Child, .name = "Headings"};
    band.height = table.AddHeadings(band, 2) + 0.5;
    return band;
}

Band Row(BandKind kind, const QString& name, double width) {
    return {.kind = kind, .name = name, .height = kRowHeight, .items = {look::Rule(0, kRowHeight, width, look::kTint)}};
}

// The text runs from the description across to the unit price, so a table with textLines needs
// both columns, and Amount for the subtotal.
Band TextRow(const QString& name, const QString& printIf, const Table& table, const Style& style, double width) {
    Band band = Row(BandKind::Child, name, width);
    band.printIf = printIf;
    const QRectF text = table.BoxOf("Description").united(table.BoxOf("Unit Price"));
    band.items.push_back(look::Paragraph(text.translated(0, kRowInset), "[Detail.Description]", style));
    return band;
}

void AddLines(Design& design, const DocumentLayout& layout, const Table& table, double width) {
    std::vector<Band>& bands = design.pages.front().bands;
    Band line = Row(BandKind::Master, "Line", width);
    line.dataset = layout.dataset;
    table.AddCells(line, kRowInset);
    if (!layout.textLines) {
        bands.push_back(line);
        return;
    }
    // These variables exist only for layouts with textLines; a total that prints SubTot depends on
    // this line.
    design.startScript = "var SubTot = 0, SubTotInc = 0, TextTot = 0;";
    // The sums run for hidden lines too, so a priced text still counts towards SubTot. The
    // ordinary row then hides itself where one of the child bands below prints instead.
    line.beforePrint = QString(
                           "SubTot += Detail.LinePrice;\n"
                           "SubTotInc += Detail.LinePriceInc;\n"
                           "if (%1) TextTot += Detail.LinePrice;\n"
                           "Item(\"Line\").visible = !(%1) && !(%2);")
                           .arg(kIsPricedText, kIsSubtotal);

    Band subtotal = TextRow("SubtotalLine", kIsSubtotal, table, look::kStrong, width);
    subtotal.items.push_back(look::Text(table.BoxOf("Amount").translated(0, kRowInset), "[TextTot|Money]",
                                        look::Aligned(look::kStrong, Align::Right)));
    // Starts the next group from zero: texts of 40 and 60 print a subtotal of 100, and that 100 is
    // not carried into the following one.
    subtotal.afterPrint = "TextTot = 0;";
    bands.insert(bands.end(), {line, TextRow("TextLine", kIsPricedText, table, look::kBody, width), subtotal,
                               Band{.kind = BandKind::Child, .name = "Blank", .height = 3, .printIf = kIsSubtotal}});
}

Band Footer(const DocumentLayout& layout, double width) {
    constexpr double kTop = 5;
    Band band{.kind = BandKind::Summary, .name = "LastPageFooter", .pinToFoot = true};
    band.items.push_back(look::Rule(0, kTop - 2, width, look::kAccent, 0.5));
    // Marks the right edge of the free space, which totals and measures take up in turn. From a
    // width of 270, both together leave 152, and a note gets 146 of it after the gap.
    double right = width;
    if (!layout.totals.empty()) {
        right -= kTotalsWidth;
        AddTotals(band, {right, kTop}, kTotalsWidth, layout.totals);
    }
    if (layout.measures) {
        right -= 46;
        AddFacts(band, {right, kTop + 0.3, 46, 0}, 20,
                 {{"Pieces Total", "[PTotal]"}, {"Metres Total", "[MTotal]"}, {"Weight Total", "[WTotal]"}});
    }
    // Notes all start at the same spot, so a layout should give no more than one.
    for (const Fact& note : layout.notes)
        AddCaptioned(band, {0, kTop, right - kGap, 13}, note.label, note.value, note.printIf);
    for (double left = 0; const QString& label : layout.signatures) {
        // Adding one gap to the width lets the last line end at the right edge: three labels over
        // 270 give a pitch of 92 and lines of 86.
        const double pitch = (width + kGap) / static_cast<double>(layout.signatures.size());
        AddSignatureLine(band, {left, kTop + 25}, pitch - kGap, label);
        left += pitch;
    }
    FitHeight(band);
    return band;
}

QString Joined(const QString& separator, const QStringList& values) {
    return QString("Join(\"%1\", %2)").arg(separator, values.join(", "));
}

// An expression for each line of an address.
QStringList AddressLines(const QString& dataset, const QStringList& fields) {
    // Joins two neighbouring fields on one line, so the list must hold four names: two address
    // parts, then town and postcode.
    const auto pair = [&](int first) {
        return Joined("  ", {dataset + '.' + fields[first], dataset + '.' + fields[first + 1]});
    };
    return {dataset + ".Company", pair(0), pair(2)};
}

QStringList StreetAddress(const QString& dataset) {
    return AddressLines(dataset, {"Address1", "Address2", "Town", "PCode"});
}

// Both lists need the same length. A line that is equal in both, such as the company name, stays
// free of the condition. An alternative that is itself conditional nests correctly, because it
// comes after the colon.
QStringList Either(const QString& condition, QStringList lines, const QStringList& otherwise) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != otherwise[i])
            lines[i] = condition + " ? " + lines[i] + " : " + otherwise[i];
    }
    return lines;
}

QStringList PostalOrStreetAddress(const QString& dataset) {
    return Either(dataset + ".PostAdd1", AddressLines(dataset, {"PostAdd1", "PostAdd2", "PostTown", "PostPCode"}),
                  StreetAddress(dataset));
}

// Two expressions a and b become "[a]" and "[b]" on separate lines.
QString AsText(const QStringList& expressions) {
    return '[' + expressions.join("]\n[") + ']';
}

// Yields an empty text for a blank field, so that no label prints without its number.
QString Labelled(const QString& label, const QString& field) {
    return QString("%2 ? \"%1\" + %2 : \"\"").arg(label, field);
}

Letterhead LetterheadOf(const QString& dataset, const QString& address) {
    const QString numbers =
        Joined("     ", {Labelled("Phone : ", dataset + ".Phone"), Labelled("Fax : ", dataset + ".Fax")});
    return {AsText({dataset + ".Name"}), {AsText({address, numbers, Labelled("ABN : ", dataset + ".ABN")})}};
}

}  // namespace

Design Build(const DocumentLayout& layout) {
    const Paper paper{.landscape = layout.landscape, .margins = {12, 10, 12, 10}};
    const double width = paper.PrintArea().width();
    const Table table(layout.columns, 0, width);
    // The order of the bands matters: AddLines appends to this page, and the foot has to follow
    // the lines.
    Design design{.pages = {{.paper = paper, .bands = {Header(layout, width), Headings(table)}}}};
    AddLines(design, layout, table, width);
    design.pages.front().bands.push_back(Footer(layout, width));
    return design;
}

Letterhead BranchLetterhead() {
    return LetterheadOf("Branch", Joined(", ", {"Branch.Add1", "Branch.Add2"}));
}

Letterhead CompanyLetterhead() {
    return LetterheadOf("Regist", Joined("  ", {"Regist.Address1", "Regist.Address2", "Regist.Town", "Regist.PCode"}));
}

Fact CustomerAddress(const QString& useClient) {
    return {"Client Name & Address",
            AsText(Either(useClient, StreetAddress("Clients"), PostalOrStreetAddress("Customers")))};
}

Fact CustomerPhone() {
    return {"Phone Number", AsText(Either(kUseClient, {"Clients.Phone"}, {"Customers.Phone"}))};
}

Fact SupplierAddress() {
    return {"Supplier Name & Address", AsText(PostalOrStreetAddress("Suppliers"))};
}

Fact DeliveryInstructions() {
    return {"Delivery Instructions", "[Transaction.DeliveryAddress]"};
}

// The order fits the shares in AddBoxes, which give the address and the delivery instructions the
// wide places.
std::vector<Fact> SaleBoxes() {
    return {CustomerAddress(),
            CustomerPhone(),
            DeliveryInstructions(),
            {"Date When Required", "[Transaction.RequiredDate]"}};
}

// The value is bracketed but the condition is not. The double negation turns the field into true
// or false and binds only to what directly follows, so pass a single field name, not a compound
// expression.
Fact IfGiven(const QString& label, const QString& field) {
    return {label, AsText({field}), "!!" + field};
}

std::vector<Fact> WithReferences(std::vector<Fact> first) {
    first.insert(first.end(),
                 {IfGiven("Sales Person : ", "Transaction.Staff"), IfGiven("Debtor Order # ", "Transaction.OrderNo"),
                  IfGiven("Job # ", "Transaction.JobNo")});
    return first;
}

}  // namespace kovra::layout
