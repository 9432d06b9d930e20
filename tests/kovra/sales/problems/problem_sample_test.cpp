/*
 * Works the problem costing window over a generated sample company in place of the fixture's small
 * one, from typing the lines to finalising them. The sample company has an Office of its own,
 * which shares the fixture's host and registry, so the same simulated user drives its windows. The
 * stored document and the stock are then read straight from the sample company, which checks more
 * than the screen shows.
 */
#include "devtools/sample/sample_company.h"
#include "problem_fixture.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {
namespace {

// The company that has traded for a year, with warehouses and problem codes of its own.
class SampleProblem : public ProblemTest {
protected:
    SampleProblem() { sample.User().Logon("Manager", ""); }
    // This class's members are destroyed before the base class's, so windows still open on the
    // sample company are closed here while it exists.
    ~SampleProblem() override {
        user.Do([this] { host.CloseAll(); });
    }

    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 24, .items = 12, .customers = 4});
    }

    Robot& RunSample(const QString& name) {
        return user.Do([=, this] { sampleOffice.Run(name); });
    }

    // Two shades in stock, of different items.
    std::vector<ShadeKey> ShadesInStock() {
        std::vector<ShadeKey> shades;
        for (const Records& shade : sample.All(Shades)) {
            // Comparing with the last shade taken is enough, because no more than two are taken.
            const bool newItem = shades.empty() || shades.back().stockId != shade.Get(Shades.StockId);
            if (shade.Get(Shades.InStock) >= 5 && newItem && shades.size() < 2)
                shades.push_back(ShadeKeyOf(shade));
        }
        return shades;
    }

    // Members are built in this order and destroyed in reverse: the folder must be there before
    // MakeSample writes into it, and must outlast the company.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

// Two goods lines, a text line and a sub total under two of its problem codes, then finalised.
TEST_F(SampleProblem, AProblemIsCostedAndFinalised) {
    const std::vector<ShadeKey> shades = ShadesInStock();
    ASSERT_EQ(shades.size(), 2U);
    const QString customer = sample.All(Debtors).Get(Debtors.Company);
    RunSample("fProblemOpen").Fill("Customer", customer);
    for (const ShadeKey& shade : shades) {
        StartItem(user, sample.Lookup(Stock.Description, {shade.stockId}));
        ASSERT_EQ(user.Cell(kLines, "Product").toStdString(), std::to_string(shade.stockId));
        if (user.Cell(kLines, "Shade").isEmpty())
            user.TypeCell(kLines, "Shade", shade.shade);
        user.TypeCell(kLines, "Qty", "2");
        // The loop variable is a reference into the vector, so its address tells the first shade
        // from the second.
        UnderProblem(&shade == &shades.front() ? "Cracked" : "Wrong");
    }
    StartLine(user)
        .Press(Qt::CTRL | Qt::Key_T)
        .TypeCell(kLines, "Description", "Relaying")
        .TypeCell(kLines, "Qty", "1");
    UnderProblem("Grout");
    StartLine(user).Press(Qt::Key_F3).Command("Text Sub Total").Screenshot("sample-problem-costing");
    ASSERT_EQ(user.Message(), "");
    // Read after the lines are saved and before finalising, so the comparison at the end shows the
    // effect of finalising alone.
    std::vector<double> inStock;
    for (const ShadeKey& shade : shades)
        inStock.push_back(sample.Lookup(Shades.InStock, {shade.stockId, shade.shade}));

    user.Click("Finalise").Answer("Finalise this problem costing ?", Yes);
    const Records finalised = sample.Find(Tran, {1, TranKind::FinalProblemCosting});
    ASSERT_TRUE(finalised);
    std::vector<QString> problems;
    double nett = 0;
    for (const Records& line : sample.Range(TranDetail, {1, TranKind::FinalProblemCosting})) {
        problems.push_back(sample.Lookup(Codes.Description, {line.Get(TranDetail.LocCodeId)}));
        nett += line.Get(TranDetail.LinePrice);
    }
    // Grout was chosen once, for the text line; the sub total after it is expected to carry the
    // same code, hence the repeat.
    EXPECT_THAT(problems, ElementsAre("Cracked Tile", "Wrong Shade", "Grout Failure", "Grout Failure"));
    EXPECT_GT(nett, 0);
    EXPECT_DOUBLE_EQ(finalised.Get(Tran.TranTotal), nett);
    for (std::size_t i = 0; i < shades.size(); ++i)
        EXPECT_EQ(sample.Lookup(Shades.InStock, {shades[i].stockId, shades[i].shade}), inStock[i]);
}

}  // namespace
}  // namespace testing_support
