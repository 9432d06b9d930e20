/*
 * Checks that the stored tables agree with their declarations, that new rows get their defaults
 * and keys, and that creating a company adds what is missing without disturbing the rest. Security
 * tables are handled apart from company tables because they are encrypted and open only with the
 * installation's password. The numbers of tables, columns, indexes and seeded rows are written
 * out, so a change to the schema or the seed data has to be made here too.
 */
#include "engine/base/errors.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/definitions.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using dovudu::EDOVUDUEngineError;
using Tables = testing_support::CompanyTest;

// Turns definitions into lines of text, so that a mismatch can be read in the failure message.
// Order counts, and an attribute is compared only if it is written out here.
QStringList Describe(const dovudu::TDOVUDUFieldDefs& fields, const dovudu::TDOVUDUIndexDefs& indexes) {
    QStringList parts;
    for (const auto& field : fields) {
        parts << QString("%1 %2 %3 %4 %5")
                     .arg(field.name, field.description)
                     .arg(static_cast<int>(field.dataType))
                     .arg(field.size)
                     .arg(field.charCase);
    }
    for (const auto& index : indexes)
        parts << QString("%1 %2 %3").arg(index.name, index.fields).arg(index.compression);
    return parts;
}

TEST_F(Tables, AreStoredAsDeclared) {
    EXPECT_EQ(CompanyTables().size(), 63u);
    std::size_t columns = 0;
    std::size_t indexes = 0;
    for (const bool security : {false, true}) {
        for (const TableSchema* schema : security ? SecurityTables() : CompanyTables()) {
            SCOPED_TRACE(schema->Properties().name);
            CompanyTable stored(company, *schema);
            stored.UpdateDefs();
            EXPECT_EQ(Describe(stored.FieldDefs(), stored.IndexDefs()),
                      Describe(FieldDefsOf(*schema), IndexDefsOf(*schema)));
            // The loop's flag doubles as the expected answer: security tables are encrypted,
            // company tables are not.
            EXPECT_EQ(stored.Encrypted(), security);
            EXPECT_EQ(stored.UserMajorVersion(), schema->Properties().version);
            EXPECT_EQ(stored.LocaleID(), schema == &DebtorContact ? kAustralianEnglish : 0);
            columns += schema->Columns().size();
            indexes += schema->Indexes().size();
        }
    }
    // These totals cover both sets of tables, whereas the 63 above counts the company tables
    // alone.
    EXPECT_EQ(columns, 977u);
    EXPECT_EQ(indexes, 324u);
}

TEST_F(Tables, GiveNewRowsTheirDefaultsAndKeepKeysApart) {
    const Records order = company.Insert(Tran, {{Tran.TranNo, 100}, {Tran.TranType, "lor"}, {Tran.OrderNo, "ABC"}});
    EXPECT_EQ(order.Get(Tran.TranType), "LOR");
    EXPECT_FALSE(order.IsNull(Tran.TranTotal));
    EXPECT_TRUE(order.IsNull(Tran.TranDate));
    // The order was stored as ABC, so finding it by abc shows that this index disregards case.
    EXPECT_TRUE(company.Exists(Tran.iOrderNo, {"abc"}));
    // The key is number and kind together: 100 may be used again under LDC, but a second 100 under
    // LOR is refused.
    EXPECT_TRUE(company.Insert(Tran, {{Tran.TranNo, 100}, {Tran.TranType, "LDC"}}));
    EXPECT_THROW(company.Insert(Tran, {{Tran.TranNo, 100}, {Tran.TranType, "LOR"}}), EDOVUDUEngineError);

    const Records customer = company.Insert(Debtors, {});
    EXPECT_TRUE(customer.Get(Debtors.IncludeTermsOnPrints));
    EXPECT_FALSE(customer.IsNull(Debtors.DateCreated));
    // Not every column has a default: the credit limit stays null until it is entered.
    EXPECT_TRUE(customer.IsNull(Debtors.CreditLimit));
}

TEST_F(Tables, OfSecurityStartSeededAndOpenOnlyWithTheInstallationsPassword) {
    const Connection connection = installation.ConnectionTo(companyFolder + " Two");
    CreateCompany(connection, {.name = "Two"});
    Database fresh(connection);
    EXPECT_EQ(fresh.All(Access).Count(), 277);
    EXPECT_EQ(fresh.All(GrpColl).Count(), 277);
    EXPECT_EQ(fresh.All(Users).Count(), 1);
    // The expected name is 20 characters long and stops one letter short, because that is how it
    // is stored.
    EXPECT_EQ(fresh.Lookup(Access.Access_Name, {Rights.Customers.id}), "dm Debtor Maintenanc");

    const Installation other = Installation::Create(companyFolder + "/other", "");
    EXPECT_NE(other.TablePassword(), installation.TablePassword());
    // The same company folder opened with another installation's password: ordinary tables can be
    // read, security tables cannot.
    Database stranger(other.ConnectionTo(companyFolder));
    EXPECT_TRUE(stranger.All(System));
    EXPECT_THROW(stranger.All(Users), EDOVUDUEngineError);

    const QString password = installation.TablePassword();
    // Creating an installation over an existing one must keep its password, or the security tables
    // already encrypted with it could no longer be opened.
    EXPECT_EQ(Installation::Create(installation.HomeFolder(), "new").TablePassword(), password);
}

TEST_F(Tables, ThatAreMissingAreCreatedAndTheOthersLeftAlone) {
    const int acme = AddCustomer(company, "Acme");
    company.Insert(Users, {{Users.User_Name, "Sam"}});
    // The inserts above may have left tables open, and a table has to be closed before it can be
    // deleted.
    company.CloseIdleTables();
    CompanyTable(company, Delivery).DeleteTable();
    CompanyTable(company, Access).DeleteTable();

    int steps = 0;
    CreateCompany(CompanyConnection(), {.name = "Other"}, [&](int, int) { ++steps; });
    // Progress is reported 63 times although just two tables were missing.
    EXPECT_EQ(steps, 63);
    EXPECT_EQ(company.All(Delivery).Count(), 0);
    EXPECT_EQ(company.All(Access).Count(), 277);
    // The seeded user and Sam: a table that was still there is neither emptied nor seeded again.
    EXPECT_EQ(company.All(Users).Count(), 2);
    EXPECT_EQ(company.Range(Codes.iCodeType, {CodeKind::PriceType}).Count(), 8);
    EXPECT_EQ(company.Lookup(Debtors.Company, {acme}), "Acme");
}

TEST(RightList, IsInOrderOfNumberWithoutRepeats) {
    // The search looks for a neighbour pair whose first id is equal to or above the second, such
    // as 5, 5 or 5, 4. Reaching the end means the ids rise strictly, which rules out repeats as
    // well.
    EXPECT_EQ(std::ranges::adjacent_find(AllRights(), std::greater_equal(), &Right::id), AllRights().end());
    EXPECT_EQ(LaterRights().size(), 145u);
}

}  // namespace
}  // namespace kovra
