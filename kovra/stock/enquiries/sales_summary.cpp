/*
 * Shows one stock item's sales on two tabs: totals for four periods, and the single invoice lines.
 * The enquiry definition supplies the query and the grid, the window narrows the query to the item
 * and the last twelve months, and Refresh fills the totals before it lets the base class refresh
 * the lines. Where, Refresh and ShowItem share pStockId, so it has to be set before they run.
 */
#include "kovra/common/reports/enquiry_window.h"
#include "kovra/procs/stock/stock_enquiries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

// A line is matched to its header by number and type together, and one without a header drops out.
// The other two joins are outer, so a line whose customer or stock record is gone still appears,
// with Company or Unit null.
constexpr char kInvoiceLines[] = R"(
    SELECT Detail.TranNo, Detail.TranType, Detail.LineNo, Detail.StockId, Detail.Description, Detail.Price,
           Detail.PriceInc, Detail.DefQtySupp, Detail.LinePrice, Detail.LinePriceInc, Tran.DebCredId, Tran.TranDate,
           Tran.FinalisedDate, Tran.TaxTotal, Tran.TranTotal, Debtors.Company, Stock.Unit
    FROM TranDetail Detail
    INNER JOIN Tran ON Tran.TranNo = Detail.TranNo AND Tran.TranType = Detail.TranType
    LEFT OUTER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId
    LEFT OUTER JOIN Stock ON Stock.StockId = Detail.StockId)";

EnquiryDefinition IndividualSales() {
    std::vector<EnquiryColumn> columns{
        {.field = "FinalisedDate", .caption = "Finalised"},
        {.field = "TranNo", .caption = "Transaction #"},
        {.field = "TranType", .caption = "Type"},
        {.field = "Description", .width = 40, .shown = EnquiryColumn::Grows},
        {.field = "PriceInc", .caption = "Price Inc", .format = "$,0.00;-$,0.00"},
        {.field = "DefQtySupp", .caption = "Qty Supplied", .format = ",0.00;-,0.00"},
        {.field = "Unit"},
        {.field = "Company", .width = 30},
    };
    // These nine follow the eight shown columns, so that each of the seventeen selected fields has
    // a column.
    for (const char* hidden :
         {"LineNo", "StockId", "Price", "LinePrice", "LinePriceInc", "DebCredId", "TranDate", "TaxTotal", "TranTotal"})
        columns.push_back({.field = hidden, .shown = EnquiryColumn::Hidden});
    // The order puts the latest finalised first; number, type and line number then keep the lines
    // of one invoice together.
    return {
        .window = Windows::StockSalesInfo.name,
        .caption = "Stock Sales Information",
        .select = kInvoiceLines,
        .conditions = {Equals("Detail.TranType", QString(TranKind::Invoice))},
        .order = "ORDER BY Tran.FinalisedDate DESC, Detail.TranNo, Detail.TranType, Detail.LineNo",
        .grid = "gTrans",
        .columns = columns,
        .keepsLayout = false,
        .opens =
            [](Office& office, const Dataset& row) {
                // The condition above already limits the rows to invoices, so this test matters
                // only if that condition is widened.
                if (row.Get(Tran.TranType) == TranKind::Invoice)
                    OpenDocument(office, {row.Get(Tran.TranNo), TranKind::Invoice});
            },
        .size = {900, 480},
    };
}

// An item's sales over the last months, and its invoice lines of the last twelve.
class StockSalesInfo : public EnquiryWindow {
public:
    StockSalesInfo(Office& office, int stockId) : EnquiryWindow(office, IndividualSales()), pStockId(stockId) {
        // The key reveals the times that Refresh records on each run, shown or not. Nothing here
        // hides them again.
        OnKey(Qt::CTRL | Qt::Key_F8, [this] {
            for (LineEditor* time : {&eTime1, &eTime2, &eTime3})
                time->show();
        });
        for (int k = 0; k < 4; ++k) {
            eSales[k].SetFormat("$ ,0.00;-$ ,0.00").SetReadOnly();
            eUnits[k].SetFormat(",0.00;-,0.00").SetReadOnly();
            eSales[k].setEnabled(false);
            eUnits[k].setEnabled(false);
        }
        for (LineEditor* time : {&eTime1, &eTime2, &eTime3}) {
            time->SetReadOnly();
            time->hide();
        }
        lStockId.SetBold();
        lStockDescription.SetBold();
        ShowItem();
    }

    // Another item: its labels now, and its sales worked out again.
    void Reopen(int stockId) {
        // The number goes first, because both calls below read it.
        pStockId = stockId;
        ShowItem();
        Refresh();
    }

    // The three times bracket the two halves of the work. Times of 9:05:10:200, 9:05:10:650 and
    // 9:05:10:900 mean 450 ms for the totals and 250 ms for the base class's refresh, so each must
    // stay where it is.
    void Refresh() override {
        const WaitCursor busy;
        eTime1.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
        // Results, editors and the captions in Arrange are paired by index alone: a change of
        // order in one has to be made in the others.
        const std::array<PeriodSales, 4> sales = RecentSales(company_, pStockId, Today());
        for (int k = 0; k < 4; ++k) {
            eSales[k].SetValue(sales[k].sales);
            eUnits[k].SetValue(sales[k].units);
        }
        eTime2.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
        EnquiryWindow::Refresh();
        eTime3.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
    }

private:
    // The prefix on StockId is needed because the joined Stock table has that column too. On 15
    // June the lines go back to 15 June of the year before, that day included; a line with a null
    // finalised date fails the comparison and is left out.
    Conditions Where() const override {
        return EnquiryWindow::Where() << Equals("Detail.StockId", pStockId)
                                      << Compared("Tran.FinalisedDate", ">=", Today().AddMonths(-12));
    }

    void Arrange(QWidget&) override {
        Form periods;
        const char* const kPeriods[] = {"1 Month", "3 Months", "6 Months", "12 Months"};
        for (int k = 0; k < 4; ++k) {
            periods.Add({kPeriods[k], k == 0 ? LayoutItem("(this month)") : LayoutItem(""), "Sales", eSales[k],
                         "Units Sold", eUnits[k]});
        }
        pcSales.Add("Stock Sales", Stack{periods, Across{eTime1, eTime2, eTime3}, Stretch});
        pcSales.Add("Individual Sales", grid_);
        Stack{Across{"Product", lStockId, lStockDescription, Stretch}, pcSales, Buttons{Stretch, CloseButton()}}
            .AttachTo(this);
    }

    void ShowItem() {
        lStockId.SetText(QString::number(pStockId));
        lStockDescription.SetText(company_.Lookup(Stock.Description, {pStockId}));
    }

    int pStockId;
    Label lStockId{"lStockId"};
    Label lStockDescription{"lStockDescription"};
    // The names count months while the index counts periods: the six months' figure is eSales[2],
    // named eSales6.
    std::array<MoneyEdit, 4> eSales{MoneyEdit("eSales1"), MoneyEdit("eSales3"), MoneyEdit("eSales6"),
                                    MoneyEdit("eSales12")};
    std::array<NumberEdit, 4> eUnits{NumberEdit("eUnits1"), NumberEdit("eUnits3"), NumberEdit("eUnits6"),
                                     NumberEdit("eUnits12")};
    TextEdit eTime1{"eTime1"};
    TextEdit eTime2{"eTime2"};
    TextEdit eTime3{"eTime3"};
    Tabs pcSales{"pcSales"};
};

}  // namespace

void RegisterStockSalesInfo(WindowRegistry& registry) {
    registry.Add<StockSalesInfo>(Windows::StockSalesInfo);
}

}  // namespace kovra
