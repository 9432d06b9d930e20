// Not on the enquiry frame: the ledger is a detail of the item and shade chosen with navigators.

#include "kovra/common/accounts/enquiry_print.h"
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
    return from < 0 || from > comment.size() ? 0 : comment.mid(from).trimmed().toInt();
}

// The movements of one shade of an item, within a range of dates.
class StockLedgerEnquiry : public KovraWindow {
public:
    explicit StockLedgerEnquiry(Office& office) : KovraWindow(office, "feStockLedger", "Stock Ledger Enquiry") {
        tStockLedger.AddCalculated(kBranchCalc, [this] { return BranchOfRow(); });
        tStockLedger.AddCalculated(kBranch, [this] {
            const int branch = BranchOfRow();
            return branch == 0 ? QString() : company_.Lookup(Branch.Name, {branch});
        });
        gLedger.Add(StockLedger.MoveDate, "Move Date");
        gLedger.Add(StockLedger.TransType, "Transaction Type").SetWidth(15);
        gLedger.Add(StockLedger.Comment).SetWidth(40).SetGrows();
        gLedger.Add(kBranch, "Branch").SetWidth(20).Hide().SetSearched(false);
        gLedger.Add(StockLedger.Qty, "Quantity").SetFormat(kQuantity);
        gLedger.Add(StockLedger.Balance).SetFormat(kQuantity);
        gLedger.Activated += [this] { OpenDocumentOfRow(); };
        pmShowBranch.SetChecked(false);
        pmShowBranch.Chosen += [this] { gLedger.FindColumn("Branch")->SetVisible(pmShowBranch.Checked()); };
        pmGrid.Add(pmShowBranch);
        pmGrid.PopUpOn(gLedger);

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
        eFrom.Exit += [this] { SetFilter(); };
        eTo.Exit += [this] { SetFilter(); };
        print_.AddDataset("Stock", tStock);
        print_.AddDataset("Shades", tShades);
        print_.AddDataset("Ledger", tStockLedger);

        const Date posting = DebtorSystemDate(company_, false).date;
        eFrom.SetValue(posting.StartOfMonth());
        eTo.SetValue(posting.EndOfMonth());
        SetFilter();
        eProduct.SetValue(tStock.Get(Stock.StockId));

        sbClear.setFocusPolicy(Qt::NoFocus);
        SetPreferredSize(900, 560);
        Stack{
            Form{{"Date &Range", Across{eFrom, "To", eTo, sbClear, Stretch}},
                 {"Product", Across{eProduct.SetWidth(40), new Navigator("nStock", tStock)}},
                 {"Shade", Across{Shown(tShades.FieldOf(Shades.Shade)), new Navigator("nShades", tShades), Stretch}}},
            gLedger,
            Buttons{print_.bPrint, Stretch, CloseButton()},
        }
            .AttachTo(this);
        RememberLayout(gLedger);
        pmShowBranch.SetChecked(gLedger.FindColumn("Branch")->Visible());
        SetFirstFocus(eProduct);
    }

private:
    void SetFilter() {
        const ControlsDisabled still(tStockLedger);
        Conditions conditions;
        if (const std::optional<Date> from = eFrom.GetDate())
            conditions << Compared("MoveDate", ">=", *from);
        if (const std::optional<Date> to = eTo.GetDate())
            conditions << Compared("MoveDate", "<=", *to);
        FilterRows(tStockLedger, conditions);
    }

    // Only while the column shows: it reads the document of every row.
    int BranchOfRow() {
        if (!gLedger.FindColumn("Branch") || !gLedger.FindColumn("Branch")->Visible())
            return 0;
        const QString type = tStockLedger.Get(StockLedger.TransType);
        const QString comment = tStockLedger.Get(StockLedger.Comment);
        const qsizetype hash = comment.indexOf('#');
        const int number = hash < 0 ? 0 : NumberIn(comment, hash + 2);
        if (number == 0)
            return 0;
        if (type == "Sales")
            return company_.Lookup(Tran.BranchId, {number, TranKind::Invoice});
        if (type == "Credit") {
            const bool customer = tStockLedger.Get(StockLedger.Qty) >= 0;
            return company_.Lookup(Tran.BranchId,
                                   {number, customer ? TranKind::FinalCustomerCredit : TranKind::FinalSupplierCredit});
        }
        return 0;
    }

    void OpenDocumentOfRow() {
        if (!gLedger.HasRow())
            return;
        const QString type = tStockLedger.Get(StockLedger.TransType);
        const QString comment = tStockLedger.Get(StockLedger.Comment);
        if (type == "Adjustment") {
            office_.Open(Windows::StockAdjustments, tStockLedger.Get(StockLedger.SLRef));
        } else if (type == "Sales") {
            OpenDocument(office_, {NumberIn(comment, comment.startsWith("Invoice #") ? 10 : 6), TranKind::Invoice});
        } else if (type == "Credit") {
            const bool customer = tStockLedger.Get(StockLedger.Qty) >= 0;
            OpenDocument(office_, {NumberIn(comment, 9),
                                   customer ? TranKind::FinalCustomerCredit : TranKind::FinalSupplierCredit});
        } else if (type == "Receivals") {
            OpenDocument(office_, {NumberIn(comment, 5), TranKind::FinalPurchaseOrder});
        }
    }

    CompanyTable& tStock = Table(Stock);
    CompanyTable& tShades = DetailTable(Shades, tStock, {Stock.StockId});
    CompanyTable& tStockLedger = DetailTable(StockLedger, tShades, {Shades.StockId, Shades.Shade});
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    Button sbClear{"sbClear", "Clear", [this] {
                       eFrom.Clear();
                       eTo.Clear();
                       SetFilter();
                   }};
    ListLookup eProduct{"eProduct", office_, Lists::StockItems};
    Grid gLedger{"gLedger", tStockLedger};
    Menu pmGrid;
    Command pmShowBranch{"pmShowBranch", "Show Branch"};
    EnquiryPrint print_{company_, "Stock Ledger Enquiry", LedgerDesign()};
};

}  // namespace

void RegisterStockLedger(WindowRegistry& registry) {
    registry.AddChild<StockLedgerEnquiry>("feStockLedger");
}

}  // namespace kovra
