/*
 * Turns conditions into text in two ways and checks both: as a filter with the values written in,
 * and as part of a statement with values handed over as parameters. The first tests compare the
 * exact text, and the last runs both forms against stored rows whose names contain quotes.
 */
#include "kovra/procs/conditions.h"

#include "kovra/procs/company/datasets.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(Conditions, AFilterHasItsValuesWrittenAsLiterals) {
    const std::pair<Condition, QString> cases[] = {
        {Equals("Company", "O'Brien"), "Company = 'O''Brien'"},
        {Compared("TranDate", ">=", Date(2024, 3, 15)), "TranDate >= '2024-03-15'"},
        {Compared("Total", "<", 12.5), "Total < 12.5"},
        {Equals("Hide", false), "Hide = False"},
        {Equals("ClientId", Value()), "ClientId = NULL"},
        {Condition::In("TranType", {"LOR", "LIN"}), "TranType IN ('LOR', 'LIN')"},
        {Condition::In("TranType", {}), "1 = 0"},
        {AllOf({"FullyPaid = False", {}, AnyOf({Equals("A", 1), Equals("B", 2)})}),
         "(FullyPaid = False) AND ((A = 1) OR (B = 2))"},
        {AnyOf({}), ""},
    };
    // An empty list in In gives a test that no row passes, whereas AnyOf without parts gives no
    // condition at all. Quotes inside a text are doubled, and empty parts of AllOf are left out,
    // not written as empty brackets.
    for (const auto& [condition, text] : cases)
        EXPECT_EQ(condition.FilterText(), text);
    EXPECT_EQ(FilterText({Equals("A", 1), Condition(), "B = 2"}), "A = 1 and B = 2");
}

TEST(Conditions, AnyOfBesideOthersInAFilterKeepsItsParts) {
    // AND binds tighter than OR, so without the outer brackets a row with C = 3 would pass
    // whatever its A. Standing alone, the same condition needs none.
    EXPECT_EQ(FilterText({Equals("A", 1), AnyOf({Equals("B", 2), Equals("C", 3)})}), "A = 1 and ((B = 2) OR (C = 3))");
    EXPECT_EQ(FilterText({AnyOf({Equals("B", 2), Equals("C", 3)})}), "(B = 2) OR (C = 3)");
}

TEST(Conditions, AStatementTakesItsValuesAsParameters) {
    Condition::Parameters parameters{{"c1", 7}};
    const Condition condition = AllOf({Equals("Company", "O'Brien"), Equals("ClientId", Value()), Equals("Hide", true),
                                       Compared("TranDate", ">", Date(2024, 3, 15))});
    // Numbering goes on after the c1 already present, so two conditions cannot claim the same
    // name. NULL and the date are written into the text and use up no number, which is why Hide
    // gets c3.
    EXPECT_EQ(condition.SqlText(parameters),
              "(Company = :c2) AND (ClientId = NULL) AND (Hide = :c3) AND (TranDate > '2024-03-15')");
    EXPECT_THAT(parameters, ElementsAre(Pair("c1", Value(7)), Pair("c2", Value("O'Brien")), Pair("c3", Value(true))));
}

class ConditionsOnRows : public testing_support::CompanyTest {};

TEST_F(ConditionsOnRows, AQuoteInAValueFindsItsRowInAFilterAndInAQuery) {
    AddCustomer(company, "O'Brien Tiling");
    // If this name were pasted in without care, its quote would end the text and the rest would be
    // true for each row. A count of 1 below shows that it was taken as a plain value.
    AddCustomer(company, "Brien' OR 'x' = 'x");
    const Condition named = Equals("Company", "O'Brien Tiling");

    CompanyTable table(company, Debtors);
    table.SetFilter(named.FilterText());
    table.SetFiltered(true);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Get(Debtors.Company), "O'Brien Tiling");

    Condition::Parameters parameters;
    const QString where = Equals("Company", "Brien' OR 'x' = 'x").SqlText(parameters);
    CompanyQuery query(company, "SELECT Company FROM Debtors WHERE " + where);
    // The statement holds parameter names and no values, so each must be set before the query is
    // opened.
    for (const auto& [name, value] : parameters)
        query.SetParam(name, value);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.Get(Debtors.Company), "Brien' OR 'x' = 'x");
}

}  // namespace
}  // namespace kovra
