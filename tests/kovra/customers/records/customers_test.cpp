/*
 * Exercises the customer list, record, search and enquiry windows, comparing what is typed with
 * the Debtors record and the financial and ledger rows that belong to it. Windows that return a
 * customer write the id into the optional passed to Ask, which stays empty until they close with a
 * result. Acme is added before any window is opened, so the next customer gets the id acme + 1.
 */
#include "kovra/common/pickers/pickers.h"
#include "kovra/customers/records/records.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

class CustomerRecordsTest : public OfficeTest {
protected:
    CustomerRecordsTest() {
        RegisterPickers(registry);
        RegisterCustomerLists(registry);
        RegisterCustomerRecord(registry);
    }

    int LedgerRows(int debtorId) {
        int rows = 0;
        // Only the number of rows is wanted, so the loop variable is marked as unused on purpose.
        for ([[maybe_unused]] const Records& row : company.Range(DebtorLedger.iDebtor, {debtorId}))
            ++rows;
        return rows;
    }

    const int acme =
        AddCustomer(company, "Acme Builders", {{Debtors.Phone, "03 5550 1234"}, {Debtors.AccountType, "C"}});
};

TEST_F(CustomerRecordsTest, ACustomerTypedByKeysAloneGetsAnAccountAndIsFoundBySearch) {
    Run("fDebtors").Press(Qt::AltModifier | Qt::Key_N);
    // Each tab moves one field on and a doubled tab skips a field, so these strings depend on the
    // tab order of the record window. A field added or moved there means changing them.
    user.Keys("\t12 345 678 901\tSmith\tJo\t(03) 5550-9876\t\tjo@example.com\t\t9 Quay St\t\tKew\t3101\t\t\t\t\t");
    user.Keys("Acc\tRetail\tTrade\tHead\tPat\t5000\t30 days\t").Screenshot("customer-record").Keys("\n");
    EXPECT_EQ(user.Screenshot("customer-list").Cell("gList", "Company"), "Smith, Jo");

    std::optional<int> id;
    // The search finds the customer by town and ignores case, as Kew was typed above.
    Ask(Windows::CustomerSearch, {}, id).Keys("kew\n");
    // value() throws if the search returned nothing, so the later uses of *id are reached only
    // with an id present.
    const Records customer = company.Find(Debtors, {id.value()});
    // The phone is also stored as bare digits, without the brackets, space and hyphen that were
    // typed.
    EXPECT_EQ(customer.Get(Debtors.PhoneUnFormatted), "0355509876");
    EXPECT_EQ(customer.Get(Debtors.CreditLimit), 5000);
    EXPECT_TRUE(company.Exists(DebtorFin, {*id}));
    user.Keys("\n").Fill("eFax", "1").Click("OK");
    // Saving the existing customer a second time must not add another ledger row to the one made
    // at its creation.
    EXPECT_EQ(LedgerRows(*id), 1);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(CustomerRecordsTest, EachMissingEntryIsAskedForInTurnAndNothingIsStoredMeanwhile) {
    std::optional<int> id;
    Ask(Windows::CustomerRecord, {}, id).Keys("\n").Dismiss("A company or a surname must be entered.");
    // The text is typed without choosing a box, so it reaches the right one only because each
    // refusal moves the focus to the missing entry.
    user.Keys("Bell Tiling\n").Dismiss("Please choose a customer account type.");
    user.Keys("Lay\t\n").Dismiss("A phone or mobile number must be entered.");
    user.Keys("\t0400 555 111\n").Dismiss("A customer type must be entered.");
    user.Keys("Whole\t\n").Dismiss("A customer group must be entered.");
    user.Keys("Trade\t\n").Dismiss("A customer branch must be entered.");
    // The town goes to the street address and the rest to the postal one. Neither is complete, and
    // the two halves do not count as one address.
    user.Keys("Head\t").Fill("ePostAdd1", "PO Box 4").Fill("eTown", "Kew").Fill("ePostPCode", "3101").Keys("\n");
    user.Dismiss("An address, town and post code must be entered for either the address or the postal address.");
    EXPECT_FALSE(company.Exists(DebtorFin, {acme + 1}));

    user.Fill("ePostTown", "Kew").Keys("\n");
    EXPECT_EQ(id, acme + 1);
    EXPECT_EQ(company.Lookup(Debtors.DebtorType, {acme + 1}), "W");
}

TEST_F(CustomerRecordsTest, ThePortalButtonsSaveFirstAndNeedTheirRight) {
    QString nameWhenAsked;
    // Stands in for the real window and notes the company name stored at the moment it is asked
    // for, which shows that the record was saved before the button's window opened.
    registry.Add(Windows::CustomerManufacturers, [&](Office&, int debtorId) {
        nameWhenAsked = company.Lookup(Debtors.Company, {debtorId});
        return std::optional(Nothing{});
    });
    Ask(Windows::CustomerRecord, {.id = acme}).Keys("Acme Homes").Click("bWeb").Click("OK");
    EXPECT_EQ(nameWhenAsked, "Acme Homes");

    LogOnWithout({Rights.CustomerLogin});
    Ask(Windows::CustomerRecord, {.id = acme});
    EXPECT_FALSE(user.Visible("bWeb") || user.Visible("bLogin"));
}

TEST_F(CustomerRecordsTest, OnlyACustomerThatNothingRefersToIsDeleted) {
    const int bell = AddCustomer(company, "Bell Tiling");
    const int cole = AddCustomer(company, "Cole Homes");
    // Acme is held by an invoice and Bell by a contact entry, while Cole has nothing. The refusal
    // names the table in brackets.
    AddInvoice(company, acme, {TextLine("Laying", 100)});
    company.Insert(DebtorContact, {{DebtorContact.DebtorId, bell}});

    Run("fDebtors").Click("bDelete").Dismiss("This customer is in use and cannot be deleted (Tran).");
    user.Press(Qt::Key_Down).Click("bDelete").Dismiss("This customer is in use and cannot be deleted (DebtorContact).");
    user.Press(Qt::Key_Down).Click("bDelete").Answer("Are you sure you want to delete customer \"Cole Homes\" ?", Yes);
    EXPECT_THAT(user.Cells("gList", "Company"), ElementsAre("Acme Builders", "Bell Tiling"));
    // The financial row goes together with the customer.
    EXPECT_FALSE(company.Exists(DebtorFin, {cole}));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(CustomerRecordsTest, TheListKeepsItsAccountTypeAndShowsFlaggedCustomers) {
    const int bell = AddCustomer(company, "Bell Tiling");
    // Acme has account type C, so choosing Account leaves Bell alone in the list and makes it the
    // one that is marked.
    Run("fDebtors").Choose("eAcctType", "Account").Click("bArchive");
    user.Answer("Are you sure you want to mark the customer \"Bell Tiling\" for archiving ?", Yes).Click("bClose");
    EXPECT_TRUE(company.Lookup(Debtors.Archive, {bell}));
    // The list is opened anew without choosing a type, so the earlier choice must have been kept.
    EXPECT_THAT(Run("fDebtors").Cells("gList", "Company"), ElementsAre("Bell Tiling"));
    user.Click("bArchive").Dismiss("This customer is already flagged for archiving.");
}

TEST_F(CustomerRecordsTest, AContactIsLoggedAgainstTheFocusedCustomer) {
    Run("fDebtors").Click("bContact").TypeCell("gContact", "Remarks", "Will pay on Friday");
    user.Screenshot("contact-log").Click("bClose");
    EXPECT_EQ(company.Find(DebtorContact, {acme}).Get(DebtorContact.Remarks), "Will pay on Friday");
}

TEST_F(CustomerRecordsTest, TheEnquiryOnlyShows) {
    Run("feDebtors").Screenshot("customer-enquiry").Keys("\n").Screenshot("customer-view");
    EXPECT_EQ(user.Text("Cust Type"), "Retail Price");
    EXPECT_FALSE(user.Enabled("eCompany"));
    user.Click("bClose");

    // No customer has this id. The message is followed by an empty window that still has to be
    // closed, and looking must not create the record.
    Ask(Windows::CustomerView, acme + 1).Dismiss("Could not find the chosen debtor to dsiplay.").Click("bClose");
    EXPECT_FALSE(company.Exists(Debtors, {acme + 1}));
}

}  // namespace
}  // namespace kovra
