/*
 * Prints two matrices as one two-page report and reads the text back from each page. Both share
 * one set of columns, so the test shows how a column's expression works inside a measure and how a
 * withheld column affects the totals.
 */
#include "platform/report/builders/matrix_design.h"

#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

using Matrices = SalesFixture;

// Each sale's amount by region: the amount in its own region's column, and in the total.
TEST_F(Matrices, ARowPrintsEachMeasureInEachShownColumnAndThePagesFollowEachOther) {
    Sell("North", "Slate", 100);
    Sell("South", "Marble", 30.5);
    report.SetVariable("South", "");
    // A measure's # stands for the column's expression. For Marble, sold in South for 30.50, the
    // North column gives 0.00, while Total compares Region with itself and so takes the whole
    // amount.
    const std::vector<MatrixColumn> columns{
        {"North", "'North'", "true"}, {"South", "'South'", "South != ''"}, {"Total", "Region"}};
    const Matrix matrix{.title = "Sales",
                        .dataset = "Sales",
                        .label = "Product",
                        .columns = columns,
                        .measures = {{"Amount", "Region == # ? Amount : 0"}, {"Half", "Region == # ? Amount / 2 : 0"}},
                        .totalLabel = "All Sales"};
    // This measure has no #, so each shown column repeats the plain amount.
    const Matrix summary{.title = "Summary",
                         .dataset = "Sales",
                         .columns = columns,
                         .measures = {{"Sold", "Amount"}},
                         .summaryTitle = "In Short",
                         .summary = {{.heading = "Figures",
                                      .lines = {{"First :", {"Sum(Amount)", "1"}}, {"Last :", {"2", "3"}, true}},
                                      .valueLabels = {"or :"}}}};
    const Printout printout = Print(InSequence({MatrixPage(matrix), MatrixPage(summary)}));

    ASSERT_EQ(printout.PageCount(), 2);
    EXPECT_THAT(printout.Text(1), HasSubstr("North Total\nSlate\nAmount $100.00 $100.00\nHalf $50.00 $50.00\n"
                                            "Marble\nAmount $0.00 $30.50\n"));
    EXPECT_THAT(printout.Text(1), HasSubstr("All Sales\nAmount $100.00 $130.50\nHalf $50.00 $65.25"));
    // The withheld column takes its heading along, but its sale still counts in Total.
    EXPECT_THAT(printout.Text(1), Not(HasSubstr("South")));
    // Sum(Amount) is 100 + 30.50, and the value label stands between a line's two values.
    EXPECT_THAT(printout.Text(2), HasSubstr("Sold $100.00 $100.00\nSold $30.50 $30.50\nIn Short\nFigures\n"
                                            "First : $130.50 or : $1.00\nLast : $2.00 or : $3.00"));
}

}  // namespace
}  // namespace platform::report
