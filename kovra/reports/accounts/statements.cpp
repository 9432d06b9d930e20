// The monthly statements: one run of the report for each customer of a range, printed or e-mailed.

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "kovra/common/options.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/reports/accounts/customer_rows.h"
#include "kovra/reports/accounts/statement_design.h"
#include "kovra/reports/declarations.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using Filters::Tick;

constexpr Column<double> kSettlementAmount{"SettlementAmount"};
// The month-end rows hold only the four ages, so their total is calculated under the same name
// that LedgerSelect gives its own sum. The design can then ask either dataset for Total.
constexpr Column<double> kTotal{"Total", FieldType::Currency};

// What one statement is made for.
struct Statement {
    // Stays 0 in the empty Statement that is passed when only the shape of the data is wanted.
    int debtorId = 0;
    Date month;     // its first day
    Date discount;  // before which a payment earns the customer's discount; zero for no offer
};

// Gives one row for each ledger entry, with the customer, branch and aged balances repeated on it.
// The inner joins drop a customer who has no ledger entry or no DebtorFin row, while a missing
// branch or group just leaves its columns null. Branch phone, fax and ABN get a prefix because the
// customer's own columns already use the plain names.
QString LedgerSelect() {
    return "SELECT " + kCustomerColumns +
           ", DCCodes.Description AS CustomerGroup, DebtorLedger.TransNo, DebtorLedger.LDate, DebtorLedger.LTime, "
           "DebtorLedger.Type, DebtorLedger.Comments, DebtorLedger.Amount, DebtorLedger.Balance, Branch.Main, "
           "Branch.Name, Branch.Add1, Branch.Add2, Branch.Phone AS Branch_Phone, Branch.Fax AS Branch_Fax, "
           "Branch.Abn AS Branch_Abn, Branch.Logo, Branch.BranchEmail, DebtorFin.Out00, DebtorFin.Out30, "
           "DebtorFin.Out60, DebtorFin.Out90, " +
           AgedTotal("DebtorFin") +
           " AS Total FROM Debtors INNER JOIN DebtorLedger ON Debtors.DebtorId = DebtorLedger.DebtorId "
           "INNER JOIN DebtorFin ON Debtors.DebtorId = DebtorFin.DebtorId" +
           kBranchAndGroupJoins;
}

// Hangs the stored balance of the given year and month on the ledger rows through DebtorId. The
// ledger dataset must therefore exist first.
void AddMonthEndBalance(ReportData& data, Dataset& ledger, Date month) {
    Dataset& balance = data.Detail("DebtorBalance", DebtorBal, ledger, Debtors.DebtorId,
                                   {Equals("DYear", month.Year()), Equals("DMonth", month.Month())});
    balance.AddCalculated(kTotal, [&balance] {
        // Rounded because a sum of doubles can end a hair off the cent.
        return Round2(balance.Get(DebtorBal.Out00) + balance.Get(DebtorBal.Out30) + balance.Get(DebtorBal.Out60) +
                      balance.Get(DebtorBal.Out90));
    });
}

// Fills the report for one customer and one month. The ledger query comes first, since the
// calculated columns and the month-end detail are attached to it; the two variables at the end
// steer the design.
void StatementRows(ReportData& data, const Statement& statement) {
    Company& company = data.company;
    const Date month = statement.month;
    // Both ends of the month are included: for February 2024 the rows run from the 1st to the
    // 29th. Sorting by time within the date keeps the entries of one day in sequence, so that the
    // stored Balance reads down the page.
    Dataset& ledger = data.Query("Statements", LedgerSelect(),
                                 data.Where() << Equals("Debtors.DebtorId", statement.debtorId)
                                              << Equals("DebtorLedger.DebtorId", statement.debtorId)
                                              << Compared("DebtorLedger.LDate", ">=", month)
                                              << Compared("DebtorLedger.LDate", "<=", month.EndOfMonth()),
                                 "ORDER BY DebtorLedger.LDate, DebtorLedger.LTime");
    // Only a Sales row has its TransNo taken as an invoice number; the others get an empty order
    // number without a lookup.
    ledger.AddCalculated(Tran.OrderNo, [&company, &ledger] {
        const TranKey invoice{ledger.Get(DebtorLedger.TransNo), TranKind::Invoice};
        return ledger.Get(DebtorLedger.Type) == "Sales" ? company.Lookup(Tran.OrderNo, invoice) : QString();
    });
    const Date ledgerMonth = LedgerMonth(company, kCustomers);
    // The offer is a percentage of the current age alone: 2.5 % on an Out00 of 400 gives 10.00. It
    // is made just for the ledger month, because DebtorFin does not hold the figures of another
    // month. Whether it is offered is worked out now and kept by value, as the data can outlive
    // the Statement that was passed in.
    ledger.AddCalculated(kSettlementAmount, [&ledger, offered = !statement.discount.IsZero() && month == ledgerMonth] {
        const double percentage = ledger.Get(Debtors.DiscAmt);
        return offered && percentage > 0 ? Round2(percentage / 100 * ledger.Get(DebtorFin.Out00)) : 0;
    });
    AddMonthEndBalance(data, ledger, month);
    // The quoted slashes are literal, so the text does not follow the date separator of the
    // machine. The design compares this text with that of a zero date, so the two formats must
    // stay alike.
    data.SetVariable("DiscountDate", FormatDateTime("dd'/'mm'/'yyyy", statement.discount));
    // Tells the design to take the aged balances from the month-end row instead of DebtorFin.
    data.SetVariable("PreviousMonth", month < ledgerMonth);
}

void CheckRange(const FilterPanel& filters) {
    for (const char* box : {"eFromDebtor", "eToDebtor"}) {
        if (filters[box].IsEmpty())
            filters[box].Refuse("Please choose a customer.");
    }
    // Month() builds a date from this year, so one that cannot be encoded is refused. 1 January is
    // enough for the test, as the month comes from a fixed list of twelve.
    if (!Date::TryEncode(filters["eYear"].AsInteger(), 1, 1))
        filters["eYear"].Refuse("Please enter a valid year.");
}

ReportDefinition Definition() {
    Filters::OneOf months{.name = "rgMonth", .title = "Month", .columns = 4};
    // January gets index 0, which is why Month() adds 1 and the window's constructor takes 1 away.
    for (int month = 1; month <= 12; ++month)
        months.options.push_back({MonthName(month)});
    const QString total = AgedTotal("DebtorFin");
    // The conditions name DebtorFin, which LedgerSelect joins, and so test its figures whichever
    // month is chosen. A total of -12.50 meets the second and third, one of 0.003 none of the
    // three; All Accounts adds no condition.
    const Filters::OneOf balances{"rgWhat",
                                  "What To Print",
                                  {{"Positive Balance", IsPositive(total)},
                                   {"Negative Balance", IsNegative(total)},
                                   {"Non Zero Balance", IsNotZero(total)},
                                   {"All Accounts"}},
                                  2};
    return {
        .window = kStatementsWindow,
        .caption = "Monthly Statements For Customers",
        .name = "Monthly Statements",
        .filters = {Filters::Lookup{"eFromDebtor", "From Customer", Lists::Customers},
                    Filters::Lookup{"eToDebtor", "To Customer", Lists::Customers}, months,
                    Filters::Number{"eYear", "Year", "0"}, Filters::Branch("Debtors.BranchId"), Filters::AccountType(),
                    Filters::Text{"eStatementText", "Statement Text"}, balances,
                    Filters::Remembered(Tick("cbPrintDiscounts", "Print Customer Discounts")),
                    Filters::Remembered(
                        Tick("cbPrintClient", "Print \"Client\" Customers").Unless("Debtors.UseClient <> True")),
                    Filters::Remembered(Tick("cbEmail", "Email Statements Where Possible"))},
        .focus = "rgMonth",
        .functionKeys = false,
        .check = CheckRange,
        .rows = [](ReportData& data) { StatementRows(data, {}); },
        .variables = {{"StatementText", "eStatementText"}},
        .design = StatementDesign,
    };
}

// Replaces the usual single run of a report with one run for each customer. Print, Preview and
// BuildForDesigner all go through ForEachStatement and differ in the function they give it, whose
// false result ends the run.
class StatementsWindow : public ReportWindow {
public:
    explicit StatementsWindow(Office& office) : ReportWindow(office, Definition()) {
        bPreview.SetHint("Clicking preview will show the first customers\nstatement for you to check.");
        report_.OnProgress.Clear();  // the bar counts customers
        // Presets the range to the first and last customer in the order of iCompany, the index
        // that ForEachStatement walks. With no customers the two boxes are not filled here.
        if (Records customers = company_.All(Debtors.iCompany)) {
            filters_["eFromDebtor"].SetValue(customers.Get(Debtors.DebtorId));
            customers.Last();
            filters_["eToDebtor"].SetValue(customers.Get(Debtors.DebtorId));
        }
        // Starts on the ledger month, the one month for which a discount can be offered.
        const Date month = LedgerMonth(company_, kCustomers);
        filters_["rgMonth"].SetValue(month.Month() - 1);
        filters_["eYear"].SetValue(month.Year());
    }

private:
    // A statement is e-mailed when the box is ticked, the customer has EmailStatement set and an
    // address is found; failing one of these it goes to the printer. The result of either way
    // decides whether the run goes on.
    void Print() override {
        bool first = true;
        ForEachStatement([&](int debtorId) {
            const bool showDialog = std::exchange(first, false);
            const QString address = GetDebtorEmail(company_, debtorId, "Monthly Account");
            if (filters_.Checked("cbEmail") && company_.Lookup(Debtors.EmailStatement, {debtorId}) &&
                !address.isEmpty())
                return EmailStatement(debtorId, address);
            return PrintReport(report_, 1, showDialog);
        });
    }

    void Preview() override {
        ForEachStatement([this](int) {
            PreviewReport(report_);
            return Question("Preview next statement?");
        });
    }

    // Stops at the first customer who has a statement, so the designer gets real rows to show; if
    // nobody has one, it gets the fields alone.
    std::unique_ptr<ReportData> BuildForDesigner() override {
        return ForEachStatement([](int) { return false; });
    }

    // Index 1 with the year 2024 gives 1 February 2024.
    Date Month() const { return {filters_["eYear"].AsInteger(), filters_["rgMonth"].AsInteger() + 1, 1}; }

    // Fills the report for each customer who has a statement, until `output` gives false. Gives what it then holds.
    std::unique_ptr<ReportData> ForEachStatement(const std::function<bool(int debtorId)>& output) {
        // The numbers are collected before the first statement is built, which gives the progress
        // bar its total.
        std::vector<int> customers;
        for (const Records& customer :
             company_.Range(Debtors.iCompany, {filters_.Text("eFromDebtor")}, {filters_.Text("eToDebtor")}))
            customers.push_back(customer.Get(Debtors.DebtorId));

        pb.Start(static_cast<int>(customers.size()));
        for (const int debtorId : customers) {
            // Stepped before the test for rows, so that customers without a statement count too
            // and the bar reaches its end.
            pb.Step();
            // The discount date stays zero unless the box below is ticked, and StatementRows then
            // makes no offer.
            Statement statement{debtorId, Month()};
            if (filters_.Checked("cbPrintDiscounts"))
                statement.discount = AskDiscountDate().value_or(UsualDiscountDate());
            // The data lives until the end of this pass, so output must be done with it by then.
            // Only when output gives false is it handed on to the caller.
            auto data = Build([&](ReportData& rows) { StatementRows(rows, statement); });
            // No rows means that the customer has no statement for this month, and output is not
            // called.
            if (!report_.FindDataset("Statements")->IsEmpty() && !output(debtorId))
                return data;
        }
        // Reached when nobody stopped the run. The report is left with its fields but without the
        // last customer's rows.
        return Build([](ReportData& rows) { StatementRows(rows, {}); }, ReportData::Extent::FieldsOnly);
    }

    // False when there is no point in going on: the mail program that failed would fail for everyone.
    bool EmailStatement(int debtorId, const QString& address) {
        const Records customer = company_.Find(Debtors, {debtorId});
        const QString title = "Statement for " + FormatDateTime("mmmm yyyy", Month());
        EMailDetails message = NewMessage(company_);
        message.ToName = customer.Get(Debtors.Company);
        message.ToAddress = address;
        // Trimming removes the joining space when no subject is set in the options, which leaves
        // for example "Statement for March 2024".
        message.Subject = (Options::StatementSubject.Get(company_) + ' ' + title).trimmed();
        // A statement covers many transactions, so -1 is passed where a template would get a
        // transaction number.
        LoadBodyTemplates(company_, message, "Statement",
                          {.tranNo = -1,
                           .tranType = "Monthly Statement",
                           .accountId = debtorId,
                           .company = customer.Get(Debtors.Company),
                           .first = customer.Get(Debtors.First),
                           .surname = customer.Get(Debtors.Surname),
                           .branch = CustomerBranchDetails(company_, debtorId)});
        // A mail program may read the file long after the next customer's has been written.
        const QString fileName = QString("%1 - Account %2").arg(title).arg(debtorId);
        // Over SMTP a failure may concern this one message, so the run goes on; by another route
        // it ends. The options are read only after a failure.
        return EmailReport(company_, message, report_, fileName) || ReadEmailOptions(company_).route == MailRoute::Smtp;
    }
};

}  // namespace

std::unique_ptr<Window> MakeStatementsWindow(Office& office) {
    return std::make_unique<StatementsWindow>(office);
}

}  // namespace kovra
