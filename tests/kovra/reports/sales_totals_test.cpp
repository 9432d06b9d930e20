/*
 * Checks the monthly sales reports of a generated company against totals worked out again from its
 * tables. Months walks the finalised documents line by line, while the tests also read the stored
 * monthly totals, so that documents, stored totals and paper have to agree. Amounts are added as
 * long double and compared either within half a cent or as text made by Money, in the form the
 * reports print. The size checks ahead of the loops matter, since a loop over no data would pass
 * without comparing anything.
 */
#include <map>

#include "devtools/sample/sample_company.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The minus goes before the dollar sign, so the figure itself is formatted from the absolute
// value: -1234.5 gives -$1,234.50. The limit of half a cent keeps a leftover such as -0.004 from
// printing as a negative zero; it gives $0.00.
std::string Money(long double amount) {
    return (amount < -0.005 ? "-$" : "$") + FormatFloat("#,##0.00", std::abs(Round2(amount))).toStdString();
}

// What the invoices and credits of a month come to, worked out from their lines.
struct Month {
    long double sales = 0;
    long double text = 0;
    long double costs = 0;
    long double delivery = 0;
    long double discounts = 0;
    // Filled from the delivery charge of credits; the same field of an invoice goes to delivery.
    long double handling = 0;
};

// The analyses of a small company that has traded for a year, read against its monthly totals and its documents.
class SalesTotals : public ReportTest {
protected:
    // Runs once all the members below are built, so the user is logged on before a test opens its
    // first window.
    SalesTotals() { sample.User().Logon("Manager", ""); }
    ~SalesTotals() override {
        // The body of a destructor runs before the members are destroyed. Windows left open must
        // close here, while the company and office they work on still exist.
        user.Do([this] { host.CloseAll(); });
    }

    // Called while sample is being initialised, so it may use only members declared before that
    // one, which here means folder.
    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 48, .items = 24, .customers = 8});
    }

    // Opens a window on the generated company. The inherited Run is not used here, as these
    // windows must come from sampleOffice.
    void Open(const QString& name) {
        user.Do([=, this] { sampleOffice.Run(name); });
    }

    // The finalised invoices and credits, passing `wanted`, by the first day of their month.
    std::map<Date, Month> Months(const std::function<bool(const Records&)>& wanted = {}) {
        std::map<Date, Month> months;
        for (const Records& document : sample.All(Tran)) {
            const QString kind = document.Get(Tran.TranType);
            // The filter is tested for being set before it is called, because calling an empty
            // std::function throws.
            if (!IsOneOf(kind, {TranKind::Invoice, TranKind::FinalCustomerCredit}) || (wanted && !wanted(document)))
                continue;
            // The first day of the month is the key, and the first document of a month creates its
            // entry with all sums at zero.
            Month& month = months[document.Get(Tran.FinalisedDate).StartOfMonth()];
            const int sign = kind == TranKind::Invoice ? 1 : -1;
            for (const Records& line : sample.Range(TranDetail, TranKeyOf(document))) {
                const int item = line.Get(TranDetail.StockId);
                (item == kTextItem ? month.text : month.sales) += sign * line.Get(TranDetail.LinePrice);
                // Costs come from the item as it stands now, not from the line, and are rounded
                // line by line before they are added. Two lines of 1.004 therefore make 2.00,
                // where rounding the sum would give 2.01.
                month.costs += sign * Round2(sample.Lookup(Stock.CostPrice, {item}) * line.Get(TranDetail.DefQtySupp));
            }
            // Charges are kept positive for both kinds of document; the profit formula decides
            // which of them are added and which taken off.
            if (sign > 0) {
                month.delivery += document.Get(Tran.DeliveryCharge);
                month.discounts += document.Get(Tran.Discount);
            } else {
                month.handling += document.Get(Tran.DeliveryCharge);
            }
        }
        return months;
    }

    // The window takes the month by its name and the year as a number in a separate field.
    void ChooseMonth(Date month) {
        user.Choose("eMonth", MonthName(month.Month())).Fill("eYear", QString::number(month.Year()));
    }

    // The order of these three matters. The company is created inside the folder and the office
    // refers to the company; destruction runs the other way, so the folder goes last.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

TEST_F(SalesTotals, EachMonthAgreesWithTheStockSalesAndTheInvoices) {
    std::map<Date, long double> stockSales;
    std::map<Date, long double> textSales;
    for (const Records& row : sample.All(StockSales)) {
        // Year and month are turned into the first day of the month, the same key that Months
        // uses, so that the maps can be read side by side.
        const Date month(row.Get(StockSales.Year), row.Get(StockSales.Month), 1);
        (row.Get(StockSales.StockId) == kTextItem ? textSales : stockSales)[month] += row.Get(StockSales.Sales);
    }
    const std::map<Date, Month> months = Months();
    ASSERT_EQ(months.size(), 12u);

    Open("frSalesAnalysis");
    for (const auto& [day, month] : months) {
        SCOPED_TRACE(FormatDateTime("mmmm yyyy", day).toStdString());
        // Reading a missing month with [] gives zero, so a month that has documents but no stored
        // totals fails here.
        EXPECT_NEAR(static_cast<double>(month.sales), static_cast<double>(stockSales[day]), 0.005);
        EXPECT_NEAR(static_cast<double>(month.text), static_cast<double>(textSales[day]), 0.005);
        ChooseMonth(day);
        // Handling and delivery are income beside the goods, while costs and discounts are taken
        // off.
        const long double profit =
            month.sales + month.text + month.handling + month.delivery - month.costs - month.discounts;
        EXPECT_THAT(Printed(), Shows("Total sales this month : " + Money(stockSales[day]),
                                     "Plus text items this month : " + Money(textSales[day]),
                                     "Plus handling charges this month : " + Money(month.handling),
                                     "Plus delivery charges this month : " + Money(month.delivery),
                                     "Less total costs this month : " + Money(month.costs),
                                     "Less discounts this month : " + Money(month.discounts),
                                     "Gross Profit this month : " + Money(profit)));
    }

    // The year to date runs from July.
    long double year = 0;
    // January is the month chosen below, so the sum takes July 2023 to January 2024 and leaves out
    // the months on either side.
    for (const auto& [day, sales] : stockSales)
        year += day >= Date(2023, 7, 1) && day < Date(2024, 2, 1) ? sales : 0;
    ChooseMonth(Date(2024, 1, 1));
    EXPECT_THAT(Printed(), Shows("Total sales this month : " + Money(stockSales[Date(2024, 1, 1)]) +
                                 " this year : " + Money(year)));
}

TEST_F(SalesTotals, EachBranchAgreesWithItsInvoices) {
    std::map<int, QString> branches;
    for (const Records& branch : sample.All(Branch))
        branches[branch.Get(Branch.BranchId)] = branch.Get(Branch.Name);
    // With a single branch the filter could do nothing and the test would still pass.
    ASSERT_GE(branches.size(), 2u);

    Open("frMonthAnalysis");
    const Date march(2024, 3, 1);
    ChooseMonth(march);
    // This sum hides the fixture's member of the same name until the end of the test.
    long double company = 0;
    for (const auto& [id, name] : branches) {
        SCOPED_TRACE(name.toStdString());
        // A branch without documents in March gets a new entry full of zeros, and the report must
        // then print zeros for it.
        const Month month = Months([id](const Records& document) { return document.Get(Tran.BranchId) == id; })[march];
        company += month.sales;
        user.Fill("eBranch", name);
        EXPECT_THAT(Printed(), Shows("Total sales this month : " + Money(month.sales),
                                     "Less total costs this month : " + Money(month.costs), name.toStdString()));
    }
    // The branches together must reach the figure for the whole company, which shows that no
    // document belongs to a branch outside the list.
    EXPECT_NEAR(static_cast<double>(company), static_cast<double>(Months()[march].sales), 0.005);
}

// A design of the user's prints each group's column, which holds what the customers of that group bought.
TEST_F(SalesTotals, EachCustomerGroupAgreesWithItsCustomersSales) {
    std::map<int, long double> bought;  // by group, in March 2024
    for (const Records& row : sample.All(DebtorSales)) {
        // The stored totals are by customer, so each row is added to the group its customer
        // belongs to now.
        if (row.Get(DebtorSales.Year) == 2024 && row.Get(DebtorSales.Month) == 3)
            bought[sample.Lookup(Debtors.DebtorCodeId, {row.Get(DebtorSales.DebtorId)})] += row.Get(DebtorSales.Sales);
    }
    std::vector<int> groups;  // in the order of their columns
    for (const Records& group : sample.Range(Codes.iTypeDesc, {QString(CodeKind::CustomerGroup)}))
        groups.push_back(group.Get(Codes.CodeId));
    // The design below prints two group columns and their total, so the test holds for exactly two
    // groups.
    ASSERT_EQ(groups.size(), 2u);

    namespace look = platform::report::look;
    // Each row prints as five cells split by semicolons. The first is the name of the dataset,
    // which lets the loop below tell the rows of the two pages apart.
    const auto page = [](const QString& name, const QString& dataset) {
        const platform::report::Band band{
            .dataset = dataset,
            .items = {look::Paragraph({0, 0, 190, 5}, dataset + ";[ManCodeId];[SMTD1];[SMTD2];[SMTDT]")}};
        return platform::report::Page{.name = name, .bands = {band}};
    };
    // The design is saved and named before the window opens; bOpen then loads it into the report.
    user.Do([&] {
        SaveListDesign(sample, "Monthly Sales Analysis Report",
                       {.pages = {page("Page1", "Sales"), page("Page2", "Summary")}});
    });
    user.Keys("Mine").Click("bSave");
    Open("frMonthAnalysis");
    user.Click("bOpen");
    ChooseMonth(Date(2024, 3, 1));

    std::array<long double, 3> columns{};
    // A line without exactly five cells is no row of the design and is passed over.
    for (const QString& line : QString::fromStdString(Printed()).split('\n')) {
        const QStringList cells = line.trimmed().split(';');
        // Of the summary only the text lines are goods that were bought.
        if (cells.size() != 5 || (cells[0] != "Sales" && (cells[0] != "Summary" || cells[1] != "-99")))
            continue;
        // The three amounts stand in cells 2 to 4, after the dataset and the code.
        for (size_t column = 0; column < columns.size(); ++column)
            columns[column] += cells[static_cast<qsizetype>(column) + 2].toDouble();
    }
    EXPECT_EQ(Money(columns[0]), Money(bought[groups[0]]));
    EXPECT_EQ(Money(columns[1]), Money(bought[groups[1]]));
    EXPECT_EQ(Money(columns[2]), Money(bought[groups[0]] + bought[groups[1]]));
    // Guards against an agreement of zeros, which the comparisons above would accept.
    EXPECT_GT(columns[2], 0);
}

// The gross margin of each sales person's invoices of a month, against their lines.
TEST_F(SalesTotals, EachStaffMembersMarginAgreesWithTheirInvoices) {
    std::map<int, std::pair<long double, long double>> staff;  // sales and costs
    for (const Records& document : sample.All(Tran)) {
        const Date day = document.Get(Tran.FinalisedDate);
        if (document.Get(Tran.TranType) != TranKind::Invoice || day < Date(2024, 2, 1) || day > Date(2024, 2, 29))
            continue;
        // The first invoice of a sales person creates the pair with both sums at zero; the names
        // then refer to the stored sums, not to copies.
        auto& [sales, costs] = staff[document.Get(Tran.StaffId)];
        for (const Records& line : sample.Range(TranDetail, TranKeyOf(document))) {
            const double qty = line.Get(TranDetail.DefQtySupp);
            const double own = line.Get(TranDetail.CostPrice);
            sales += qty * line.Get(TranDetail.Price);
            // The cost on the line counts unless it rounds to zero: 18.00 is kept, while 0.004
            // gives way to the cost of the item.
            costs += qty * (Round2(own) != 0 ? own : sample.Lookup(Stock.CostPrice, {line.Get(TranDetail.StockId)}));
        }
    }
    ASSERT_GE(staff.size(), 2u);

    Open("frGrossMargin");
    // With estimates and orders off only invoices are left, to match the documents added up above.
    user.Check("cbEst", false).Check("cbOrd", false).Fill("eFrom", "1/2/2024").Fill("eTo", "29/2/2024");
    for (const auto& [staffId, totals] : staff) {
        const QString name = sample.Lookup(Codes.Description, {staffId});
        SCOPED_TRACE(name.toStdString());
        user.Fill("eStaff", name);
        const auto& [sales, costs] = totals;
        EXPECT_THAT(Printed(), Shows("Totals " + Money(sales) + ' ' + Money(costs)));
    }
}

// The ranking by the monthly totals of a year that spans two calendar years.
TEST_F(SalesTotals, StockTopSalesAddTheMonthlyTotalsOfTheYear) {
    std::map<int, long double> sales;
    for (const Records& row : sample.All(StockSales)) {
        // Year and month become one number that sorts by time, 202304 for April 2023, so a range
        // across the new year needs just two comparisons.
        const int month = row.Get(StockSales.Year) * 100 + row.Get(StockSales.Month);
        if (month >= 202304 && month <= 202403 && row.Get(StockSales.StockId) != kTextItem)
            sales[row.Get(StockSales.StockId)] += row.Get(StockSales.Sales);
    }
    // An item sold by the metre ranks above one that is not, whatever they sold; within the same
    // kind the larger sales win. The result is thus the best seller among the metre items, which
    // the report prints first.
    const auto best = std::ranges::max_element(sales, [&](const auto& a, const auto& b) {
        const bool aMetres = sample.Lookup(Stock.Unit, {a.first}) == "M";
        const bool bMetres = sample.Lookup(Stock.Unit, {b.first}) == "M";
        return aMetres != bMetres ? bMetres : a.second < b.second;
    });
    // The search gives end when there are no sales, and best is dereferenced below.
    ASSERT_NE(best, sales.end());

    Open("frStockTopSales");
    // The year 1989 is entered on purpose to bring up the refusal; the valid year follows once the
    // message is dismissed.
    user.Choose("eFromMonth", "April").Fill("eFromYear", "2023").Choose("eToMonth", "March").Fill("eToYear", "1989");
    user.Click("bPrint");
    EXPECT_EQ(user.MessageTitle(), "Error");
    user.Dismiss("Please enter a to year greater than 1990.");
    user.Fill("eToYear", "2024").Choose("rgWhat", "Item Sales By Dollars").Fill("eCount", "1");
    const std::string printed = Printed();
    // The line break ties the item to the heading above it, so it has to be the first one listed
    // under its unit.
    EXPECT_THAT(printed, Shows("For April 2023 to March 2024",
                               "Stock Unit : M\n" + std::to_string(best->first) + ' ' +
                                   sample.Lookup(Stock.Description, {best->first}).toStdString()));
    EXPECT_THAT(printed, Shows(Money(best->second) + "\n"));
}

}  // namespace
}  // namespace kovra
