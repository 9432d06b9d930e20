// The colour selection's printout: its built-in design (rooms, products, the direction of laying, the page the client
// signs), filled from the stored rows at client or builder prices, and printed, previewed, mailed or saved as PDF. The
// selection window's commands call it; its design form is registered here.

#include "kovra/projects/selections/selection_print.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include "kovra/common/kovra_window.h"
#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "kovra/common/options.h"
#include "kovra/common/printing/document_report.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/paths.h"
#include "platform/report/builders/look.h"
#include "platform/report/preview/preview_window.h"

namespace kovra {
namespace {

using namespace report;
using look::Text;

constexpr char kReportName[] = "Colour Selection Print";
// The layout is reckoned against this width: the right-hand block of the letterhead, for example,
// starts at 120 and is 70 wide. Changing it alone moves the rules and full-width texts but not the
// columns.
constexpr double kWidth = 190;

// The bracketed name is filled in when the report is prepared, from the Branch rows that
// FillColourSelection adds.
const char kNotice[] =
    "Please check this colour selection carefully before you sign it. [Branch.Name] is not responsible for errors on "
    "this form once it has been signed. Any change made after signing must be given to your builder, preferably in "
    "writing. We recommend that you check your selection with your builder or installer before installation begins.";
// The height of the signing band is fixed for six conditions of 5 each. A seventh would push the
// signature captions down to 76, and their lower edge to 81, past the band's 78.
const char* const kConditions[] = {
    "Prices are indicative only and may change without notice.",
    "Shades vary from batch to batch; the shade supplied may differ slightly from the sample shown.",
    "Extras over the builder's allowance must be paid for before delivery.",
    "Availability is confirmed only when the builder's order has been placed.",
    "Sizes are nominal.",
    "Cash and carry prices do not apply to this selection.",
};

// A picture of the way the tiles are laid: an arrow up, an arrow to the right, or a square for no direction.
QByteArray DirectionPicture(const QString& direction) {
    // The picture is drawn on a transparent ground, so the panel behind it in the room band shows
    // through.
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look::kAccent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (direction.isEmpty()) {
        painter.drawRect(14, 14, 36, 36);
    } else {
        // The shaft runs from (32, 56) up to (32, 10), and the head is two strokes meeting at that
        // same tip.
        QPainterPath arrow;
        arrow.moveTo(32, 56);
        arrow.lineTo(32, 10);
        arrow.moveTo(16, 26);
        arrow.lineTo(32, 10);
        arrow.lineTo(48, 26);
        // Qt turns clockwise, so (x, y) becomes (64 - y, x): the tip at (32, 10) lands on (54, 32)
        // and the foot on (8, 32), an arrow to the right. The shift by 64 brings the turned
        // drawing back inside the picture.
        if (direction == "R")
            painter.translate(64, 0), painter.rotate(90);
        painter.drawPath(arrow);
    }
    // Drawing is finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The three direction pictures share one box in the room band, and the condition picks which is
// printed. The conditions must therefore exclude each other; a stored direction other than "U",
// "R" or empty prints none of them.
Item DirectionItem(const QString& direction, const QString& condition) {
    Item item{.kind = ItemKind::Picture, .name = "pDirection" + (direction.isEmpty() ? "None" : direction)};
    item.box = {118, 1, 7, 7};
    item.picture = DirectionPicture(direction);
    item.printIf = condition;
    return item;
}

// The numbers are those of PriceType as FillColourSelection and Positioned put them in: 2 is the
// builder's ex price, 3 the inc one, and anything else falls to the client's inc price. The
// heading and the price below must make the same choice.
const QString kPriceHeading =
    "[PriceType == 2 ? \"Builders (Ex)\" : PriceType == 3 ? \"Builders (Inc)\" : \"Price (Inc)\"]";
// Has no brackets of its own, because the line band wraps it together with the Money format.
const QString kPrice =
    "PriceType == 2 ? CSDetail.BuildersPriceEx : PriceType == 3 ? CSDetail.BuildersPriceInc : CSDetail.ClientPriceInc";

// Shared by the title on the first page and the page header on the later ones, so both start
// alike. The right-hand block leaves the space from 7 to 12 free, where the title puts the ABN.
std::vector<Item> Letterhead() {
    return {
        Text({0, 0, 120, 7}, "[Branch.Name]", look::kTitle),
        Text({0, 8, 120, 5}, "[Join(\", \", Branch.Name, Branch.Add1, Branch.Add2)]"),
        Text({0, 13, 120, 5}, "Phone : [Branch.Phone]     Fax : [Branch.Fax]"),
        Text({120, 0, 70, 6}, "Colour Selection No : [ColSel.TranNo]", look::Aligned(look::kStrong, Align::Right)),
        Text({120, 13, 70, 5}, look::kPageOfPages, look::Aligned(look::kQuiet, Align::Right)),
    };
}

// Lays out the pages without reading any data. The names in brackets, in the conditions and in the
// bands' datasets (ColSel, CSLoc, CSDetail, Stock, Branch, Customers, Clients) are those
// FillColourSelection gives its rows, so a name has to change in both places.
Design ColourSelectionDesign() {
    Band title{.kind = BandKind::Title, .name = "Title", .height = 54};
    title.items = Letterhead();
    title.items.push_back(Text({120, 7, 70, 5}, "ABN : [Branch.Abn]", look::Aligned(look::kBody, Align::Right)));
    // Puts a caption at the left edge and its value at 30. The facts follow at steps of 5, the
    // last from 43 to 48, which leaves room for the rule at 50. It writes into title, so it has to
    // be used before title is copied into the page.
    const auto fact = [&](double top, const QString& caption, const QString& value) {
        title.items.push_back(Text({0, top, 30, 5}, caption, look::kCaption));
        title.items.push_back(Text({30, top, 90, 5}, value));
    };
    title.items.push_back(look::Rule(0, 20, kWidth));
    fact(23, "Builder", "[Customers.Company]");
    fact(28, "Lot Address", "[ColSel.LotAddress]");
    fact(33, "Client", "[Clients.First] [Clients.Surname]");
    fact(38, "Home Address", "[Join(\", \", Clients.Address1, Clients.Address2)] [Clients.Town] [Clients.PCode]");
    fact(43, "Telephone", "[Clients.Phone]     Mobile : [Clients.Mobile]");
    title.items.push_back(Text({125, 23, 65, 5}, "Selection Date : [ColSel.TranDate|dd mmm yyyy]"));
    title.items.push_back(Text({125, 28, 65, 5}, "Consultant : [ColSel.Staff]"));
    title.items.push_back(Text({125, 33, 65, 5}, "Reference : [ColSel.Reference]"));
    title.items.push_back(look::Rule(0, 50, kWidth));

    // Left off the first page, where the title already carries the letterhead.
    Band header{.kind = BandKind::PageHeader, .name = "PageHeader", .height = 22, .pages = OnPages::NotFirst};
    header.items = Letterhead();
    header.items.push_back(look::Rule(0, 20, kWidth));

    Band notes{.kind = BandKind::Master, .name = "ColSel", .height = 12, .dataset = "ColSel"};
    Item notesText = look::Paragraph({0, 6, kWidth, 5}, "[ColSel.Notes]");
    notes.items = {Text({0, 0, kWidth, 5}, "Colour Selection Notes", look::kGroupHeading), notesText};
    // Without notes the heading is not printed either.
    notes.printIf = "ColSel.Notes != \"\"";

    // Printed once for each room, with the headings for its lines; a room is kept together on a
    // page where that can be done.
    Band room{.kind = BandKind::Detail, .name = "CSLoc", .height = 16, .dataset = "CSLoc", .keepTogether = true};
    room.items = {
        look::Panel({0, 0, kWidth, 9}),
        Text({2, 1.5, 90, 6}, "[CSLoc.LocCodeDesc]", look::kGroupHeading),
        Text({92, 2, 25, 5}, "Laying Direction", look::kCaption),
        DirectionItem("U", "CSLoc.LayDirection == \"U\""),
        DirectionItem("R", "CSLoc.LayDirection == \"R\""),
        DirectionItem("", "CSLoc.LayDirection == \"\""),
        Text({100, 10.5, 30, 5}, "Size", look::kColumnHeading),
        Text({130, 10.5, 28, 5}, kPriceHeading, look::Aligned(look::kColumnHeading, Align::Right)),
        Text({160, 10.5, 30, 5}, "Grout", look::kColumnHeading),
    };

    // Size, price and grout start at 100, 130 and 160, the same places as their headings in the
    // room band, so the two bands have to be moved together. The unit takes the gap between price
    // and grout.
    Band line{.kind = BandKind::SubDetail, .name = "CSDetail", .height = 5.5, .dataset = "CSDetail"};
    line.items = {
        Text({0, 0.5, 28, 5}, "[CSDetail.LocationDesc]", look::kQuiet),
        look::Paragraph({28, 0.5, 71, 5}, "[CSDetail.Description]"),
        Text({100, 0.5, 30, 5}, "[Stock.Size]"),
        Text({130, 0.5, 20, 5}, "[" + kPrice + "|Money]", look::Aligned(look::kBody, Align::Right)),
        Text({151, 0.5, 8, 5}, "[Stock.UnitDesc]", look::kQuiet),
        look::Paragraph({160, 0.5, 30, 5}, "[CSDetail.GroutDescription]"),
    };

    // Comes after the room's last line, and is dropped when the room has no notes.
    Band roomNotes{.kind = BandKind::SubDetailFooter, .name = "RoomNotes", .height = 11};
    roomNotes.items = {Text({0, 1, 30, 5}, "Notes", look::kCaption), look::Paragraph({30, 1, 160, 5}, "[CSLoc.Notes]")};
    roomNotes.printIf = "CSLoc.Notes != \"\"";
    Band gap{.kind = BandKind::DetailFooter, .name = "RoomGap", .height = 4};

    // Pinned to the foot of the page, so the signature stands at the bottom however few rooms
    // there are.
    Band summary{.kind = BandKind::Summary, .name = "Signing", .height = 78, .pinToFoot = true};
    summary.items = {look::Rule(0, 0, kWidth), look::Paragraph({0, 2, kWidth, 5}, kNotice),
                     Text({0, 20, kWidth, 5}, "PLEASE NOTE", look::kGroupHeading)};
    double top = 26;
    for (const char* condition : kConditions) {
        summary.items.push_back(Text({2, top, 4, 5}, "\u2022"));
        summary.items.push_back(Text({6, top, kWidth - 6, 5}, condition));
        top += 5;
    }
    // Six conditions bring top from 26 to 56, and this to 64: the signature rule falls at 70 and
    // its caption at 71 to 76, just inside the band's height of 78.
    top += 8;
    summary.items.push_back(look::Rule(0, top + 6, 110, Qt::black));
    summary.items.push_back(Text({0, top + 7, 110, 5}, "Client's Signature", look::kCaption));
    summary.items.push_back(look::Rule(125, top + 6, 65, Qt::black));
    summary.items.push_back(Text({125, top + 7, 65, 5}, "Date", look::kCaption));

    Band footer{.kind = BandKind::PageFooter, .name = "PageFooter", .height = 8};
    footer.items = {look::Rule(0, 2, kWidth),
                    Text({0, 3, kWidth, 5}, "[Today|dd mmm yyyy]          " + look::kPageOfPages, look::kQuiet)};

    Page page;
    page.bands = {title, header, notes, room, line, roomNotes, gap, summary, footer};
    return {.pages = {page}};
}

// Adds the rows under the names the design uses. They hang together as a chain: the header by its
// key, the rooms by number and kind, the lines by number, kind and room, and the item by the
// line's stock number. As the report moves down the chain, the rows below follow.
void FillColourSelection(DocumentReport& print) {
    Company& company = print.Books();
    CompanyTable& header = print.AddRows("ColSel", CSel, print.Document());
    // The header holds ids alone; each lookup field adds the text for one of them, so that the
    // design can print a name such as ColSel.Staff.
    AddLookupField(company, header, Derived::Company, CSel.DebCredId, Debtors.Company);
    AddLookupField(company, header, Derived::ClientCompany, CSel.ClientId, Clients.Company);
    AddLookupField(company, header, Derived::Staff, CSel.StaffId, Codes.Description);
    AddLookupField(company, header, Derived::Branch, CSel.BranchId, Branch.Name);
    AddLookupField(company, header, Derived::Supervisor, CSel.SupervisorId, Codes.Description);
    AddLookupField(company, header, Derived::SupervisorContact, CSel.SupervisorId, Codes.LamTopLabel);
    AddLookupField(company, header, Derived::Loyalty, CSel.LoyaltyId, Codes.Description);

    CompanyTable& rooms = print.AddLinkedRow("CSLoc", CSelLoc, header, {CSel.TranNo, CSel.TranType});
    AddLookupField(company, rooms, Derived::Text{"LocCodeDesc"}, CSelLoc.CSLocId, Codes.Description);
    CompanyTable& lines =
        print.AddLinkedRow("CSDetail", CSelLocDetail, rooms, {CSelLoc.TranNo, CSelLoc.TranType, CSelLoc.CSLocId});
    AddLookupField(company, lines, Derived::Text{"LocationDesc"}, CSelLocDetail.RoomLocationId, Codes.Description);
    AddLookupField(company, lines, Derived::ManufacturerShortCode, CSelLocDetail.ManCodeId, Codes.strCode);
    // Follows the current line, so the calculated fields below describe that line's item. They
    // keep a reference to the table, which the report must therefore keep for as long as it
    // prints.
    CompanyTable& item = print.AddLinkedRow("Stock", Stock, lines, {CSelLocDetail.StockId});
    item.AddCalculated(Derived::Product, [&item] { return QString::number(item.Get(Stock.StockId)); });
    item.AddCalculated(Derived::Size, [&item] { return ProductSize(item); });
    // Unit "M" is printed as square metres, and every other unit as pieces.
    item.AddCalculated(Derived::Text{"UnitDesc"},
                       [&item] { return QString(item.Get(Stock.Unit) == "M" ? "m\u00B2" : "pce"); });

    // Branch, customer and client are single rows found from the header's ids, and so do not
    // change while the report runs.
    const Records selection = company.Find(CSel, print.Document());
    print.AddRows("Branch", Branch, {selection.Get(CSel.BranchId)});
    print.AddRows("Customers", Debtors, {selection.Get(CSel.DebCredId)});
    print.AddRows("Clients", Clients, {selection.Get(CSel.ClientId)});
    print.Set("PrintPage2", company.Lookup(Debtors.IncludeTermsOnPrints, {selection.Get(CSel.DebCredId)}));
    // A starting value, so that the design has a price type to work with even when it is opened
    // without one being chosen; Positioned puts in the one asked for.
    print.Set("PriceType", static_cast<int>(PriceType::ClientInc));
}

// Gives the user a plain message with the number instead of an empty printout.
void RequireSelection(Company& company, const TranKey& selection) {
    if (!company.Exists(CSel, selection))
        throw UserError(QString("Colour selection %1 does not exist.").arg(selection.no));
}

// The common start of printing, previewing, mailing and saving. The price type is set after the
// report is made, so that it replaces the client price put in by FillColourSelection.
std::unique_ptr<DocumentReport> Positioned(Company& company, const TranKey& selection, PriceType prices) {
    RequireSelection(company, selection);
    auto print = std::make_unique<DocumentReport>(company, kColourSelectionPrint, selection);
    print->Set("PriceType", static_cast<int>(prices));
    return print;
}

// These words become part of the PDF's file name. The switch has no default, which lets a compiler
// warn when a price type is added without a word for it; the empty text after it covers a value
// outside the list.
QString PriceText(PriceType prices) {
    switch (prices) {
        case PriceType::ClientInc: return "ClientInc";
        case PriceType::BuilderEx: return "BuilderEx";
        case PriceType::BuilderInc: return "BuilderInc";
    }
    return {};
}

void Preview(Company& company, const TranKey& selection, PriceType prices) {
    const auto print = Positioned(company, selection, prices);
    report::PreviewWindow(print->Report(), PreviewOptionsFor(kReportName)).ShowModal();
}

// The design's own form: "Preview Criteria" and the price type to try it with.
class ColourSelPrintForm : public KovraWindow {
public:
    // Starts with the last live selection in the index, so the design can be tried at once without
    // typing a number.
    explicit ColourSelPrintForm(Office& office) : KovraWindow(office, "frColourSel", "Colour Selction Print") {
        eTranNo.SetWhole().SetValue(company_.Last(CSel.iTranType, {TranKind::ColourSelection}).Get(CSel.TranNo));
        Stack{Group{"Preview Criteria", Stack{Form{{"Colour Sel No", eTranNo}}, rgPrintType}},
              Buttons{bDesign, bPreview, CloseButton()}}
            .AttachTo(this);
        SetDefaultButton(bPreview);
    }

private:
    // The number is taken as that of a live selection; a deleted or finalised one cannot be
    // previewed from this form.
    TranKey Chosen() const { return {eTranNo.AsInteger(), TranKind::ColourSelection}; }
    // The order of the buttons carries the meaning: the first, at 0, gives 1 for the client, the
    // next 2 for the builder's ex price and the last 3 for the inc one. Reordering the captions
    // would print other prices than they say.
    PriceType ChosenPrices() const { return static_cast<PriceType>(rgPrintType.Index() + 1); }

    void Design() {
        DocumentReport print(company_, kColourSelectionPrint, Chosen());
        DesignReport(company_, print.Report(), ReportKind::Document);
    }

    NumberEdit eTranNo{"eTranNo", "0;-0"};
    RadioGroup rgPrintType{"rgPrintType", "Test Printing Of...",
                           Numbered({"Client Print", "Builders Print - Ex GST", "Builders Print - Inc GST"}), 1};
    Button bDesign{"bDesign", "&Design", [this] { Design(); }};
    Button bPreview{"bPreview", "Pre&view", [this] { Preview(company_, Chosen(), ChosenPrices()); }};
};

}  // namespace

// Ties the design, its filling and its settings together for DocumentReport. The PDF prefix is
// written out again in ColourSelPdfName, so a change has to be made in both.
const PrintKind kColourSelectionPrint{
    .reportName = kReportName,
    .design = ColourSelectionDesign,
    .fill = FillColourSelection,
    .copies = &System.CopiesColSel,
    .pdfPrefix = "vqColSel_",
    .mail = {"Colour Selection", "Colour Selection # "},
};

// The builder sees one side of the price pair, chosen by the same tax setting that decides which
// price columns the line grid allows.
PriceType BuilderPrices(Company& company) {
    return IncludeGST(company) ? PriceType::BuilderInc : PriceType::BuilderEx;
}

void PrintColourSel(Company& company, const TranKey& selection, int copies, PriceType prices) {
    const auto print = Positioned(company, selection, prices);
    // kCompanyCopies stands for the number in the settings and is replaced before the test below.
    // If the settings say 0, nothing is printed.
    if (copies == kCompanyCopies)
        copies = company.Setting(System.CopiesColSel);
    if (copies <= 0)
        return;
    // With the print dialog in use a single copy is passed on instead of the count; without it the
    // report goes out in the number worked out above.
    if (!ShowPrintDialog(company))
        PrintReport(print->Report(), copies, false);
    else
        PrintReport(print->Report(), 1, true);
}

void PreviewColourSel(Company& company, const TranKey& selection) {
    Preview(company, selection, PriceType::ClientInc);
}

// Prepares the report before the mail dialog, so a missing selection is refused before the user
// writes anything. The caller has already chosen the address; the customer is read here for the
// variables, even when the mail goes to the client.
bool EMailColourSel(Company& company, const TranKey& selection, const QString& address, PriceType prices) {
    const auto print = Positioned(company, selection, prices);
    const int debtorId = company.Lookup(CSel.DebCredId, selection);
    const Records customer = company.Find(Debtors, {debtorId});
    const EmailVariables variables{.tranNo = selection.no,
                                   .tranType = "Colour Selection",
                                   .accountId = debtorId,
                                   .company = customer.Get(Debtors.Company),
                                   .first = customer.Get(Debtors.First),
                                   .surname = customer.Get(Debtors.Surname),
                                   .branch = ColourSelectionBranchDetails(company, selection)};
    // The recipient's name is the customer's company for builder and client mail alike, since it
    // comes from the variables.
    EMailDetails message = NewMessage(company);
    message.ToName = variables.company;
    message.ToAddress = address;
    message.Subject = ReplaceEmailVariables(ReadEmailOptions(company).subject, variables);
    LoadBodyTemplates(company, message, "Default", variables);
    // The report is sent only once the dialog has been accepted; a cancelled dialog gives false
    // without sending.
    return SendMailDialog(company, message, "Colour Selection # " + QString::number(selection.no)) &&
           EmailReport(company, message, print->Report());
}

// Selection 1234 at client prices becomes vqColSel_1234_ClientInc.pdf. With the price type in the
// name, a builder's and a client's PDF of one selection do not overwrite each other, while saving
// the same kind again uses the same name.
QString ColourSelPdfName(const TranKey& selection, PriceType prices) {
    return "vqColSel_" + QString::number(selection.no) + '_' + PriceText(prices) + ".pdf";
}

void SaveColourSelAsPDF(Company& company, const TranKey& selection, PriceType prices) {
    // Looked at first, so that without a folder the user gets the hint and no report is prepared.
    const QString folder = Options::PdfFolder.Get();
    if (folder.isEmpty())
        return Information("Please set the PDF path in the Options screen.");
    const auto print = Positioned(company, selection, prices);
    const WaitCursor wait;
    report::Export(print->Report().Prepare(), report::ExportFormat::Pdf,
                   JoinPath(folder, ColourSelPdfName(selection, prices)));
}

bool PrintLocationGrid(Company& company, const QString& locCode) {
    // Codes of other types may share the same text, so the range is walked until a location turns
    // up, and the first one decides. Without any location the answer is no.
    for (const Records& code : company.Range(Codes.istrCode, {locCode})) {
        if (code.Get(Codes.CodeType) == CodeKind::Location)
            return code.Get(Codes.LPrintGrid);
    }
    return false;
}

// The form is made afresh for each call and is gone when it closes, so it starts from the latest
// selection every time.
void RegisterColourSelPrintForm(WindowRegistry& registry) {
    registry.AddCommand("frColourSel", [](Office& office) { ColourSelPrintForm(office).ShowModal(); });
}

}  // namespace kovra
