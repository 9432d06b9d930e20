// The project print: the ticked sections of a project, part by part, for the client to check and sign.
// A report window whose list of sections and variation box choose what is printed; the project editor opens it by
// its key.

#include "kovra/common/mail/emailer.h"
#include "kovra/common/options.h"
#include "kovra/common/reports/report_window.h"
#include "kovra/projects/projects.h"
#include "kovra/projects/section_list.h"
#include "platform/core/paths.h"
#include "platform/report/builders/document_blocks.h"
#include "platform/report/output/export.h"

namespace kovra {
namespace {

using namespace platform::report;

// The width that the bands are laid out to. Items at the right edge subtract their own width from
// it, so a box 70 wide starts at 190 - 70 = 120.
constexpr double kWidth = 190;
// Keeps a subtotal behind its section's lines wherever rows are ordered by LineNo, provided that
// real line numbers stay below it. It still fits a 32-bit int.
constexpr int kSubTotalLineNo = 999999999;
const auto& Line = pmsProjectDetails;

// The work rows, under the names that designs use.
namespace Work {
// CopyRow matches fields by name, so a name here must equal the one in the source table for its
// value to be carried over.
constexpr Column<QString> ProjectID{"ProjectID"};
constexpr Column<int> PartNo{"PartNo"};
constexpr Column<int> SectionNo{"SectionNo"};
constexpr Column<int> LineNo{"LineNo"};
constexpr Column<QString> ItemID{"ItemID"};
constexpr Column<QString> Description{"Description"};
constexpr Column<double> LinePrice{"LinePrice", FieldType::Currency};
constexpr Column<double> LinePriceInc{"LinePriceInc", FieldType::Currency};
constexpr Column<double> LineTax{"LineTax"};
constexpr Column<double> Qty{"Qty"};
constexpr Column<QString> SummaryType{"SummaryType"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<int> VariationNo{"VariationNo"};
constexpr Column<int> InvoiceNo{"InvoiceNo"};
}  // namespace Work

// Notes must stay among these columns, because the notes band under a part tests it and prints it.
std::vector<AnyColumn> PartColumns() {
    return {Work::ProjectID, Work::PartNo, Work::Description, Column<QString>{"Notes"}, Column<QString>{"MainPart"}};
}

std::vector<AnyColumn> SectionColumns() {
    return {Work::ProjectID,
            Work::PartNo,
            Work::SectionNo,
            Column<QString>{"SectionName"},
            Work::Description,
            Column<QString>{"Notes"},
            Work::SummaryType,
            Column<QString>{"SummaryDescription"},
            Column<int>{"SummaryGroup"},
            Column<bool>{"Converted"},
            Column<int>{"SectionOrder"}};
}

// One layout serves copied lines, unpriced lines and subtotals, so a given row may leave many of
// these columns unset.
std::vector<AnyColumn> DetailColumns() {
    const auto money = [](const char* name) { return Column<double>{name, FieldType::Currency}; };
    const auto number = [](const char* name) { return Column<double>{name}; };
    return {Work::ProjectID,    Work::PartNo,      Work::SectionNo,          Work::LineNo,      Work::ItemID,
            Work::Description,  money("EstCost"),  money("ActCost"),         money("Price"),    money("PriceInc"),
            money("Gst"),       Work::Qty,         number("QtySupp"),        number("DefQty"),  number("DefQtySupp"),
            Work::InvoiceNo,    Work::LineTax,     Work::LinePrice,          Work::SummaryType, Work::Unit,
            number("Discount"), Work::VariationNo, Column<QString>{"Shade"}, Work::LinePriceInc};
}

// Copies the fields that both rows have; an item's id goes as text.
void CopyRow(const Dataset& from, MemoryDataset& to) {
    to.Append();
    // The loop runs over the target's fields: extra source fields are dropped, and target fields
    // that the source lacks stay unset.
    for (Field* field : to.Fields()) {
        if (const Field* source = from.FindField(field->Name()))
            field->SetValue(field->Name() == "ItemID" ? Value(source->AsString()) : source->AsValue());
    }
    to.Post();
}

// Totals of one section's lines, collected whatever the section's mode. The count is kept apart
// from the amounts so that lines adding up to zero can be told from no lines at all.
struct Sums {
    double linePrice = 0;
    double linePriceInc = 0;
    double lineTax = 0;
    double qty = 0;
    int lines = 0;
};

// A line of an expanded section: what it is, without its amounts.
void AddUnpricedLine(const Dataset& line, MemoryDataset& to) {
    to.AppendRecord({});
    to.Edit();
    // Quantity, tax and prices are left out on purpose of this list. The section's subtotal
    // carries them, and copying LinePrice here as well would count it twice in the part and
    // project totals.
    for (const AnyColumn& column : {AnyColumn(Work::ProjectID), AnyColumn(Work::PartNo), AnyColumn(Work::SectionNo),
                                    AnyColumn(Work::LineNo), AnyColumn(Work::Description), AnyColumn(Work::InvoiceNo),
                                    AnyColumn(Work::SummaryType), AnyColumn(Work::Unit), AnyColumn(Work::VariationNo)})
        to.FieldOf(column).SetValue(line.FieldByName(column.Name()).AsValue());
    // The work column holds text, because subtotal rows put words where other rows have an item's
    // id.
    to.Set(Work::ItemID, QString::number(line.Get(Line.ItemID)));
    to.Post();
}

void AddSubTotal(const Dataset& section, const QString& description, const Sums& sums, MemoryDataset& to) {
    // A section without lines, or with none left after the variation filter, gets no subtotal.
    // Lines that add up to zero still get one.
    if (sums.lines == 0)
        return;
    to.Append();
    to.Set(Work::ProjectID, section.Get(pmsProjectSections.ProjectID));
    to.Set(Work::PartNo, section.Get(pmsProjectSections.PartNo));
    to.Set(Work::SectionNo, section.Get(pmsProjectSections.SectionNo));
    to.Set(Work::LineNo, kSubTotalLineNo);
    to.Set(Work::ItemID, QString("Sub Total"));
    to.Set(Work::Description, description);
    to.Set(Work::Qty, sums.qty);
    to.Set(Work::LineTax, sums.lineTax);
    to.Set(Work::LinePrice, sums.linePrice);
    to.Set(Work::LinePriceInc, sums.linePriceInc);
    to.Post();
}

// What the user has chosen at the moment of building. A variation without a value means lines of
// all variations, while 0 is a real number to filter on.
struct PrintChoice {
    QString projectId;
    std::vector<SectionKey> sections;
    std::optional<int> variation;
};

// Fills the tables that the design names: project, branch and customer straight from the database,
// and parts, sections and details as work rows. The sums in the design add up Details.LinePrice,
// so each section must put its money there once, as priced lines or as one subtotal.
void ProjectRows(ReportData& data, const PrintChoice& choice) {
    Company& company = data.company;
    Dataset& project = data.Table("Project", pmsProjects.primary, {Equals("ProjectID", choice.projectId)});
    project.AddCalculated(Column<QString>{"Company"}, [&company, &project] {
        return company.Lookup(Debtors.Company, {project.Get(pmsProjects.DebtorId)});
    });
    // The pairs tie a field name used by the design to a column of the client's record. The lambda
    // copies the column pointer, since the loop variable is gone by the time the field is
    // calculated, while company and project are held by reference and must outlive it.
    for (const auto& [name, column] : std::initializer_list<std::pair<const char*, const TableColumn<QString>*>>{
             {"ClientName", &Clients.Company},
             {"ClientSurname", &Clients.Surname},
             {"ClientFirst", &Clients.First},
             {"ClientAddress1", &Clients.Address1},
             {"ClientAddress2", &Clients.Address2},
             {"ClientTown", &Clients.Town},
             {"ClientPCode", &Clients.PCode},
             {"ClientPhone", &Clients.Phone},
             {"ClientMobile", &Clients.Mobile}})
        project.AddCalculated(Column<QString>{name}, [&company, &project, column] {
            return company.Lookup(*column, {project.Get(pmsProjects.ClientId)});
        });

    // The project is also read directly here, because its branch and customer ids are needed as
    // filter values for the next two tables.
    const Records stored = company.Find(pmsProjects, {choice.projectId});
    const int branchId = stored.Get(pmsProjects.BranchId);
    // A project with branch 0, or with a branch that no longer exists, falls back to the row
    // marked as main, so the letterhead has a branch to draw on.
    data.Table("Branch", Branch.primary,
               {branchId != 0 && company.Exists(Branch, {branchId}) ? Equals("BranchId", branchId) : "Main = True"});
    data.Table("Customers", Debtors.primary, {Equals("DebtorId", stored.Get(pmsProjects.DebtorId))});

    MemoryDataset& parts = data.WorkRows("Parts", PartColumns());
    MemoryDataset& sections = data.WorkRows("Sections", SectionColumns());
    MemoryDataset& details = data.WorkRows("Details", DetailColumns());
    // The tables and their columns are declared before this exit, so a caller that wants no rows
    // still gets the layout.
    if (!data.WantsRows())
        return;

    // Parts are derived from the ticked sections, so a part with none ticked does not print. Ticks
    // on sections 1 and 2 of part 1 and section 1 of part 2 give two part rows and three section
    // rows.
    for (const SectionKey& key : choice.sections) {
        // Several ticked sections can share a part, and a second copy of the part's row would
        // print its heading and sections again.
        if (!parts.Locate("PartNo", {key.partNo})) {
            if (const Records part = company.Find(pmsProjectParts, {choice.projectId, key.partNo}))
                CopyRow(part, parts);
        }
        const Records section = company.Find(pmsProjectSections, {choice.projectId, key.partNo, key.sectionNo});
        // A section that can no longer be found is passed over, along with its lines.
        if (!section)
            continue;
        CopyRow(section, sections);
        // The mode decides what reaches Details. Take lines of 100 and 250: "N" copies both with
        // their prices, "E" lists both without amounts and adds a subtotal of 350, and "C" gives
        // just a row of 350. The project total gains 350 in each case. Any other mode adds no
        // detail rows.
        const QString mode = section.Get(pmsProjectSections.SummaryType);
        Sums sums;
        for (const Records& line : company.Range(Line, {choice.projectId, key.partNo, key.sectionNo})) {
            // The filter stands before the sums, so lines of other variations are missing from the
            // subtotals as well as from the printed rows.
            if (choice.variation && line.Get(Line.VariationNo) != *choice.variation)
                continue;
            ++sums.lines;
            sums.linePrice += line.Get(Line.LinePrice);
            sums.linePriceInc += line.Get(Line.LinePriceInc);
            sums.lineTax += line.Get(Line.LineTax);
            sums.qty += line.Get(Line.Qty);
            if (mode == "N")
                CopyRow(line, details);
            else if (mode == "E")
                AddUnpricedLine(line, details);
        }
        // Subtotals follow the loop because they need the finished sums. The expanded form names
        // the section in its text, while the condensed form uses the section's own summary
        // description.
        if (mode == "E")
            AddSubTotal(section, "Total for section : \"" + section.Get(pmsProjectSections.SectionName) + '"', sums,
                        details);
        else if (mode == "C")
            AddSubTotal(section, section.Get(pmsProjectSections.SummaryDescription), sums, details);
    }
    // Sections are tied to their part and details to their section, so the nested bands print just
    // the rows that belong to the row above. SectionNo is matched together with PartNo, as a
    // section's key needs both.
    sections.LinkTo(parts, "ProjectID;PartNo", "ProjectID;PartNo");
    details.LinkTo(sections, "ProjectID;PartNo;SectionNo", "ProjectID;PartNo;SectionNo");
}

// Design
// -----------------------------------------------------------------------------------------------------------------

const QString kLetterhead = "[Branch.Add1], [Branch.Add2]";
// Shared by the first page's title and the header of later pages. The bracketed names are read
// from the Branch row that ProjectRows selects.
const QString kPhones = "Phone : [Branch.Phone]     Fax : [Branch.Fax]";

// Heads the first page, with the parties and the address of the project. Later pages get the
// shorter PageHeader.
Band Title() {
    Band band{.kind = BandKind::Title, .name = "ReportTitle", .height = 52};
    band.items = {
        look::Text({0, 0, kWidth, 8}, "[Branch.Name]", look::Aligned(look::kTitle, Align::Centre)),
        look::Text({kWidth - 70, 9, 70, 5}, "Project ID : [Project.ProjectID]",
                   look::Aligned(look::kStrong, Align::Right)),
        look::Text({0, 9, 110, 5}, kLetterhead),
        look::Text({0, 14, 110, 5}, kPhones),
        look::Rule(0, 21, kWidth, look::kAccent, 0.5),
        look::Text({0, 24, 30, 5}, "Builder", look::kCaption),
        look::Text({30, 24, 70, 5}, "[Project.Company]", look::kStrong),
        look::Text({0, 30, 30, 5}, "Client", look::kCaption),
        look::Text({30, 30, 70, 5}, "[Project.ClientName]", look::kStrong),
        look::Text({105, 24, 35, 5}, "Project Address", look::kCaption),
        look::Text({140, 24, 50, 5}, "[Project.Address1]"),
        look::Text({140, 29, 50, 5}, "[Project.Address2]"),
        look::Text({140, 34, 50, 5}, "[Project.Town]   [Project.PostCode]"),
        look::Text({kWidth - 60, 42, 60, 5}, look::kPageOfPages, look::Aligned(look::kQuiet, Align::Right)),
        look::Rule(0, 49, kWidth),
    };
    return band;
}

// Left off the first page, where the title band already shows the branch and the project's id.
Band PageHeader() {
    Band band{.kind = BandKind::PageHeader, .name = "PageHeader", .height = 22, .pages = OnPages::NotFirst};
    band.items = {
        look::Text({0, 0, kWidth, 7}, "[Branch.Name]", look::Aligned(look::Sized(look::kTitle, 12), Align::Centre)),
        look::Text({0, 8, 110, 5}, kLetterhead),
        look::Text({0, 13, 110, 5}, kPhones),
        look::Text({kWidth - 70, 8, 70, 5}, "Project ID : [Project.ProjectID]",
                   look::Aligned(look::kStrong, Align::Right)),
        look::Text({kWidth - 70, 13, 70, 5}, look::kPageOfPages, look::Aligned(look::kQuiet, Align::Right)),
        look::Rule(0, 20, kWidth, look::kAccent, 0.5),
    };
    return band;
}

// The dataset's name is built into both the condition and the text: "Parts" gives [Parts.Notes],
// printed when Parts.Notes is not empty. An indent of 6 leaves a width of 184, so the right edge
// stays in line.
Band NotesBand(const QString& name, const QString& dataset, double indent) {
    Band band{.kind = BandKind::Child, .name = name, .height = 5};
    band.printIf = dataset + ".Notes != \"\"";
    band.items = {look::Paragraph({indent, 0, kWidth - indent, 5}, "[" + dataset + ".Notes]", look::kQuiet)};
    return band;
}

// A total line shared by the part footers and the project summary. The label ends at 148 and the
// amount starts at 150, so a long part description does not run into the figure.
Band Money(BandKind kind, const QString& name, const QString& label, const QString& amount) {
    Band band{.kind = kind, .name = name, .height = 7};
    Item total = look::Text({kWidth - 40, 1.5, 40, 5}, amount, look::Aligned(look::kStrong, Align::Right));
    total.format = "Money";
    // A total of zero leaves the amount blank, while the label still prints.
    total.hideZero = true;
    band.items = {look::Rule(kWidth - 100, 0.5, 100),
                  look::Text({0, 1.5, kWidth - 42, 5}, label, look::Aligned(look::kStrong, Align::Right)), total};
    return band;
}

Band Summary() {
    const QString notice =
        "Please ensure that the project selection contained on this form is correct before you sign it. "
        "[Branch.Name] shall not be responsible for any errors based upon the information contained on this form. It "
        "is your responsibility to advise your builder of any changes or alterations made to this form once it has "
        "been signed and sent to your builder. [Branch.Name] strongly advises that you do this in writing to avoid "
        "any confusion and errors. [Branch.Name] recommends that you check your selection with either the builder or "
        "installer before installation to avoid any mistakes.";
    // Uses the same sum as the part footers, but in the summary band, where it covers the details
    // of the whole print.
    Band band = Money(BandKind::Summary, "ReportSummary", "Project Total : ", "[Sum(Details.LinePrice)]");
    // Money makes a band 7 high. It has to grow here, since the notice, the note box and the
    // signature lines are placed below the total, down to 60 and beyond.
    band.height = 70;
    band.items.push_back(look::Paragraph({0, 12, kWidth, 18}, notice));
    band.items.push_back(look::Text({0, 34, 30, 5}, "PLEASE NOTE", look::kStrong));
    // The box starts at 32, right of its caption, and is 190 - 32 = 158 wide, so its frame ends at
    // the right margin.
    Item note{.kind = ItemKind::RichText, .name = "PleaseNote", .box = {32, 34, kWidth - 32, 14}};
    note.style.frame = kFullFrame;
    band.items.push_back(note);
    // The signature takes 0 to 110 and the date 125 to 190, which leaves a gap of 15 between the
    // two lines.
    AddSignatureLine(band, {0, 60}, 110, "Client's Signature");
    AddSignatureLine(band, {125, 60}, 65, "Date");
    return band;
}

Band PageFooter() {
    Band band{.kind = BandKind::PageFooter, .name = "PageFooter", .height = 6};
    band.items = {look::Text({0, 1, kWidth, 5},
                             "[FormatDateTime('dd mmm yyyy', Now)]          Page [Page#]  of  [TotalPages#]",
                             look::Aligned(look::kQuiet, Align::Centre))};
    band.items[0].text = "[Now|dd mmm yyyy]          Page [Page#]  of  [TotalPages#]";
    return band;
}

// Builds the layout alone, without data. The dataset names in the bands and in the bracketed
// expressions must match the names that ProjectRows gives its tables, and a column renamed there
// has to be renamed here too.
Design ProjectPrintDesign() {
    Band part{.kind = BandKind::Master, .name = "Parts", .height = 7, .dataset = "Parts", .keepTogether = true};
    part.items = {look::Text({0, 1, kWidth, 6}, "[Parts.Description]", look::kGroupHeading)};

    // Sections and lines are nested below the part as detail and subdetail, which relies on the
    // links made at the end of ProjectRows.
    Band section{.kind = BandKind::Detail, .name = "Sections", .height = 6, .dataset = "Sections"};
    section.items = {
        look::Text({6, 1, kWidth - 6, 5}, "[Sections.SectionName] - [Sections.Description]", look::kStrong)};

    Band line{.kind = BandKind::SubDetail, .name = "Details", .height = 5, .dataset = "Details"};
    Item qty = look::Text({138, 0, 20, 5}, "[Details.Qty]", look::Aligned(look::kBody, Align::Right));
    qty.format = "#,##0.00";
    // With zeros hidden, a line without a quantity shows an empty cell instead of 0.00.
    qty.hideZero = true;
    Item amount = look::Text({160, 0, 30, 5}, "[Details.LinePrice]", look::Aligned(look::kBody, Align::Right));
    amount.format = "Money";
    amount.hideZero = true;
    line.items = {look::Text({12, 0, 24, 5}, "[Details.ItemID]"),
                  look::Paragraph({38, 0, 98, 5}, "[Details.Description]"), qty, amount};

    // A group of its own for each part, so that each has its footer.
    const Band partGroup{.kind = BandKind::GroupHeader, .name = "PartGroup", .height = 0, .groupBy = "Parts.PartNo"};
    // Closes the zero-height group that starts with each part number, so the sum covers the
    // sections of one part.
    const Band partFooter =
        Money(BandKind::GroupFooter, "PartFooter", "[Parts.Description] Total : ", "[Sum(Details.LinePrice)]");

    Page page;
    // The order matters for the notes: each notes band is a child and stands directly after the
    // band it belongs to.
    page.bands = {Title(),
                  PageHeader(),
                  partGroup,
                  part,
                  NotesBand("PartNotes", "Parts", 0),
                  section,
                  NotesBand("SectionNotes", "Sections", 6),
                  line,
                  partFooter,
                  Summary(),
                  PageFooter()};
    return Design{.pages = {page}};
}

// Window -------------------------------------------------------------------------------------------------------------

// Made before the report window, whose filters place them.
struct PrintControls {
    explicit PrintControls(const QString& id) : projectId(id) {}

    QString projectId;
    // Created here so that it exists when Controls hands it over for layout.
    SectionList* lbSections = new SectionList("lbSections");
    // This box and the three labels stay null until Controls creates them.
    ComboBox* eVariance = nullptr;
    QLabel* lProjectID = nullptr;
    QLabel* lDescription = nullptr;
    QLabel* lCustomer = nullptr;
    // Laid out by the frame among its own buttons; they act once the window is whole.
    std::function<void()> email, pdf;
    // The handlers call the functions above at the moment of the click. They are empty until the
    // window's constructor assigns them, and calling an empty std::function throws.
    Button* bEmail = new Button("bEmail", "Email", [this] { email(); });
    Button* bPdf = new Button("bPdf", "PDF", [this] { pdf(); });
};

// The first entry is blank with a null value and stands for all variations. The others show number
// and description, such as "3  Extra door", but carry just the number, which is what Choice reads
// back.
Choices VariationChoices(Company& company, const QString& projectId) {
    Choices choices{Choice("", Value())};
    for (const Records& variation : company.Range(pmsProjectVariations, {projectId}))
        choices.emplace_back(QString("%1  %2")
                                 .arg(variation.Get(pmsProjectVariations.VariationNo))
                                 .arg(variation.Get(pmsProjectVariations.Description)),
                             variation.Get(pmsProjectVariations.VariationNo));
    return choices;
}

// The order of the bases matters: PrintControls is constructed first, so its buttons and section
// list exist when Definition passes them to ReportWindow. With the bases swapped, Definition would
// read pointers that are not yet set.
class ProjectPrintWindow : private PrintControls, public ReportWindow {
public:
    ProjectPrintWindow(Office& office, const QString& projectId)
        : PrintControls(projectId), ReportWindow(office, Definition(*this)) {
        // From here on the code uses the labels and the variation box, so Controls must have run
        // by now, during the construction of ReportWindow.
        const Records project = company_.Find(pmsProjects, {projectId});
        lProjectID->setText(projectId);
        lDescription->setText(project.Get(pmsProjects.Description));
        lCustomer->setText(QString::number(project.Get(pmsProjects.DebtorId)));
        eVariance->SetChoices(VariationChoices(company_, projectId));
        // The sections are read when the window is about to show, and the test accepts each of
        // them. The member is named through this, because the constructor's parameter of the same
        // name hides it and is not captured.
        BeforeShow += [this] { lbSections->Fill(company_, this->projectId, [](const Records&) { return true; }); };
        email = [this] { Email(); };
        pdf = [this] { SaveAsPdf(); };
        SetPreferredSize(560, 520);
    }

private:
    // Static, because it runs before the window is fully constructed. It reads just the two
    // buttons at once, and its lambdas keep the reference for later calls.
    static ReportDefinition Definition(ProjectPrintWindow& window) {
        return {
            .window = Windows::ProjectPrint.name,
            .caption = "Project Print",
            .filters = {[&window](FilterPanel& panel) { return window.Controls(panel); }},
            .functionKeys = false,
            .rows = [&window](ReportData& data) { ProjectRows(data, window.Choice()); },
            .design = ProjectPrintDesign,
            .accelerators = false,
            .outputs = {window.bEmail, window.bPdf},
        };
    }

    // Uses the same rows and choices as the window's own output, so a mailed or saved print
    // matches what the window would print now. The caller owns the result.
    std::unique_ptr<ReportData> BuildPrint() {
        return Build([this](ReportData& data) { ProjectRows(data, Choice()); });
    }

    // Serves as mail subject, dialog title and file name: id P100 gives "Project Print P100".
    // Inside the class it hides the free function Title, which ProjectPrintDesign calls for the
    // title band.
    QString Title() const { return "Project Print " + projectId; }

    // Mails the print to the project's customer, as the other prints are mailed.
    void Email() {
        const int debtorId = company_.Lookup(pmsProjects.DebtorId, {projectId});
        const Records customer = company_.Find(Debtors, {debtorId});
        // Checked before the print is built, so a missing address costs no work. An address of
        // blanks counts as missing.
        if (customer.Get(Debtors.EMail).trimmed().isEmpty())
            return Information("The customer in this project does not have an email address entered.");
        // The variable is not read again, but it owns the rows behind report_. Without it the data
        // would be destroyed at once, before EmailReport runs.
        const auto data = BuildPrint();
        const EmailVariables variables{.accountId = debtorId,
                                       .company = customer.Get(Debtors.Company),
                                       .first = customer.Get(Debtors.First),
                                       .surname = customer.Get(Debtors.Surname),
                                       .branch = CustomerBranchDetails(company_, debtorId)};
        EMailDetails message = NewMessage(company_);
        message.ToName = variables.company;
        message.ToAddress = customer.Get(Debtors.EMail);
        message.Subject = Title();
        message.details = Title();
        // Comes after the recipient and subject are set, and fills the body from the customer's
        // details gathered above.
        LoadBodyTemplates(company_, message, "Default", variables);
        // The user can still back out in the dialog, and the report goes out only if it returns
        // true.
        if (SendMailDialog(company_, message, Title()))
            EmailReport(company_, message, report_, Title());
    }

    // Into the folder of the user's PDF files, as the documents' own PDFs go.
    void SaveAsPdf() {
        const QString folder = Options::PdfFolder.Get();
        // Without a folder there is nowhere to write, so this ends before any rows are built.
        if (folder.isEmpty())
            return Information("Please set the PDF path in the Options screen.");
        // Held until the export is done, for the same reason as in Email.
        const auto data = BuildPrint();
        const WaitCursor wait;
        // The project's id is free text and may hold characters that a file name cannot. Just the
        // name is cleaned, before it is joined, so the folder's own separators stay as they are. A
        // project gets the same file name each time.
        report::Export(report_.Prepare(), report::ExportFormat::Pdf, JoinPath(folder, SafeFileName(Title() + ".pdf")));
    }

    // Called back through the definition's filters. It creates the controls that the constructor
    // fills afterwards and returns them in the order in which they are laid out.
    FormLines Controls(FilterPanel& panel) {
        eVariance = panel.Make<ComboBox>("eVariance");
        lProjectID = new QLabel;
        lDescription = new QLabel;
        lCustomer = new QLabel;
        auto* tickAll = new Button("bTickAll", "Tick All", [this] { lbSections->TickAll(true); });
        auto* untickAll = new Button("bUntickAll", "Untick All", [this] { lbSections->TickAll(false); });
        return {{"Project ID", lProjectID}, {"Description", lDescription}, {"Customer", lCustomer},
                {"Variation", eVariance},   {"Sections", lbSections},      {"", Across{tickAll, untickAll, Stretch}}};
    }

    // Reads the controls afresh on each call, so ticks and variation count as they stand when the
    // rows are built.
    PrintChoice Choice() const {
        std::optional<int> variation;
        // An empty box leaves the variation without a value, which ProjectRows takes as no filter.
        // Reading the number regardless could not tell that apart from variation 0.
        if (!eVariance->IsEmpty())
            variation = eVariance->AsInteger();
        return {projectId, lbSections->Ticked(), variation};
    }
};

}  // namespace

// Uses the same window constant that Definition takes its name from, so that both stay in step.
void RegisterProjectPrint(WindowRegistry& registry) {
    registry.Add<ProjectPrintWindow>(Windows::ProjectPrint);
}

}  // namespace kovra
