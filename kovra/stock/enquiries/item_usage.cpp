// Item usage: the lines of documents, or of colour selections, on which an item or a customer appears, filtered by
// customer or document, manufacturer and product, and dates, with its print. One window serves both kinds through a
// UsageKind; the document windows, the stock enquiry and Stock Information open it.
// Not on the enquiry frame: its query's tables and order follow its filters, and the filters steer one another.

#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/guards.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

// The item's packing and measures, among the hidden columns of both kinds.
const HiddenColumns kPackingHidden{
    {"QtyInBox", "Qty In Box"},  {"BoxWeight", "Box Weight"},     {"BoxesPerPallet", "Boxes Per Pallet"},
    {"StockUnit", "Stock Unit"}, {"MeasureUnit", "Measure Unit"}, {"Measure1", "Measure 1"},
    {"Measure2", "Measure 2"}};

// What the usage enquiries of documents and of colour selections differ in.
struct UsageKind {
    const char* window;
    QString caption;
    QString reportName;
    QString reportTitle;
    struct Include {
        QString caption;
        QStringList kinds;
    };
    // In the order of the Include buttons: the chosen index picks an entry here. The last one must
    // be the finished kind, as Reopen selects it when it is given an end date.
    std::vector<Include> include;
    QString searchType;  // of the document search, by the Include choice; empty for the colour selection search
    // Index 1 of viewBy sorts by customer, and index 1 of dateBy filters on FinalisedDate; Refresh
    // tests those positions, so the captions of another kind must keep this order.
    Choices viewBy;
    Choices dateBy;
    const char* customerBox;
    QString numberLabel;
    // May be true only where select returns DefQty, DefQtySupp and Unit of TranDetail, since
    // ShowTotals reads them from each row.
    bool totals;
    // The tables: the header, the line, and, for colour selections, the room between them.
    QString header;
    QString line;
    QString normalFrom;     // for all items of the filters
    QString byProductFrom;  // for one item, or the text lines
    QString select;
    // Keyed by TranType; a kind that is missing here shows as its bare code.
    std::map<QString, QString> typeTexts;
    HiddenColumns shown;  // the same pairs, of the columns shown
    HiddenColumns hidden;
    // The columns of the printed report, which are fixed and do not follow the columns chosen in
    // the grid.
    std::vector<report::TableColumn> printed;
};

// Ends in a comma and a space, because the kind's own columns follow it; kItemColumns closes the
// list and so ends without one. Both must be defined above the two kinds, whose texts are joined
// from them at start-up, in the order of definition.
const QString kDebtorColumns =
    "Debtors.DebtorId, Debtors.Company, Debtors.Surname, Debtors.First, Debtors.Address1, Debtors.Address2, "
    "Debtors.Town, Debtors.PCode, Debtors.PostAdd1, Debtors.PostAdd2, Debtors.PostTown, Debtors.PostPCode, "
    "Debtors.Phone, Debtors.Fax, ";
const QString kItemColumns =
    "Stock.StockCodeId, Stock.QtyInBox, Stock.BoxWeight, Stock.BoxesPerPallet, Stock.Unit AS StockUnit, "
    "Stock.MeasureUnit, Stock.Measure1, Stock.Measure2, Stock.Measure3, Stock.SuppPartNo, Stock.Hide, "
    "CustGroup.Description AS CustomerGroup, StkGroup.Description AS StockGroup, Staff.Description AS Staff, "
    "Branch.Name AS BranchName";

// Codes is joined three times under different names, as the customer's group, the item's group and
// the staff member are each a code of their own. Outer joins keep a line whose code or branch is
// missing. kItemColumns reads these names, so a change of one needs the other. With CSel the text
// ends in "Branch.BranchId = CSel.BranchId".
QString CodeJoins(const QString& header) {
    return " LEFT OUTER JOIN Codes CustGroup ON CustGroup.CodeId = Debtors.DebtorCodeId"
           " LEFT OUTER JOIN Codes StkGroup ON StkGroup.CodeId = Stock.StockCodeId"
           " LEFT OUTER JOIN Codes Staff ON Staff.CodeId = " +
           header + ".StaffId LEFT OUTER JOIN Branch ON Branch.BranchId = " + header + ".BranchId";
}

const HiddenColumns kCustomerHidden{{"DebtorId", "Cust Id"},
                                    {"Surname", "Surname"},
                                    {"First", "First"},
                                    {"Address1", "Address 1"},
                                    {"Address2", "Address 2"},
                                    {"Town", "Town"},
                                    {"PCode", "Post Code"},
                                    {"PostAdd1", "Post Address 1"},
                                    {"PostAdd2", "Post Address 2"},
                                    {"PostTown", "Post Town"},
                                    {"PostPCode", "Post PCode"},
                                    {"Phone", "Phone"},
                                    {"Fax", "Fax"}};

// The two FROM texts differ in more than their first table: normalFrom has an inner join to Stock
// and drops lines without a stock item, while byProductFrom has an outer one, so the text lines,
// which Refresh finds by StockId -99, come through even with no such item. The report prints
// TranType and Unit as stored, so it has the bare codes where the grid has words.
const UsageKind kDocumentUsage{
    .window = Windows::ItemUsage.name,
    .caption = "Item Usage",
    .reportName = "Item Usage Report",
    .reportTitle = "Item Usage Screen Print",
    .include = {{"All", {TranKind::Estimate, TranKind::Order, TranKind::Invoice}},
                {"Estimate", {TranKind::Estimate}},
                {"Order", {TranKind::Order}},
                {"Invoice", {TranKind::Invoice}}},
    .searchType = "EOI",
    .viewBy = {"Order", "Customer"},
    .dateBy = {"Order Date", "Invoice Date"},
    .customerBox = "eCustomer",
    .numberLabel = "Order No",
    .totals = true,
    .header = "Tran",
    .line = "TranDetail",
    .normalFrom =
        " FROM Debtors INNER JOIN Tran ON Debtors.DebtorId = Tran.DebCredId"
        " INNER JOIN TranDetail ON TranDetail.TranNo = Tran.TranNo AND TranDetail.TranType = Tran.TranType"
        " INNER JOIN Stock ON TranDetail.StockId = Stock.StockId"
        " LEFT OUTER JOIN Codes WHLoc ON WHLoc.CodeId = TranDetail.LocCodeId" +
        CodeJoins("Tran"),
    .byProductFrom =
        " FROM TranDetail INNER JOIN Tran ON Tran.TranNo = TranDetail.TranNo AND Tran.TranType = "
        "TranDetail.TranType INNER JOIN Debtors ON Tran.DebCredId = Debtors.DebtorId"
        " LEFT OUTER JOIN Stock ON TranDetail.StockId = Stock.StockId"
        " LEFT OUTER JOIN Codes WHLoc ON WHLoc.CodeId = TranDetail.LocCodeId" +
        CodeJoins("Tran"),
    .select = "SELECT " + kDebtorColumns +
              "Debtors.DebtorType, Debtors.DebtorCodeId, Debtors.ABN AS Abn, Tran.TranNo, Tran.DebCredId, "
              "Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.RequiredDate, Tran.DeliveryAddress, Tran.OrderNo, "
              "Tran.BranchId, Tran.FinalisedDate, Tran.TranType, Tran.JobNo, Tran.ExtraInfo, Tran.FullyPaid, "
              "Tran.Sample, TranDetail.StockId, TranDetail.ManCodeId, TranDetail.StockId AS Product, "
              "TranDetail.Shade, TranDetail.Description, TranDetail.LocCodeId, TranDetail.Unit, TranDetail.Qty, "
              "TranDetail.QtySupp, TranDetail.DefQty, TranDetail.DefQtySupp, TranDetail.Price, TranDetail.LinePrice, "
              "TranDetail.LineTax, WHLoc.Description AS WHLocation, " +
              kItemColumns,
    .typeTexts = {{TranKind::Estimate, "Estimate"}, {TranKind::Order, "Order"}, {TranKind::Invoice, "Invoice"}},
    .shown = {{"TranNo", "Tran No"},
              {"Company", "Customer"},
              {"TranDate", "Ordered"},
              {"FinalisedDate", "Invoiced"},
              {"TypeText", "Type"},
              {"Product", "Product"},
              {"Description", "Description"},
              {"Qty", "Qty"},
              {"UnitText", "Unit"},
              {"Price", "Price"}},
    .hidden = Joined({{{"DebtorType", "Cust Type"},
                       {"CustomerGroup", "Customer Group"},
                       {"Abn", "Abn"},
                       {"ClientId", "Client Id"},
                       {"Staff", "Staff"},
                       {"RequiredDate", "Required"},
                       {"DeliveryAddress", "Delivery Address"},
                       {"OrderNo", "Order No"},
                       {"BranchName", "Branch"},
                       {"JobNo", "Job No"},
                       {"ExtraInfo", "Extra Info"},
                       {"FullyPaid", "Fully Paid"},
                       {"Sample", "Sample"},
                       {"Shade", "Shade"},
                       {"WHLocation", "Location"},
                       {"QtySupp", "Qty Supp"},
                       {"LinePrice", "Line Price"},
                       {"LineTax", "LineTax"},
                       {"StockGroup", "Stock Group"}},
                      kPackingHidden,
                      {{"Measure3", "Measure3"}, {"SuppPartNo", "Supp Part No"}, {"Hide", "Hide"}}}),
    .printed = {report::NumberColumn("Tran No", "TranNo"), report::TextColumn("Company", "Company"),
                report::DateColumn("Ordered", "TranDate"), report::DateColumn("Invoiced", "FinalisedDate"),
                report::TextColumn("Type", "TranType", 12), report::NumberColumn("Product", "Product"),
                report::TextColumn("Description", "Description"), report::TextColumn("Unit", "Unit", 10),
                report::QuantityColumn("Quantity", "Qty").Formatted("#,##0.00"), report::MoneyColumn("Price", "Price")},
};

// Between header and line stands CSelLoc, and a line is matched on number, kind and CSLocId;
// without the last, each line would repeat for every CSelLoc row of its selection. Stock has an
// outer join in both FROM texts, so lines without a stock item show here even when no product is
// chosen. The select has no quantities, hence totals is false, and there is no searchType, which
// turns the document search button off.
const UsageKind kColourSelectionUsage{
    .window = Windows::ColourSelectionItemUsage.name,
    .caption = "Colour Selection Item Usage",
    .reportName = "Colour Selection Item Usage Report",
    .reportTitle = "Colour Selection Item Usage Screen Print",
    .include = {{"All", {TranKind::ColourSelection, TranKind::FinalColourSelection}},
                {"Open", {TranKind::ColourSelection}},
                {"Converted", {TranKind::FinalColourSelection}}},
    .viewBy = {"Selection", "Customer"},
    .dateBy = {"Selection Date", "Converted Date"},
    .customerBox = "eDebtorId",
    .numberLabel = "Selection",
    .totals = false,
    .header = "CSel",
    .line = "CSelLocDetail",
    .normalFrom =
        " FROM Debtors INNER JOIN CSel ON Debtors.DebtorId = CSel.DebCredId"
        " INNER JOIN CSelLoc ON CSelLoc.TranNo = CSel.TranNo AND CSelLoc.TranType = CSel.TranType"
        " INNER JOIN CSelLocDetail ON CSelLocDetail.TranNo = CSelLoc.TranNo AND CSelLocDetail.TranType = "
        "CSelLoc.TranType AND CSelLocDetail.CSLocId = CSelLoc.CSLocId"
        " LEFT OUTER JOIN Stock ON CSelLocDetail.StockId = Stock.StockId" +
        CodeJoins("CSel"),
    .byProductFrom =
        " FROM CSelLocDetail INNER JOIN CSelLoc ON CSelLoc.TranNo = CSelLocDetail.TranNo AND "
        "CSelLoc.TranType = CSelLocDetail.TranType AND CSelLoc.CSLocId = CSelLocDetail.CSLocId"
        " INNER JOIN CSel ON CSel.TranNo = CSelLoc.TranNo AND CSel.TranType = CSelLoc.TranType"
        " INNER JOIN Debtors ON CSel.DebCredId = Debtors.DebtorId"
        " LEFT OUTER JOIN Stock ON CSelLocDetail.StockId = Stock.StockId" +
        CodeJoins("CSel"),
    .select = "SELECT " + kDebtorColumns +
              "Debtors.Mobile, Debtors.DebtorType, Debtors.DebtorCodeId, Debtors.ABN AS Abn, Debtors.EMail, "
              "CSel.TranNo, CSel.TranType, CSel.DebCredId, CSel.TranDate, CSel.RequiredDate, CSel.StaffId, "
              "CSel.BranchId, CSel.FinalisedDate, CSel.ClientId, CSel.Reference, CSelLocDetail.CSLocId, "
              "CSelLocDetail.RoomLocationId, CSelLocDetail.StockId, CSelLocDetail.ManCodeId, "
              "CSelLocDetail.StockId AS Product, CSelLocDetail.Description, CSelLocDetail.BuildersPriceEx, "
              "CSelLocDetail.BuildersPriceInc, CSelLocDetail.ClientPriceEx, CSelLocDetail.ClientPriceInc, "
              "CSelLocDetail.GroutStockId, CSelLocDetail.GroutManCodeId, CSelLocDetail.GroutDescription, " +
              kItemColumns,
    .typeTexts = {{TranKind::ColourSelection, "Open"}, {TranKind::FinalColourSelection, "Finalised"}},
    .shown = {{"TranNo", "Tran No"},
              {"Company", "Customer"},
              {"TranDate", "Ordered"},
              {"FinalisedDate", "Invoiced"},
              {"TypeText", "Type"},
              {"Product", "Product"},
              {"Description", "Description"}},
    .hidden = Joined({{{"Mobile", "Mobile"},
                       {"EMail", "EMail"},
                       {"DebtorType", "Cust Type"},
                       {"Abn", "Abn"},
                       {"ClientId", "Client Id"},
                       {"Staff", "Staff"},
                       {"RequiredDate", "Required"}},
                      kPackingHidden,
                      {{"SuppPartNo", "Supp Part No"},
                       {"Hide", "Hide"},
                       {"Reference", "Reference"},
                       {"BuildersPriceEx", "BuildersPriceEx"},
                       {"BuildersPriceInc", "BuildersPriceInc"},
                       {"ClientPriceEx", "ClientPriceEx"},
                       {"ClientPriceInc", "ClientPriceInc"},
                       {"GroutDescription", "GroutDescription"}}}),
    .printed = {report::NumberColumn("Selection #", "TranNo"), report::TextColumn("Company", "Company"),
                report::DateColumn("Ordered", "TranDate"), report::DateColumn("Invoiced", "FinalisedDate"),
                report::TextColumn("Type", "TranType", 12), report::NumberColumn("Product", "Product"),
                report::TextColumn("Description", "Description"), report::TextColumn("Unit", "MeasureUnit", 16),
                report::TextColumn("Grout Description", "GroutDescription")},
};

// The dataset name has to equal the one under which the constructor adds qUsage to print_, as that
// is how the design refers to its rows.
report::Design UsageDesign(const UsageKind& kind) {
    return report::ListDesign(
        {.title = kind.reportTitle, .dataset = "Usage", .landscape = true, .columns = kind.printed});
}

// Makes the captions of the Include buttons, one for each entry and in the same order, so that the
// chosen index can be used on the include list directly.
Choices HiddenColumns(const std::vector<UsageKind::Include>& include) {
    Choices choices;
    for (const UsageKind::Include& choice : include)
        choices.emplace_back(choice.caption);
    return choices;
}

// Where an item, or a customer, has been used: the lines of documents, or of colour selections.
class ItemUsage : public KovraWindow {
public:
    // Reopen comes last because it may read the data at once: the columns, the filter handlers and
    // the layout have to be in place by then.
    ItemUsage(Office& office, const UsageKind& kind, const ItemUsageArgs& args)
        : KovraWindow(office, kind.window, kind.caption), kind_(kind) {
        qUsage.OnQueryProgress += [this](int percent, bool&) { pb.SetPercent(percent); };
        AddColumns();
        ConnectFilters();
        OnKey(Qt::Key_F5, [this] { Refresh(); });
        print_.AddDataset("Usage", qUsage);
        SetPreferredSize(1200, 600);
        LayOut();
        SetFirstFocus(bRefresh);
        Reopen(args);
    }

    void Reopen(const ItemUsageArgs& args) {
        // Stock id 0 means that no item was given: a new window then stays empty, with its filters
        // free, until the user refreshes.
        if (args.stockId == 0)
            return;
        // With an end date the question is what was finished up to then, so the second date choice
        // and the last Include entry are set: index 3, Invoice, for documents, and index 2,
        // Converted, for colour selections. Without one the main and product groups are locked,
        // which leaves Include, View By and the dates to be changed.
        if (args.to) {
            rgDateFilterBy.SetIndex(1);
            rgInclude.SetIndex(std::ssize(kind_.include) - 1);
            eTo.SetValue(*args.to);
        } else {
            gbMain.setEnabled(false);
            gbProduct.setEnabled(false);
        }
        if (args.from)
            eFrom.SetValue(*args.from);
        if (args.accountId != 0)
            eCustomer.SetValue(args.accountId);
        // Refresh lets a ticked cbText win over the product, so the tick is taken away before the
        // item is set.
        eManCode.Clear();
        cbText.SetChecked(false);
        eProduct.SetValue(args.stockId);
        Refresh();
    }

private:
    void AddColumns() {
        const auto type = [this] {
            const QString code = qUsage.Get(Tran.TranType);
            const auto text = kind_.typeTexts.find(code);
            return text == kind_.typeTexts.end() ? code : text->second;
        };
        // TypeText and UnitText are computed from the current row; every other name is bound to a
        // field of the query and must match a name in the kind's select.
        for (const auto& [field, caption] : kind_.shown) {
            GridColumn* column = nullptr;
            if (QString(field) == "TypeText") {
                column = &gUsage.AddComputed("TypeText", caption, FieldType::String, type).SetWidth(10);
            } else if (QString(field) == "UnitText") {
                // P shows as p and M as m²; any other unit shows as it is stored.
                column = &gUsage.AddComputed("UnitText", caption, FieldType::String, [this] {
                    const QString unit = qUsage.Get(TranDetail.Unit);
                    return unit == "P" ? QString("p") : unit == "M" ? QString("m²") : unit;
                });
            } else {
                column = &gUsage.Add(QString(field), QString(caption));
            }
            if (QString(field) == "Qty")
                column->SetFormat(",0.00;-,0.00");
            if (QString(field) == "Price")
                column->SetFormat("$,0.00;-$,0.00");
            if (QString(field) == "Description" || QString(field) == "Company")
                column->SetWidth(30).SetGrows();
        }
        gUsage.FindColumn("TranNo")->SetSummary(Summary::Count, "Count: #,##0").SetWidth(12);
        // Hidden columns are added after the shown ones and are there from the start, so that the
        // Customise Columns menu can offer them.
        for (const auto* hidden : {&kCustomerHidden, &kind_.hidden}) {
            for (const auto& [field, caption] : *hidden)
                gUsage.Add(QString(field), QString(caption)).Hide();
        }
        gUsage.Activated += [this] { OpenFocused(); };
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gUsage.ChooseColumns(); });
        pmGrid.PopUpOn(gUsage);
    }

    void ConnectFilters() {
        // Manufacturer, product and text items exclude one another, and each handler empties and
        // locks what its own choice rules out. A filled manufacturer clears the product and
        // disables it; emptied again, it gives the product back unless cbText is ticked.
        eManCode.Exit += [this] {
            if (!eManCode.IsEmpty())
                eProduct.Clear();
            eProduct.setEnabled(eManCode.IsEmpty() && !cbText.Checked());
        };
        eProduct.Exit += [this] {
            if (!eProduct.IsEmpty())
                eManCode.Clear();
            eManCode.setEnabled(eProduct.IsEmpty() && !cbText.Checked());
        };
        // Ticking empties both boxes before locking them, so on unticking both can be enabled
        // without asking whether one still holds a value.
        cbText.Changed += [this] {
            if (cbText.Checked()) {
                eManCode.Clear();
                eProduct.Clear();
            }
            eManCode.setEnabled(!cbText.Checked());
            eProduct.setEnabled(!cbText.Checked());
        };
        eProduct.SetSearch([this]() -> std::optional<Value> {
            if (const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.manCodeId = 0}))
                return found->stockId;
            return std::nullopt;
        });
        // Clicking the button leaves the focus where it was, as Qt gives none to a NoFocus widget.
        // It is enabled only for documents, where searchType is not empty.
        sbOrderNo.setFocusPolicy(Qt::NoFocus);
        sbOrderNo.setEnabled(!kind_.searchType.isEmpty());
        sbOrderNo.setMaximumWidth(sbOrderNo.sizeHint().height() * 2);
    }

    void LayOut() {
        gbMain.With(
            Form{{"Customer", eCustomer.SetWidth(30)}, {kind_.numberLabel, Across{eTranNo.SetWidth(10), sbOrderNo}}});
        gbProduct.With(Form{{"Man Id", eManCode.SetWidth(24)}, {"Product", eProduct.SetWidth(30)}, {"", cbText}});
        gbDates.With(Form{{"From", eFrom}, {"To", eTo}});
        Across filters{rgInclude, rgView, gbMain, gbProduct, Stack{rgDateFilterBy, gbDates}};
        filters.Add(Stretch);
        Across foot{pb};
        if (kind_.totals)
            foot.Add(Form{{"Pieces", ePce.SetWidth(10), "Sq. Metres", eMet.SetWidth(12)}});
        foot.Add(Stretch);
        foot.Add(bRefresh);
        foot.Add(print_.bPrint);
        foot.Add(CloseButton());
        Stack{filters, gUsage, foot}.AttachTo(this);
        ePce.SetFormat(",0;-,0").SetReadOnly();
        eMet.SetFormat(",0.00;-,0.00");
        eMet.SetReadOnly();
        ePce.setFocusPolicy(Qt::NoFocus);
        eMet.setFocusPolicy(Qt::NoFocus);
        RememberLayout(gUsage);
    }

    void ChooseDocument() {
        if (kind_.searchType.isEmpty())
            return;
        // Follows the Include buttons of kDocumentUsage position by position, so a change there
        // needs one here: index 2 is Order in both.
        static const QStringList kTypes{"EOI", TranKind::Estimate, TranKind::Order, TranKind::Invoice};
        // QStringList::value returns its second argument for an index outside the list, so with no
        // button chosen the search is the same as for index 0.
        const std::optional<TranKey> found =
            office_.Ask(Windows::DocumentSearch, {.searchType = kTypes.value(rgInclude.Index(), "EOI")});
        // Only the number is taken over, not the kind, and the list waits for the next Refresh. A
        // search that finds nothing leaves the box as it was.
        if (found)
            eTranNo.SetValue(found->no);
    }

    // Every value the user gives goes in as a typed parameter.
    void Refresh() {
        // Comes before any filter is read, as F5 can arrive while a box still has the focus.
        SettleFocus();
        const WaitCursor busy;
        // Decides the shape of the whole query. With an item or text items it starts from the line
        // table, and number and kind are tested there; otherwise they are tested on the header.
        // The joins hold these fields equal in both tables, so the tests mean the same either way.
        const bool byProduct = !eProduct.IsEmpty() || cbText.Checked();
        const QString header = kind_.header;
        const QString line = kind_.line;
        const QString of = byProduct ? line : header;
        Conditions conditions;
        std::vector<Value> kinds;
        // With no button chosen the index is below zero and counts as 0, All.
        for (const QString& kind : kind_.include.at(std::max(rgInclude.Index(), 0)).kinds)
            kinds.emplace_back(kind);
        // Text lines are those with StockId -99, and the tick takes precedence over a product.
        if (byProduct)
            conditions << (cbText.Checked() ? Condition(line + ".StockId = -99")
                                            : Equals(line + ".StockId", eProduct.GetValue().AsInteger()));
        conditions << Condition::In(of + ".TranType", kinds);
        if (const int tranNo = eTranNo.GetValue().AsInteger(); tranNo != 0)
            conditions << Equals(of + ".TranNo", tranNo);
        if (!eCustomer.IsEmpty())
            conditions << Equals(header + ".DebCredId", eCustomer.GetValue().AsInteger());
        // With an item or text items the manufacturer is not asked, whatever the box holds.
        if (!byProduct && !eManCode.IsEmpty())
            conditions << Equals(line + ".ManCodeId", eManCode.GetValue().AsInteger());
        // Both ends are included and either may be left open. Once a bound is set, lines whose
        // chosen date is null drop out, since SQL does not count a comparison with null as true:
        // by Invoice Date, an order with no FinalisedDate is not listed.
        const QString dateField = header + (rgDateFilterBy.Index() == 1 ? ".FinalisedDate" : ".TranDate");
        if (const std::optional<Date> from = eFrom.GetDate())
            conditions << Compared(dateField, ">=", *from);
        if (const std::optional<Date> to = eTo.GetDate())
            conditions << Compared(dateField, "<=", *to);
        const QString order = rgView.Index() == 1 ? "Debtors.Company" : header + ".TranNo";

        // Keeps the grid still until the function ends, an exception included, so it does not
        // follow the cursor as ShowTotals walks through the rows.
        const ControlsDisabled still(qUsage);
        qUsage.Close();
        Condition::Parameters parameters;
        // SqlText puts parameter names into the text and their values into the list; the values
        // are set after SetSQL, once the query has the text that names them.
        const QString where = AllOf(conditions).SqlText(parameters);
        qUsage.SetSQL(kind_.select + (byProduct ? kind_.byProductFrom : kind_.normalFrom) + " WHERE " + where +
                      " ORDER BY " + order);
        for (const auto& [name, value] : parameters)
            qUsage.SetParam(name, value);
        // The bar is reset on failure too, and the error goes on to the caller.
        try {
            qUsage.Open();
        } catch (...) {
            pb.Reset();
            throw;
        }
        if (kind_.totals)
            ShowTotals();
        qUsage.First();
        pb.Reset();
    }

    // Pieces and square metres in the items' own units: what was supplied of an invoice, what was asked of the rest.
    void ShowTotals() {
        // Summed unrounded, and the metres are rounded once at the end: three lines of 0.004 make
        // 0.012 and show as 0.01, where rounding each line would give 0.
        long double pieces = 0;
        long double metres = 0;
        qUsage.ForEach([&] {
            const bool invoice = qUsage.Get(Tran.TranType) == TranKind::Invoice;
            const double qty = qUsage.Get(invoice ? TranDetail.DefQtySupp : TranDetail.DefQty);
            // A line of 4.5 in metres adds 4.5 to the metres and, through PieceQty, its pieces as
            // well; a line in another unit adds to the pieces alone.
            pieces += PieceQty(company_, qUsage.Get(TranDetail.StockId), qty);
            if (qUsage.Get(TranDetail.Unit) == QtyUnit::Metres)
                metres += qty;
        });
        ePce.SetValue(static_cast<double>(pieces));
        eMet.SetValue(Round2(metres));
    }

    void OpenFocused() {
        // An empty list has no row to read. The kind comes from the row itself, as under All the
        // rows can be of several kinds.
        if (gUsage.HasRow())
            OpenDocument(office_, {qUsage.Get(Tran.TranNo), qUsage.Get(Tran.TranType)});
    }

    // Refers to one of the two constants above, which last as long as the program. Stands first
    // because members are built in the order of declaration, and the radio groups, eCustomer and
    // print_ read it.
    const UsageKind& kind_;
    CompanyQuery qUsage{company_};
    RadioGroup rgInclude{"rgInclude", "Include", HiddenColumns(kind_.include)};
    RadioGroup rgView{"rgView", "View By", kind_.viewBy};
    GroupBox gbMain{"gbMain", "Main Filter"};
    ListLookup eCustomer{kind_.customerBox, office_, Lists::Customers};
    NumberEdit eTranNo{"eTranNo"};
    Button sbOrderNo{"sbOrderNo", "…", [this] { ChooseDocument(); }};
    GroupBox gbProduct{"gbProduct", "Product Filter"};
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eProduct{"eProduct", office_, Lists::StockItems};
    CheckBox cbText{"cbText", "\"Text Items\""};
    RadioGroup rgDateFilterBy{"rgDateFilterBy", "Date Filter By", kind_.dateBy};
    GroupBox gbDates{"gbDates", "Date Filter"};
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    ProgressBar pb{"pb"};
    NumberEdit ePce{"ePce"};
    NumberEdit eMet{"eMet"};
    // Has to stay below qUsage, which it is built on and which must outlive it.
    Grid gUsage{"gItemUsage", qUsage};
    Menu pmGrid;
    Button bRefresh{"bRefresh", "&Refresh", [this] { Refresh(); }};
    EnquiryPrint print_{company_, kind_.reportName, UsageDesign(kind_)};
};

}  // namespace

void RegisterItemUsage(WindowRegistry& registry) {
    // A function is registered because the constructor needs a UsageKind besides the arguments;
    // both windows are the same class and differ in that constant alone.
    registry.Add(Windows::ItemUsage, [](Office& office, const ItemUsageArgs& args) -> std::unique_ptr<Window> {
        return std::make_unique<ItemUsage>(office, kDocumentUsage, args);
    });
    registry.Add(Windows::ColourSelectionItemUsage,
                 [](Office& office, const ItemUsageArgs& args) -> std::unique_ptr<Window> {
                     return std::make_unique<ItemUsage>(office, kColourSelectionUsage, args);
                 });
}

}  // namespace kovra
