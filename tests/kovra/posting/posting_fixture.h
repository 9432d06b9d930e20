#pragma once

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/stock/shades.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {

// A company with warehouses, 100 m² of slate at location A1 that cost 20 and sell at 50, a customer and a supplier.
class PostingTest : public testing_support::CompanyTest {
protected:
    void TearDown() override {
        EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());
        EXPECT_TRUE(BooksAreInOrder());
    }

    // The messages since the last call, on one line each.
    std::string Told() { return prompts.TakeMessages().join('\n').toStdString(); }

    // From Forward to Out90.
    std::vector<double> Aged(const AccountSide& side, int accountId) {
        const Records balances = company.Find(side.balances, {accountId});
        std::vector<double> amounts;
        for (const Age age : kAges)
            amounts.push_back(balances.Get(BalanceColumn(age)));
        return amounts;
    }

    template <typename T>
    std::vector<T> Values(const TableIndex& index, const Key& key, const Column<T>& column) {
        std::vector<T> values;
        for (const Records& row : company.Range(index, key))
            values.push_back(row.Get(column));
        return values;
    }

    const PostingDate today{Today()};
    const int slate = [this] {
        company.ChangeSettings(System, {{System.UseWarehouse, true}});
        return AddItem(company, {.description = "Slate"});
    }();
    const ShadeKey shade{slate, "A1"};
    const int acme = AddCustomer(company, "Acme");
    const int quarry = AddSupplier(company, "Quarry");
};

}  // namespace kovra
