/*
 * Shows the movements of one shade of a stock item between two dates, prints them, and opens the
 * document behind a row. Choosing a product moves tStock, its shades follow as a detail table, and
 * the ledger rows follow the current shade. The definition kLedger gives the base window its
 * columns, date filters and opening action, and the class adds the choice of item and shade.
 * Sales, credits and receivals carry their document number only inside the comment text, so both
 * opening a row and finding its branch depend on how those comments are worded.
 */
#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/reports/enquiry_window.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "kovra/stock/stock.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/guards.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

constexpr char kQuantity[] = "#,###,##0.00";
constexpr Column<int> kBranchCalc{"BranchCalc"};
constexpr Column<QString> kBranch{"Branch"};

// The dataset names in the square brackets and in .dataset must match those given to
// print_.AddDataset in the constructor.
report::Design LedgerDesign() {
    using namespace report;
    return ListDesign(
        {.title = "Stock Ledger Enquiry Print",
         .subtitle = "Product : [Stock.StockId]:[Shades.Shade] : [Stock.Description]",
         .dataset = "Ledger",
         .columns = {DateColumn("Date", "MoveDate"), TextColumn("Type", "TransType", 26),
                     TextColumn("Comments", "Comment"), QuantityColumn("Amount", "Qty").Formatted("#,##0.00"),
                     QuantityColumn("Balance", "Balance").Formatted("#,##0.00")}});
}

// The number in a ledger comment, from the character `from` on; 0 when there is none.
int NumberIn(const QString& comment, qsizetype from) {
    // The rest of the comment must be a number and nothing else: "Invoice # 4521" from 10 gives
    // 4521, but any text after the number makes toInt return 0.
    return from < 0 || from > comment.size() ? 0 : comment.mid(from).trimmed().toInt();
}

// "Date &Range" and "To", with a button that empties both.
FormLines LedgerDates(FilterPanel& panel) {
    auto* from = panel.Make<DateEdit>("eFrom");
    auto* to = panel.Make<DateEdit>("eTo");
    for (const auto& [box, relation] : {std::pair{from, ">="}, std::pair{to, "<="}}) {
        // An empty box yields an empty condition, which leaves that side of the range open. Both
        // limits include their own day.
        panel.AddCondition([box, relation] {
            const std::optional<Date> date = box->GetDate();
            return date ? Compared(StockLedger.MoveDate.Name(), relation, *date) : Condition();
        });
    }
    auto* clear = new Button("sbClear", "Clear", [from, to] {
        from->Clear();
        to->Clear();
    });
    clear->setFocusPolicy(Qt::NoFocus);
    return {{"Date &Range", Across{from, "To", to, clear, Stretch}}};
}

// Each type words its comment differently, hence the different starting positions. A type not
// listed here opens nothing.
void OpenDocumentOfRow(Office& office, const Dataset& row) {
    const QString type = row.Get(StockLedger.TransType);
    const QString comment = row.Get(StockLedger.Comment);
    if (type == "Adjustment") {
        office.Open(Windows::StockAdjustments, row.Get(StockLedger.SLRef));
    } else if (type == "Sales") {
        OpenDocument(office, {NumberIn(comment, comment.startsWith("Invoice #") ? 10 : 6), TranKind::Invoice});
    } else if (type == "Credit") {
        // Both kinds of credit share one type, and the sign of the quantity tells them apart: 5
        // coming back into stock is a customer's credit, -5 going out a supplier's. BranchOfRow
        // uses the same rule.
        const bool customer = row.Get(StockLedger.Qty) >= 0;
        OpenDocument(office,
                     {NumberIn(comment, 9), customer ? TranKind::FinalCustomerCredit : TranKind::FinalSupplierCredit});
    } else if (type == "Receivals") {
        OpenDocument(office, {NumberIn(comment, 5), TranKind::FinalPurchaseOrder});
    }
}

// Branch is not read from the ledger table but calculated in the constructor below, so it starts
// hidden and is left out of the search.
const EnquiryDefinition kLedger{
    .window = "feStockLedger",
    .caption = "Stock Ledger Enquiry",
    .filters = {LedgerDates},
    .table = StockLedger,
    .grid = "gLedger",
    .columns = {{.field = "MoveDate", .caption = "Move Date"},
                {.field = "TransType", .caption = "Transaction Type", .width = 15},
                {.field = "Comment", .width = 40, .shown = EnquiryColumn::Grows},
                {.field = "Branch", .width = 20, .shown = EnquiryColumn::Hidden, .searched = false},
                {.field = "Qty", .caption = "Quantity", .format = kQuantity},
                {.field = "Balance", .format = kQuantity}},
    .opens = OpenDocumentOfRow,
    .customise = false,
};

// The movements of one shade of an item, within a range of dates: the item and the shade are chosen with navigators,
// and the ledger follows the shade.
class StockLedgerEnquiry : public EnquiryWindow {
public:
    explicit StockLedgerEnquiry(Office& office) : EnquiryWindow(office, kLedger) {
        ShowRowsOf(tShades, {Shades.StockId, Shades.Shade});
        Rows().AddCalculated(kBranchCalc, [this] { return BranchOfRow(); });
        Rows().AddCalculated(kBranch, [this] {
            const int branch = BranchOfRow();
            return branch == 0 ? QString() : company_.Lookup(Branch.Name, {branch});
        });
        pmShowBranch.SetChecked(false);
        pmShowBranch.Chosen += [this] { grid_.FindColumn("Branch")->SetVisible(pmShowBranch.Checked()); };
        pmGrid.Add(pmShowBranch);
        FiltersForm().Add({"Product", Across{eProduct.SetWidth(40), new Navigator("nStock", tStock)}});
        FiltersForm().Add(
            {"Shade", Across{Shown(tShades.FieldOf(Shades.Shade)), new Navigator("nShades", tShades), Stretch}});

        // The box and tStock follow each other. Comparing the ids ends the circle: a scroll sets
        // the box, the box reports a change, and the id is then already the current one.
        eProduct.Changed += [this] {
            if (!eProduct.IsEmpty() && eProduct.AsInteger() != tStock.Get(Stock.StockId))
                tStock.FindKey(eProduct.AsInteger());
        };
        tStock.AfterScroll += [this] { eProduct.SetValue(tStock.Get(Stock.StockId)); };
        eProduct.SetSearch([this]() -> std::optional<Value> {
            if (const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.manCodeId = 0}))
                return found->stockId;
            return std::nullopt;
        });
        print_.AddDataset("Stock", tStock);
        print_.AddDataset("Shades", tShades);
        print_.AddDataset("Ledger", Rows());

        // The range opens on the whole month of the debtors' system date, not of today: 14 March
        // gives 1 to 31 March.
        const Date posting = DebtorSystemDate(company_, false).date;
        filters_["eFrom"].SetValue(posting.StartOfMonth());
        filters_["eTo"].SetValue(posting.EndOfMonth());
        eProduct.SetValue(tStock.Get(Stock.StockId));
    }

    void Refresh() override {
        EnquiryWindow::Refresh();
        // Only the first refresh takes the tick from the column's actual state; after that the
        // menu command decides, and later refreshes leave it alone.
        if (std::exchange(firstRead_, false))
            pmShowBranch.SetChecked(grid_.FindColumn("Branch")->Visible());
    }

protected:
    void Arrange(QWidget& filters) override {
        Stack{
            filters,
            grid_,
            Buttons{print_.bPrint, Stretch, CloseButton()},
        }
            .AttachTo(this);
        SetFirstFocus(eProduct);
    }

private:
    // Only while the column shows: it reads the document of every row.
    int BranchOfRow() {
        // The column is looked up first because the calculated fields may be asked for before the
        // grid has it.
        if (!grid_.FindColumn("Branch") || !grid_.FindColumn("Branch")->Visible())
            return 0;
        const Dataset& row = Rows();
        const QString type = row.Get(StockLedger.TransType);
        const QString comment = row.Get(StockLedger.Comment);
        const qsizetype hash = comment.indexOf('#');
        // Skips the hash and the character after it: in "Invoice # 4521" the hash is at 8, so
        // reading starts at 10. Without a hash the number is 0 and the branch stays blank.
        const int number = hash < 0 ? 0 : NumberIn(comment, hash + 2);
        if (number == 0)
            return 0;
        if (type == "Sales")
            return company_.Lookup(Tran.BranchId, {number, TranKind::Invoice});
        if (type == "Credit") {
            const bool customer = row.Get(StockLedger.Qty) >= 0;
            return company_.Lookup(Tran.BranchId,
                                   {number, customer ? TranKind::FinalCustomerCredit : TranKind::FinalSupplierCredit});
        }
        return 0;
    }

    // Declared in this order because tShades is made from tStock.
    CompanyTable& tStock = Table(Stock);
    CompanyTable& tShades = DetailTable(Shades, tStock, {Stock.StockId});
    ListLookup eProduct{"eProduct", office_, Lists::StockItems};
    Command pmShowBranch{"pmShowBranch", "Show Branch"};
    EnquiryPrint print_{company_, "Stock Ledger Enquiry", LedgerDesign()};
    bool firstRead_ = true;
};

}  // namespace

// The name is the same as .window in kLedger, and the two must be changed together.
void RegisterStockLedger(WindowRegistry& registry) {
    registry.AddChild<StockLedgerEnquiry>("feStockLedger");
}

}  // namespace kovra
