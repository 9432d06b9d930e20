// The form in which a kind of document is previewed and designed, and the print control.

#include "kovra/common/kovra_window.h"
#include "kovra/common/office.h"
#include "kovra/common/printing/document_report.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/common/window_keys.h"

namespace kovra {
namespace {

// One form class serves every listed kind; what it shows depends on the kind's `form`. Design and
// Preview both work on the document that Chosen returns.
class PrintForm : public KovraWindow {
public:
    PrintForm(Office& office, const PrintKind& kind)
        : KovraWindow(office, kind.form.name, kind.form.caption ? kind.form.caption : kind.reportName), kind_(kind) {
        Stack content;
        if (kind.form.numberLabel) {
            // Starts at the last document of the kind's first type, so Preview has something to
            // show at once. Kinds without a label never get this box on the form.
            eTranNo.SetWhole().SetValue(company_.Last(Tran.iTranType, {FirstType()}).Get(Tran.TranNo));
            content.Add(Group{"Preview Criteria", Form{{kind.form.numberLabel, eTranNo}}});
        }
        content.Add(Buttons{bDesign, bPreview, CloseButton()});
        content.AttachTo(this);
        SetDefaultButton(bPreview);
    }

private:
    // Needs at least one type in the kind's list: front() of an empty vector is undefined.
    const char* FirstType() const { return kind_.form.tranTypes.front(); }

    TranKey Chosen() {
        // The number is taken as typed, without checking that the document exists; a missing one
        // gives a report with empty datasets.
        if (kind_.form.numberLabel)
            return {eTranNo.AsInteger(), FirstType()};
        std::optional<TranKey> lowest;
        // Compares the first document of each type by number. If the first receipt is 40 and the
        // first final receipt is 12, the result is 12 with the type of the final receipt. On equal
        // numbers the type listed first stays.
        for (const char* type : kind_.form.tranTypes) {
            const Records first = company_.Find(Tran.iTranType, {type});
            if (first && (!lowest || first.Get(Tran.TranNo) < lowest->no))
                lowest = TranKeyOf(first);
        }
        // With no document of these types, number 0 gives a report without rows, so the design can
        // still be opened.
        return lowest.value_or(TranKey{0, FirstType()});
    }

    void Design() {
        // The designer needs a filled report to know the datasets and variables. It stays alive
        // here until DesignReport returns.
        DocumentReport print(company_, kind_, Chosen());
        DesignReport(company_, print.Report(), ReportKind::Document);
    }

    const PrintKind& kind_;
    NumberEdit eTranNo{"eTranNo", "0;-0"};
    Button bDesign{"bDesign", "&Design", [this] { Design(); }};
    Button bPreview{"bPreview", "Pre&view", [this] { PreviewDocument(company_, kind_, Chosen()); }};
};

// One line of the "Copies & Destination" page. The copies are a setting of the company; the
// printer is kept in the printer settings under `reportName`.
struct Destination {
    const char* label;
    const TableColumn<int>& copies;
    const char* reportName;
    const char* list;
};

// The report names must equal those of the print kinds, letter for letter, because printing looks
// the printer up by that name. A changed name on one side would leave the choice made here without
// effect.
constexpr Destination kDestinations[] = {
    {"Estimates", System.CopiesEst, "Estimate Print", "pcbEstimates"},
    {"Orders", System.CopiesOrd, "Order Print", "pcbOrders"},
    {"Invoices", System.CopiesInv, "Invoice Print", "pcbInvoices"},
    {"Picking Slips", System.CopiesPick, "Picking Slip Print", "pcbPickingSlip"},
    {"Installation Slips", System.CopiesInst, "Installation Slip Print", "pcbInstallationSlip"},
    {"Customer Credits", System.CopiesDCred, "Customer Credit Print", "pcbDebtorCredits"},
    {"Customer Receipts", System.CopiesDPay, "Customer Receipt Print", "pcbDebtorPayments"},
    {"Purchase Orders", System.CopiesPO, "Purchase Order Print", "pcbPurchaseOrders"},
    {"Purchase Docket", System.CopiesPODocket, "Goods Received Docket", "pcbPurchaseDocket"},
    {"Supplier Credits", System.CopiesCCred, "Supplier Credit Print", "pcbCreditorCredits"},
    {"Supplier Payments", System.CopiesCPay, "Supplier Payment Print", "pcbCreditorPayments"},
    {"Colour Selections", System.CopiesColSel, "Colour Selection Print", "pcbColSelect"},
};

// Edits two stores at once: the System and PrintControl rows through bound controls, and the
// printer settings file through plain ones. The file is just read while the window is built and
// written on acceptance.
class PrintControlWindow : public KovraWindow {
public:
    explicit PrintControlWindow(Office& office) : KovraWindow(office, "fPrintControl", "Print Control") {
        for (Dataset* row : {&tSys, &tPrint}) {
            // The bound controls need a row to work on, so an empty table gets one. It is marked
            // as modified although no field has been set yet.
            if (row->IsEmpty()) {
                row->Insert();
                row->SetModified(true);
            }
        }
        pcPages.Add("Copies && Destination", CopiesPage()).Add("Print What ?", WhatPage()).Add("RePrints", RePrints());
        Stack{pcPages, Buttons{OkButton(), CancelButton()}}.AttachTo(this);
        // Any stored value but 1 selects the first choice, which is how ShowPrintDialog reads it
        // too.
        rgPrintDialog.SetIndex(PrinterSettings().ReadInteger(kPrinterSection, kPrintDialogKey) == 1 ? 1 : 0);
        // The two rows are completed before the printer settings are written, so if either throws,
        // the file is left as it was.
        BeforeAccept += [this] {
            tSys.CheckBrowseMode();
            tPrint.CheckBrowseMode();
            WritePrintControl();
        };
    }

private:
    LayoutItem CopiesPage() {
        const QStringList names = GetPrinters();
        const Choices printers(names.begin(), names.end());
        Form rows{{"", "Copies", "Print To"}};
        for (const Destination& destination : kDestinations) {
            auto* copies = new NumberEdit('e' + destination.copies.Name(), tSys[destination.copies], "0");
            // 0 is a valid entry: it stops the print, except for kinds that ask at zero copies.
            copies->SetRange(0, 99).setFixedWidth(fontMetrics().averageCharWidth() * 9);
            auto* printer = new ComboBox(destination.list, printers);
            // Free text is allowed before the value is set, so that a saved printer not installed
            // on this machine can still be shown. It is read directly, since RememberedPrinter
            // would return an empty name for it, and accepting the window would then erase the
            // choice.
            printer->SetFreeText().SetValue(PrinterSettings().ReadString(kPrinterSection, destination.reportName));
            printer->SetWidth(32);
            rows.Add({destination.label, copies, printer});
            // True on the first pass alone, which gives the focus to the top copies box. The test
            // must stay ahead of the emplace_back below.
            if (printers_.empty())
                SetFirstFocus(*copies);
            printers_.emplace_back(destination.reportName, printer);
        }
        return Stack{rows, BoundCheck("Print Copies Affect Print Buttons", tSys[System.CopiesAffectPrintButtons]),
                     rgPrintDialog};
    }

    LayoutItem WhatPage() {
        const auto& on = PrintControl;
        return Stack{
            Ticks("On Convert Estimate, Print...", tPrint, {{"Picking Slip", on.EstPS}, {"Order", on.EstOR}}),
            Ticks("On Finalise Order, Print...", tPrint,
                  {{"Picking Slip", on.OrdPS}, {"Installation Slip", on.OrdIS}, {"Invoice", on.OrdINV}}),
            SideBySide{Ticks("On Finalise Credit, Print...", tPrint,
                             {{"Customers Credit", on.DCred}, {"Suppliers Credit", on.CCred}}),
                       Ticks("On Finalise Payment, Print...", tPrint,
                             {{"Customers Receipt", on.DPay}, {"Suppliers Payment", on.CPay}})},
            SideBySide{Ticks("On Finalise Adjustment, Print...", tPrint,
                             {{"Customers Adjustment", on.DAdj}, {"Suppliers Adjustment", on.CAdj}}),
                       Ticks("On Finalise Purchase, Print...", tPrint, {{"Purchase Order", on.PO}})},
            Stretch,
        };
    }

    // These are columns of System, not of PrintControl, and the same ones that the print kinds
    // name in `markReprints`.
    LayoutItem RePrints() {
        return Stack{Ticks("Support RePrint On The Following Prints...", tSys,
                           {{"Support RePrints On Picking Slips", System.RePrintPickSlip},
                            {"Support RePrints On Installation Dockets", System.RePrintInst},
                            {"Support RePrints On Orders", System.RePrintOrder},
                            {"Support RePrints On Invoices", System.RePrintInvoice},
                            {"Support RePrints On Customer Credits", System.RePrintDCredit}}),
                     Stretch};
    }

    using Tick = std::pair<const char*, const Column<bool>&>;
    // The list and its pairs live no longer than the call, and the pairs hold references to
    // columns. Each box is therefore bound within the loop and the list is not kept.
    static LayoutItem Ticks(const QString& title, Dataset& row, std::initializer_list<Tick> ticks) {
        Stack boxes;
        for (const auto& [caption, column] : ticks)
            boxes.Add(BoundCheck(caption, row[column]));
        return Group{title, boxes};
    }

    // An empty box is saved as well; RememberedPrinter takes the empty name as no choice, so
    // clearing the box forgets the printer.
    void WritePrintControl() {
        for (const auto& [reportName, list] : printers_)
            SavePrinterFR(reportName, list->Text());
        PrinterSettings().WriteInteger(kPrinterSection, kPrintDialogKey, rgPrintDialog.Index());
    }

    CompanyTable& tSys = Table(System);
    CompanyTable& tPrint = Table(PrintControl);
    Tabs pcPages{"pcPages"};
    RadioGroup rgPrintDialog{"rgPrintDialog", "Transaction Printing - Print Dialog Action",
                             Numbered({"Use Above Printer Choice", "Show Print Dialog"}), 2};
    // Filled by CopiesPage and read by WritePrintControl, so the page must be built before the
    // window can be accepted.
    std::vector<std::pair<QString, ComboBox*>> printers_;
};

}  // namespace

void RegisterPrintWindows(WindowRegistry& registry) {
    // The command has the name of the form, and the lambda keeps a pointer to the kind, which is a
    // constant that lasts as long as the program.
    for (const PrintKind* kind : PrintKindsWithForms())
        registry.AddCommand(kind->form.name, [kind](Office& office) { PrintForm(office, *kind).ShowModal(); });
    registry.AddChild<PrintControlWindow>("fPrintControl");
    // Prints directly, without a form, and returns a value whatever came of the printing.
    registry.Add(Windows::DeletedOrderPrint, [](Office& office, const TranKey& document) -> std::optional<Nothing> {
        PrintFromButton(office.Books(), Prints::DeletedOrder, document);
        return Nothing{};
    });
}

}  // namespace kovra
