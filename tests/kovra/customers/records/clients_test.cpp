/*
 * Works the clients list with its record and contact windows: which entries a client must have,
 * marking for archiving, searching, and the contact log. The record window is filled step by step,
 * and each OK is refused until the next missing entry is supplied. Rights are taken away by
 * logging on again before the list is reopened.
 */
#include "kovra/customers/records/records.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class ClientLists : public OfficeTest {
protected:
    ClientLists() { RegisterClients(registry); }
};

TEST_F(ClientLists, AClientIsCheckedNamedAndMarkedForArchiving) {
    Run("fClients").Click("bNew").Screenshot("client").Click("OK").Dismiss("A surname or company must be entered.");
    user.Fill("Surname", "Lee").Fill("First", "Ann").Check("cbDeliverySame", false).Click("OK");
    // Unticking the box makes a separate delivery address compulsory; ticking it again lifts that
    // demand, and the check moves on to the phone numbers.
    user.Dismiss("A delivery address must be entered.").Check("cbDeliverySame").Click("OK");
    user.Dismiss("A phone number or mobile number must be entered.").Fill("Mobile", "0400").Click("OK");
    // With no company given, the list shows surname and first name in its place.
    EXPECT_EQ(user.Cell("gList", "Company"), "Lee, Ann");

    user.Click("bArchive").Answer("Are you sure you want to mark the client \"Lee, Ann\" for archiving ?", Yes);
    user.Click("bArchive").Dismiss("This client is already flagged for archiving.").Click("Close");

    LogOnWithout({Rights.NewClient});
    EXPECT_FALSE(Run("fClients").Visible("bNew"));
}

TEST_F(ClientLists, ClientsAreSearchedByTheChosenColumnAndHaveTheirOwnContactLog) {
    AddClient(company, "Ann", "Abbot", {{Clients.Phone, "9000"}});
    const int zed = AddClient(company, "Zed", "Young", {{Clients.Phone, "1000"}});
    // Customers and clients share the contact table and may have the same number. This row has
    // Zed's number but belongs to a customer, so the client's log must not show it.
    company.Insert(DebtorContact, {{DebtorContact.DebtorId, zed},
                                   {DebtorContact.ContactType, "D"},
                                   {DebtorContact.ContactDate, Date(2024, 1, 2)},
                                   {DebtorContact.Remarks, "Of a customer"}});

    Run("fClients").Choose("kcSearch", "Phone").Type("eSearch", "10");
    // The search orders the list by phone and moves to the match without hiding the others: 1000
    // comes before 9000.
    EXPECT_THAT(user.Cells("gList", "Surname"), ElementsAre("Young", "Abbot"));
    user.Click("bContact").TypeCell("gContact", "Remarks", "Called").Screenshot("contacts").Click("Close");
    EXPECT_THAT(user.Click("bContact").Cells("gContact", "Remarks"), ElementsAre("Called"));
    // Both rows are in the table, though the window listed only the client's own.
    EXPECT_EQ(company.Range(DebtorContact, {zed}).Count(), 2);
}

}  // namespace
}  // namespace testing_support
