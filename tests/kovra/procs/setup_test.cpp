/*
 * Checks that a new company has the settings, price types and access rights expected of it, and
 * that first records can be added.
 */
#include "kovra/procs/company/datasets.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using SetupTest = testing_support::CompanyTest;

TEST_F(SetupTest, ANewCompanyOpensWithItsSettingsAndItsManager) {
    EXPECT_TRUE(IsCompanyFolder(companyFolder));
    EXPECT_EQ(company.Name(), "Test Company");
    EXPECT_EQ(company.Setting(System.CurrMonth), 3);
    EXPECT_EQ(company.Setting(System.CredCurrYear), 2024);
    EXPECT_EQ(company.Setting(System.DefaultShade), "NA");
    EXPECT_EQ(company.Range(Codes.iCodeType, {CodeKind::PriceType}).Count(), 8);
    for (const Right& right : AllRights())
        EXPECT_TRUE(company.TestAccess(right)) << right.name;
    const int slate = AddItem(company, {.description = "Slate"});
    // No shades were given, so this one comes from AddItem.
    EXPECT_EQ(company.Lookup(Shades.InStock, {slate, "A1"}), 100);
    // Customers and suppliers are numbered apart, so both start at 1.
    EXPECT_EQ(AddCustomer(company, "Acme"), 1);
    EXPECT_EQ(AddSupplier(company, "Acme"), 1);
}

}  // namespace
}  // namespace kovra
