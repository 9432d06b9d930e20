#include "kovra/common/dialogs/graph_dialog.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/suppliers/suppliers.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<int> SaleYear{"SaleYear"};
constexpr Column<int> SaleMonth{"SaleMonth"};
constexpr Column<double> TotSales{"TotSales"};
constexpr Column<QString> MonthDesc{"MonthDesc"};
constexpr Column<QString> GraphLabel{"GraphLabel"};

// Half a cent keeps out a month that nets to nothing but for the error of adding.
constexpr char kMonthlyPurchases[] = R"(
    SELECT EXTRACT(YEAR FROM LDate) * 12 + EXTRACT(MONTH FROM LDate) AS TotMonths,
           EXTRACT(YEAR FROM LDate) AS SaleYear, EXTRACT(MONTH FROM LDate) AS SaleMonth, SUM(Amount) AS TotSales
    FROM CreditorLedger
    WHERE CreditorId = :CredId AND Type <> 'Payment'
    GROUP BY TotMonths
    HAVING SUM(Amount) >= 0.005 OR SUM(Amount) <= -0.005
    ORDER BY TotMonths)";

class SupplierFinancials : public KovraWindow {
public:
    SupplierFinancials(Office& office, int creditorId)
        : KovraWindow(office, Windows::SupplierFinancials.name, "Supplier Financial Information"),
          creditorId_(creditorId),
          name_(company_.Lookup(Creditors.Company, {creditorId})) {
        ReadMonths();
        gMonths.Add(SaleYear, "Year").SetFormat("0");
        gMonths.Add(MonthDesc, "Month").SetWidth(12).SetGrows();
        gMonths.Add(TotSales, "Amount").SetWidth(16).SetFormat(kMoney).SetSummary(Summary::Sum);
        SetPreferredSize(640, 400);
        Across body{Stack{Balances(), Stretch}};
        body.Add(gMonths, 1);
        Stack{Heading(QString("Supplier : %1 - ").arg(creditorId) + name_), body,
              Buttons{bGraph, Stretch, CloseButton()}}
            .AttachTo(this);
    }

private:
    static constexpr char kMoney[] = "$###,###,##0.00";

    void ReadMonths() {
        const WaitCursor busy;
        qMonths.Open();
        qMonths.AddCalculated(MonthDesc, [this] { return MonthName(qMonths.Get(SaleMonth)); });
        qMonths.AddCalculated(
            GraphLabel, [this] { return QString("%1/%2").arg(qMonths.Get(SaleMonth)).arg(qMonths.Get(SaleYear)); });
    }

    LayoutItem Balances() {
        const auto balance = [this](const TableColumn<double>& column) {
            return Figure('e' + column.Name(), company_.Lookup(column, {creditorId_}));
        };
        MoneyEdit* eForward = balance(CreditorFin.Forward);
        eForward->setToolTip(eForward->Text());
        return Group{"Supplier Financials",
                     Form{
                         {"Current", balance(CreditorFin.Out00)},
                         {"30 Days", balance(CreditorFin.Out30)},
                         {"60 Days", balance(CreditorFin.Out60)},
                         {"90 Days", balance(CreditorFin.Out90)},
                         {"Forward", eForward},
                         {"Total", Figure("eTotal", Round2(TotalBalance(company_, kSuppliers, creditorId_)))},
                     }};
    }

    static MoneyEdit* Figure(const QString& name, double amount) {
        auto* figure = new MoneyEdit(name);
        figure->SetValue(amount);
        figure->SetReadOnly();
        figure->setFocusPolicy(Qt::NoFocus);
        return figure;
    }

    const int creditorId_;
    const QString name_;
    CompanyQuery qMonths{company_, kMonthlyPurchases, {{"CredId", creditorId_}}};
    Grid gMonths{"gMonths", qMonths};
    Button bGraph{"bGraph", "&Graph", [this] { ShowGraph(GraphKind::CreditorFin, creditorId_, name_, qMonths); }};
};

}  // namespace

void RegisterSupplierFinancials(WindowRegistry& registry) {
    registry.Add<SupplierFinancials>(Windows::SupplierFinancials);
}

}  // namespace kovra
