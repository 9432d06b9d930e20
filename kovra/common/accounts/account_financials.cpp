// An account's financials: its aged balances beside its ledger's monthly totals and their graph. A dialog with no
// filters, so a window of its own rather than an enquiry.

#include "kovra/common/accounts/account_financials.h"

#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/balances.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The calculated fields and the two the query returns for them are named here, so that the grid,
// the calculations and the SQL aliases share one spelling.
constexpr Column<int> SaleYear{"SaleYear"};
constexpr Column<int> SaleMonth{"SaleMonth"};
constexpr Column<double> TotSales{"TotSales"};
constexpr Column<QString> MonthDesc{"MonthDesc"};
constexpr Column<QString> GraphLabel{"GraphLabel"};

// Half a cent keeps out a month that nets to nothing but for the error of adding.
QString MonthlyTotals(const AccountFinancialsDef& financials) {
    // Year times 12 plus month gives one number a month that sorts across years: December 2023 is
    // 24288 and January 2024 is 24289. The table and account column are put into the text because
    // SQL cannot bind names; the account's id is bound as a parameter.
    return QString(R"(
    SELECT EXTRACT(YEAR FROM LDate) * 12 + EXTRACT(MONTH FROM LDate) AS TotMonths,
           EXTRACT(YEAR FROM LDate) AS SaleYear, EXTRACT(MONTH FROM LDate) AS SaleMonth, SUM(Amount) AS TotSales
    FROM %1
    WHERE %2 = :AccountId AND Type <> 'Payment'
    GROUP BY TotMonths
    HAVING SUM(Amount) >= 0.005 OR SUM(Amount) <= -0.005
    ORDER BY TotMonths)")
        .arg(financials.ledgerTable, financials.side.accountId.Name());
}

// Shows one account, fixed when the window is made. Grid and graph both work from qMonths, which
// is opened once, in the constructor.
class AccountFinancials : public KovraWindow {
public:
    AccountFinancials(Office& office, const AccountFinancialsDef& financials, int accountId)
        : KovraWindow(office, financials.window.name, financials.caption),
          financials_(financials),
          accountId_(accountId),
          name_(company_.Lookup(financials.accountName, {accountId})) {
        // The Month column shows MonthDesc, a calculated field that ReadMonths adds, so this comes
        // before the columns.
        ReadMonths();
        gMonths.Add(SaleYear, "Year").SetFormat("0");
        gMonths.Add(MonthDesc, "Month").SetWidth(12).SetGrows();
        gMonths.Add(TotSales, "Amount").SetWidth(16).SetFormat(kMoney).SetSummary(Summary::Sum);
        SetPreferredSize(640, 400);
        Across body{Stack{Balances(), Stretch}};
        body.Add(gMonths, 1);
        // The name is joined on after the arg calls, so a name that holds "%1" is not taken for a
        // placeholder.
        Stack{Heading(QString("%1 : %2 - ").arg(financials.accountNoun).arg(accountId) + name_), body,
              Buttons{bGraph, Stretch, CloseButton()}}
            .AttachTo(this);
    }

private:
    static constexpr char kMoney[] = "$###,###,##0.00";

    void ReadMonths() {
        const WaitCursor busy;
        qMonths.Open();
        qMonths.AddCalculated(MonthDesc, [this] { return MonthName(qMonths.Get(SaleMonth)); });
        // GraphLabel has no column in the grid; it goes to ShowGraph with qMonths. March 2024
        // reads "3/2024".
        qMonths.AddCalculated(
            GraphLabel, [this] { return QString("%1/%2").arg(qMonths.Get(SaleMonth)).arg(qMonths.Get(SaleYear)); });
    }

    LayoutItem Balances() {
        // Finds the account's row of balances for the one figure and names the box after the
        // column it shows.
        const auto balance = [this](const TableColumn<double>& column) {
            const Records row = company_.Find(financials_.side.balances, {accountId_});
            return Figure('e' + column.Name(), row.Get(column));
        };
        MoneyEdit* eForward = balance(DebtorFin.Forward);
        eForward->setToolTip(eForward->Text());
        return Group{QString("%1 Financials").arg(financials_.accountNoun),
                     Form{
                         {"Current", balance(DebtorFin.Out00)},
                         {"30 Days", balance(DebtorFin.Out30)},
                         {"60 Days", balance(DebtorFin.Out60)},
                         {"90 Days", balance(DebtorFin.Out90)},
                         {"Forward", eForward},
                         {"Total", Figure("eTotal", Round2(TotalBalance(company_, financials_.side, accountId_)))},
                     }};
    }

    static MoneyEdit* Figure(const QString& name, double amount) {
        auto* figure = new MoneyEdit(name);
        figure->SetValue(amount);
        figure->SetReadOnly();
        figure->setFocusPolicy(Qt::NoFocus);
        return figure;
    }

    // A copy, but its window, side and accountName are references and still refer to the caller's
    // objects. This and accountId_ must stay declared above qMonths, which reads them while it is
    // being made.
    const AccountFinancialsDef financials_;
    const int accountId_;
    const QString name_;
    CompanyQuery qMonths{company_, MonthlyTotals(financials_), {{"AccountId", accountId_}}};
    Grid gMonths{"gMonths", qMonths};
    Button bGraph{"bGraph", "&Graph", [this] { ShowGraph(financials_.graph, accountId_, name_, qMonths); }};
};

}  // namespace

void RegisterAccountFinancials(WindowRegistry& registry, const AccountFinancialsDef& financials) {
    // Captured by value, so the definition passed in may be a temporary; what its references and
    // pointers lead to must last as long as the registry.
    registry.Add(financials.window, [financials](Office& office, int accountId) -> std::optional<Nothing> {
        AccountFinancials(office, financials, accountId).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
