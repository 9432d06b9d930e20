/*
 * Exercises what the rest of the program expects of an open company: its settings, access rights,
 * transactions, message queue, counters and lookups of branches and addresses. Several tests bring
 * in a second workstation on the same data, to show that settings and counters are shared and not
 * held by one connection. Messages and transactions belong together here, since a message given
 * inside a transaction is held back until the outcome is settled.
 */
#include "kovra/procs/counters.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/settings.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using OpenCompany = testing_support::CompanyTest;

TEST_F(OpenCompany, StartsWithItsSettingsAndItsManager) {
    EXPECT_TRUE(IsCompanyFolder(companyFolder));
    EXPECT_EQ(company.IniCompanyName(), "Test_Company");
    EXPECT_EQ(company.Setting(System.CurrMonth), 3);
    EXPECT_EQ(company.Setting(System.CredCurrYear), 2024);
    EXPECT_EQ(company.Setting(System.DefaultShade), "NA");
    EXPECT_EQ(company.Range(Codes.iCodeType, {CodeKind::PriceType}).Count(), 8);
    for (const Right& right : AllRights())
        EXPECT_TRUE(company.TestAccess(right)) << right.name;

    EXPECT_EQ(SystemInfoStr(company, 5).label, "Stock Group");
    // The change is made through another connection, yet the next read here must show it. A label
    // remembered from the first call would fail.
    OtherWorkstation()->ChangeSettings(System, {{System.InfoLabel5, "Range"}});
    EXPECT_EQ(SystemInfoStr(company, 5).label, "Range");
}

TEST_F(OpenCompany, KeepsMessagesUntilTheTransactionHasEnded) {
    {
        // The scope is left without a commit, so the customer is rolled back. The message still
        // comes out, but not before the block has ended.
        const Transaction uncommitted(company);
        AddCustomer(company, "Acme");
        company.Information("Hello");
        EXPECT_THAT(prompts.TakeMessages(), IsEmpty());
    }
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre("Hello"));
    EXPECT_FALSE(company.All(Debtors));
}

TEST_F(OpenCompany, CannotCommitAfterAnInnerScopeHasFailed) {
    {
        Transaction outer(company);
        AddCustomer(company, "Acme");
        // The lambda lets the inner scope unwind completely before the outer one goes on. Although
        // the error has been caught, the outer commit must refuse, or work that was only half done
        // would be stored.
        const auto fail = [&] {
            const Transaction inner(company);
            throw UserError("Refused");
        };
        EXPECT_THROW(fail(), UserError);
        EXPECT_THROW(outer.Commit(), UserError);
    }
    EXPECT_FALSE(company.All(Debtors));
}

TEST_F(OpenCompany, NumbersDocumentsLinesAndCodes) {
    EXPECT_EQ(GetNextTranNo(company, SysNexts.NextInvoiceNo), 1);
    // Both workstations draw from one stored counter, so the numbers run 1, 2, 3 across them
    // without a repeat.
    EXPECT_EQ(GetNextTranNo(*OtherWorkstation(), SysNexts.NextInvoiceNo), 2);
    EXPECT_EQ(GetNextTranNo(company, SysNexts.NextInvoiceNo), 3);
    EXPECT_EQ(GetNextSLRef(company), 1);
    EXPECT_EQ(GetNextSLRef(company), 2);

    for (const int line : {1, 5, 2})
        company.Insert(TranDetail, {{TranDetail.TranNo, 7}, {TranDetail.TranType, "LOR"}, {TranDetail.LineNo, line}});
    // The next line number is the highest plus one, 5 + 1 = 6, not the count of three lines plus
    // one, which could run into a line that exists. A document of another type with the same
    // number starts at 1.
    EXPECT_EQ(GetNextTranDetailLineNo(company, {7, "LOR"}), 6);
    EXPECT_EQ(GetNextTranDetailLineNo(company, {7, "LES"}), 1);
    EXPECT_EQ(GetNextRoomLocNo(company), 12);

    const int italy = AddCode(company, CodeKind::Country, "Italy");
    // Names of codes are matched with regard to case, so this adds a second code. The exact name
    // still finds the first one and adds nothing.
    EXPECT_NE(AddCode(company, CodeKind::Country, "ITALY"), italy);
    EXPECT_EQ(AddCode(company, CodeKind::Country, "Italy"), italy);
}

TEST_F(OpenCompany, TakesTheBranchFromTheStaffMemberOrTheCustomer) {
    EXPECT_EQ(GetDefaultBranch(company), basics.branch);
    const int north = AddBranch(company, "North");
    // A lone branch serves as the default; with two there is nothing to choose by, so no value
    // comes back.
    EXPECT_EQ(GetDefaultBranch(company), std::nullopt);

    const int acme = AddCustomer(company, "Acme", {{Debtors.BranchId, north}});
    company.ChangeSettings(System, {{System.BranchDefaultsFrom, "S"}});
    EXPECT_EQ(GetBranch(company, acme, basics.staff), basics.branch);
    // The id passed here is a location's, not a staff member's. The result is 0, and the
    // customer's own branch is not used in its place.
    EXPECT_EQ(GetBranch(company, acme, basics.location), 0);
    company.ChangeSettings(System, {{System.BranchDefaultsFrom, "D"}});
    EXPECT_EQ(GetBranch(company, acme, basics.staff), north);
}

TEST_F(OpenCompany, AddressesCustomersAndClients) {
    const int acme = AddCustomer(company, "Acme",
                                 {{Debtors.First, "Jo"},
                                  {Debtors.Surname, "Lee"},
                                  {Debtors.Town, "Perth"},
                                  {Debtors.PCode, "6000"},
                                  {Debtors.EMail, "office@acme.example"},
                                  {Debtors.UseClient, true}});
    const int client = AddClient(company, "Al", "Roe",
                                 {{Clients.Company, "Roe, Al"},
                                  {Clients.Address1, "Unit 2"},
                                  {Clients.Address2, "5 Hill St"},
                                  {Clients.Town, "Albany"},
                                  {Clients.PCode, "6330"}});
    EXPECT_EQ(GetDebtorDetails(company, acme, 0).attention, "Jo Lee");
    EXPECT_EQ(GetDebtorDetails(company, acme, 0).address2, "Perth 6000");
    // With a client given, the name and address come from the client and not from the customer, so
    // Jo Lee must not appear.
    EXPECT_EQ(GetDebtorDetails(company, acme, client).attention, "");
    EXPECT_EQ(GetDebtorDetails(company, acme, client).address3, "Albany 6330");
    EXPECT_EQ(GetClientDeliveryAddress(company, client, false), "");
    EXPECT_EQ(GetClientDeliveryAddress(company, client, true), "Unit 2, 5 Hill St, Albany 6330");

    company.Insert(
        DebtorEmails,
        {{DebtorEmails.DebtorId, acme}, {DebtorEmails.UsedFor, "Invoice"}, {DebtorEmails.EMail, "bills@acme.example"}});
    EXPECT_EQ(GetDebtorEmail(company, acme, "Invoice"), "bills@acme.example");
    // An address kept for one use does not serve another; without a match the customer's general
    // address is taken.
    EXPECT_EQ(GetDebtorEmail(company, acme, "Receipt"), "office@acme.example");
}

}  // namespace
}  // namespace kovra
