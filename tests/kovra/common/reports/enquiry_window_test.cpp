/*
 * Runs two enquiry windows through the robot user and compares the rows of their grid with the
 * customers in the database. Both come from one definition, whose fixed condition on Town is
 * joined to whatever the eCompany filter adds; they differ in window name and in when they read.
 * Return on a row goes through the definition's callback into a list that the tests look at
 * afterwards.
 */
#include "kovra/common/reports/enquiry_window.h"

#include "kovra/common/options.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

constexpr Column<QString> Company{"Company"};

// The customers of one town, found by their whole name. One enquiry reads on each change of its filter, the other
// only on Refresh.
class EnquiryFrame : public OfficeTest {
protected:
    EnquiryFrame() {
        // The names are near misses of each other: taken as a pattern, 100% would match 1000 as
        // well, and a quote doubled once too often or too seldom would swap the two Briens.
        for (const char* name : {"Acme", "O'Brien", "O''Brien", "100%", "1000", "Zed_"})
            AddCustomer(company, name, {{Debtors.Town, "Kew"}});
        // Only the fixed Town condition keeps this one out, even when it is asked for by name.
        AddCustomer(company, "Elsewhere", {{Debtors.Town, "Bree"}});
        AddEnquiries(registry, {Customers("feOnChange", EnquiryDefinition::Runs::AtOnceAndOnChange),
                                Customers("feOnRefresh", EnquiryDefinition::Runs::OnRefresh)});
    }

    EnquiryDefinition Customers(const char* window, EnquiryDefinition::Runs runs) {
        return {
            .window = window,
            .caption = "Customers Of Kew",
            .filters = {Filters::Text{"eCompany", "Company"}},
            .select = "SELECT DebtorId, Company, Town FROM Debtors",
            .conditions = {Equals("Town", QString("Kew"))},
            .where =
                [](const FilterPanel& filters) {
                    // An empty filter adds no condition at all; comparing with an empty name would
                    // find none of these customers.
                    const QString name = filters.Text("eCompany");
                    return name.isEmpty() ? Conditions() : Conditions{Equals("Company", name)};
                },
            .order = "ORDER BY Company",
            .grid = "gCustomers",
            .columns = {{.field = "Company", .caption = "Customer", .shown = EnquiryColumn::Grows},
                        {.field = "Town", .width = 12},
                        {.field = "DebtorId", .caption = "Id", .shown = EnquiryColumn::Hidden}},
            .opens = [this](Office&, const Dataset& row) { opened << row.Get(Company); },
            .runs = runs,
        };
    }

    QStringList Names() { return user.Cells("gCustomers", "Customer"); }

    QStringList opened;
};

TEST_F(EnquiryFrame, AFilterMatchesItsValueAsItStands) {
    Run("feOnChange").Screenshot("enquiry-frame");
    EXPECT_THAT(Names(), testing::ElementsAre("100%", "1000", "Acme", "O''Brien", "O'Brien", "Zed_"));
    for (const QString name : {"O'Brien", "O''Brien", "100%", "Zed_"}) {
        user.Fill("eCompany", name);
        EXPECT_THAT(Names(), testing::ElementsAre(name));
    }
    // As patterns, 100_ would find 100% and 1000, and O% both Briens; the third, pasted between
    // quotes, would make a condition that is true for any name.
    for (const char* name : {"%", "100_", "' OR ''='", "O%", "Elsewhere"}) {
        user.Fill("eCompany", name);
        EXPECT_THAT(Names(), testing::IsEmpty()) << name;
    }
}

TEST_F(EnquiryFrame, EnterOpensTheFocusedRowAndNothingOpensWithoutOne) {
    Run("feOnChange").Fill("eCompany", "Acme").Focus("gCustomers").Press(Qt::Key_Return);
    user.Fill("eCompany", "Nobody").Focus("gCustomers").Press(Qt::Key_Return);
    EXPECT_THAT(opened, testing::ElementsAre("Acme"));
}

TEST_F(EnquiryFrame, RefreshReadsWhatAnotherWorkstationHasCommittedAndKeepsThePlace) {
    Run("feOnRefresh");
    EXPECT_TRUE(user.Rows("gCustomers").isEmpty()) << "nothing is read before Refresh";
    user.Click("bRefresh");
    EXPECT_EQ(Names().size(), 6);
    // Two steps from the first row, 100%, lead past 1000 to Acme.
    user.Focus("gCustomers").Press(Qt::Key_Down, 2);
    AddCustomer(*OtherWorkstation(), "Zenith", {{Debtors.Town, "Kew"}});
    user.Fill("eCompany", "Acme");
    EXPECT_EQ(Names().size(), 6) << "the rows are read only on Refresh";
    // Emptied again before F5, so the read finds the six and Zenith; Return then shows that Acme
    // still has the focus.
    user.Fill("eCompany", "").Press(Qt::Key_F5);
    EXPECT_EQ(Names().size(), 7);
    user.Focus("gCustomers").Press(Qt::Key_Return);
    EXPECT_THAT(opened, testing::ElementsAre("Acme"));
}

TEST_F(EnquiryFrame, TheGridsLayoutIsKeptForTheNextTime) {
    Run("feOnChange");
    EXPECT_FALSE(user.Find<platform::Grid>("gCustomers").FindColumn("Id")->Visible());
    // The definition hides Id, so only a kept layout can show it in the second window.
    user.Do([this] { user.Find<platform::Grid>("gCustomers").FindColumn("Id")->SetVisible(true); }).CloseBox();
    Run("feOnChange");
    EXPECT_TRUE(user.Find<platform::Grid>("gCustomers").FindColumn("Id")->Visible());
}

}  // namespace
}  // namespace testing_support
