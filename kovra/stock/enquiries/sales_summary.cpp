#include "kovra/procs/stock/stock_enquiries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

constexpr char kInvoiceLines[] = R"(
    SELECT Detail.TranNo, Detail.TranType, Detail.LineNo, Detail.StockId, Detail.Description, Detail.Price,
           Detail.PriceInc, Detail.DefQtySupp, Detail.LinePrice, Detail.LinePriceInc, Tran.DebCredId, Tran.TranDate,
           Tran.FinalisedDate, Tran.TaxTotal, Tran.TranTotal, Debtors.Company, Stock.Unit
    FROM TranDetail Detail
    INNER JOIN Tran ON Tran.TranNo = Detail.TranNo AND Tran.TranType = Detail.TranType
    LEFT OUTER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId
    LEFT OUTER JOIN Stock ON Stock.StockId = Detail.StockId
    WHERE Detail.StockId = :SId AND Tran.FinalisedDate >= :StartDate AND Detail.TranType = :Kind
    ORDER BY Tran.FinalisedDate DESC, Detail.TranNo, Detail.TranType, Detail.LineNo)";

// An item's sales over the last months, and its invoice lines of the last twelve.
class StockSalesInfo : public KovraWindow {
public:
    StockSalesInfo(Office& office, int stockId)
        : KovraWindow(office, Windows::StockSalesInfo.name, "Stock Sales Information"), pStockId(stockId) {
        gTrans.Add(Tran.FinalisedDate, "Finalised");
        gTrans.Add(Tran.TranNo, "Transaction #");
        gTrans.Add(Tran.TranType, "Type");
        gTrans.Add(TranDetail.Description).SetWidth(40).SetGrows();
        gTrans.Add(TranDetail.PriceInc, "Price Inc").SetFormat("$,0.00;-$,0.00");
        gTrans.Add(TranDetail.DefQtySupp, "Qty Supplied").SetFormat(",0.00;-,0.00");
        gTrans.Add(Stock.Unit);
        gTrans.Add(Debtors.Company).SetWidth(30);
        for (const char* hidden : {"LineNo", "StockId", "Price", "LinePrice", "LinePriceInc", "DebCredId", "TranDate",
                                   "TaxTotal", "TranTotal"})
            gTrans.Add(QString(hidden)).Hide();
        gTrans.Activated += [this] { OpenInvoice(); };
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gTrans.ChooseColumns(); });
        pmGrid.PopUpOn(gTrans);
        OnKey(Qt::CTRL | Qt::Key_F8, [this] {
            for (LineEditor* time : {&eTime1, &eTime2, &eTime3})
                time->show();
        });

        Form periods;
        const char* const kPeriods[] = {"1 Month", "3 Months", "6 Months", "12 Months"};
        for (int k = 0; k < 4; ++k) {
            eSales[k].SetFormat("$ ,0.00;-$ ,0.00").SetReadOnly();
            eUnits[k].SetFormat(",0.00;-,0.00").SetReadOnly();
            eSales[k].setEnabled(false);
            eUnits[k].setEnabled(false);
            periods.Add({kPeriods[k], k == 0 ? LayoutItem("(this month)") : LayoutItem(""), "Sales", eSales[k],
                         "Units Sold", eUnits[k]});
        }
        for (LineEditor* time : {&eTime1, &eTime2, &eTime3}) {
            time->SetReadOnly();
            time->hide();
        }
        pcSales.Add("Stock Sales", Stack{periods, Across{eTime1, eTime2, eTime3}, Stretch});
        pcSales.Add("Individual Sales", gTrans);
        SetPreferredSize(900, 480);
        Stack{Across{"Product", lStockId, lStockDescription, Stretch}, pcSales, Buttons{Stretch, CloseButton()}}
            .AttachTo(this);
        lStockId.SetBold();
        lStockDescription.SetBold();
        ShowItem();
        AfterShow += [this] { PrepareData(); };
    }

    // Another item: its labels now, and its sales worked out again.
    void Reopen(int stockId) {
        pStockId = stockId;
        ShowItem();
        PrepareData();
    }

private:
    void ShowItem() {
        lStockId.SetText(QString::number(pStockId));
        lStockDescription.SetText(company_.Lookup(Stock.Description, {pStockId}));
    }

    void PrepareData() {
        const WaitCursor busy;
        eTime1.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
        const Date today = Today();
        const std::array<PeriodSales, 4> sales = RecentSales(company_, pStockId, today);
        for (int k = 0; k < 4; ++k) {
            eSales[k].SetValue(sales[k].sales);
            eUnits[k].SetValue(sales[k].units);
        }
        eTime2.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
        qTrans.Close();
        qTrans.SetParam("SId", pStockId)
            .SetParam("StartDate", today.AddMonths(-12))
            .SetParam("Kind", TranKind::Invoice);
        qTrans.Open();
        eTime3.SetValue(FormatDateTime("h:nn:ss:zzz", Now()));
    }

    void OpenInvoice() {
        if (gTrans.HasRow() && qTrans.Get(Tran.TranType) == TranKind::Invoice)
            OpenDocument(office_, {qTrans.Get(Tran.TranNo), TranKind::Invoice});
    }

    int pStockId;
    CompanyQuery qTrans{company_, kInvoiceLines};
    Label lStockId{"lStockId"};
    Label lStockDescription{"lStockDescription"};
    std::array<MoneyEdit, 4> eSales{MoneyEdit("eSales1"), MoneyEdit("eSales3"), MoneyEdit("eSales6"),
                                    MoneyEdit("eSales12")};
    std::array<NumberEdit, 4> eUnits{NumberEdit("eUnits1"), NumberEdit("eUnits3"), NumberEdit("eUnits6"),
                                     NumberEdit("eUnits12")};
    TextEdit eTime1{"eTime1"};
    TextEdit eTime2{"eTime2"};
    TextEdit eTime3{"eTime3"};
    Tabs pcSales{"pcSales"};
    Grid gTrans{"gTrans", qTrans};
    Menu pmGrid;
};

}  // namespace

void RegisterStockSalesInfo(WindowRegistry& registry) {
    registry.Add<StockSalesInfo>(Windows::StockSalesInfo);
}

}  // namespace kovra
