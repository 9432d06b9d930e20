// Reviewing the orders that the web portal writes: correcting, converting and deleting them.

#include "tests/support/office/portal_orders.h"

#include "devtools/sample/sample_company.h"
#include "fixture.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/setup/installation.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/outgoing_mail.h"

namespace kovra {
namespace {

constexpr char kConvertQuestion[] = "Convert this web portal order to a customer order ?";

class PortalOrders : public SalesTest {
protected:
    PortalOrders() {
        // Replaces the check for waiting portal orders with a counter, so that tests can tell when
        // the editor asks for it.
        registry.Add(Windows::PortalOrderCheck, [this](Office&, const Nothing&) -> std::optional<Nothing> {
            ++checks;
            return Nothing{};
        });
    }

    // An empty number field gives 0, as toInt does for text that is no number.
    int Shown() const { return user.Text("eTranNo").toInt(); }

    int checks = 0;
};

TEST_F(PortalOrders, TheFirstIsShownCorrectedAndConvertedUnderItsNumber) {
    // 702 is written before 701, so showing 701 first proves that the orders go by number and not
    // by age.
    WritePortalOrder(company, 702, acme, {{onyx, 1}});
    // The required date already lies in the past. Converting must bring it up to today, as checked
    // below.
    WritePortalOrder(company, 701, acme, {{slate, 2}, {onyx, 3, "B2"}}, {{Tran.RequiredDate, Today() - 3}});
    // Acme has an address and wants its orders sent, yet this setting alone must keep the mail
    // from going out.
    Set({{System.WPOSendEmail, false}});
    ChangeAcme({{Debtors.cbAutoSendOrder, true}, {Debtors.EMail, "acme@shop.test"}});
    // Chosen so that the product column would look different if it followed the option.
    Options::CustomerProducts.Set(kShowSupplierPartNo);

    Run("fWebPortalOrders").Screenshot("portal_orders");
    EXPECT_EQ(user.Title(), "Web Portal Orders");
    EXPECT_EQ(Shown(), 701);
    EXPECT_FALSE(user.Enabled("eTranNo"));
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EXPECT_FALSE(user.Visible("bFunctions"));
    EXPECT_EQ(user.Cell(kLines, "Product"), QString::number(slate));  // never by the user's choice
    EXPECT_EQ(Holding(slate), "100 free, 0 held");

    ChangeLine(user.ClickRow(kLines, "Slate"), "Qty", "4");
    EXPECT_EQ(Holding(slate), "100 free, 0 held");  // nothing is reserved before the conversion
    user.Click("Save");
    // Saving a correction stays on the same order and does not move on to the next.
    EXPECT_EQ(Shown(), 701);
    // After No the order is still there to convert, so the same button must ask again.
    user.Click("Convert").Answer(kConvertQuestion, No).Click("Convert").Answer(kConvertQuestion, Yes);

    // The order keeps its number and changes its kind, which is why the key needs both.
    const Records order = company.Find(Tran, {701, TranKind::Order});
    ASSERT_TRUE(order);
    EXPECT_EQ(order.Get(Tran.TranDate), Today());
    EXPECT_EQ(order.Get(Tran.RequiredDate), Today());
    // $200 + $240 = $440, and 10% tax brings it to $484.
    EXPECT_EQ(order.Get(Tran.TranTotal), 484.0);  // 4 x $50 and 3 x $80, with tax
    EXPECT_EQ(Holding(slate), "96 free, 4 held");
    EXPECT_EQ(Holding(onyx, "B2"), "27 free, 3 held");
    // Just 702 is left, so 701 was turned into the order and not copied.
    EXPECT_EQ(Count(TranKind::PortalOrder), 1);
    EXPECT_EQ(Shown(), 702);  // the next one waiting; no mail, as the company does not send one
}

TEST_F(PortalOrders, ConvertingMailsTheOrderByTheCompanysSettingAlone) {
    WritePortalOrder(company, 801, acme, {{slate, 1}});
    Run("fWebPortalOrders").Click("Convert").Answer(kConvertQuestion, Yes);
    // Here the mail setting is left as it is, and Acme has no address. The message comes after the
    // conversion, so the order exists all the same.
    user.Dismiss("The customer in this order does not have an email address entered.");
    EXPECT_TRUE(company.Exists(Tran, {801, TranKind::Order}));
    EXPECT_EQ(user.Text("eTranNo"), "");  // none is left
}

TEST_F(PortalOrders, AMissingShadeIsRefusedUntilTheLineIsCorrected) {
    Set({{System.WPOSendEmail, false}});
    // The good slate line stands before the one with the missing shade, so a conversion that
    // reserved line by line would already have taken 2 slate.
    WritePortalOrder(company, 901, acme, {{slate, 2}, {onyx, 1, "GONE"}});
    Run("fWebPortalOrders").Click("Convert").Answer(kConvertQuestion, Yes);
    user.Dismiss("The web portal order could not be converted as there are missing shades in this web portal order.");
    // The conversion is all or nothing: no stock is held and the portal order keeps its kind.
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
    EXPECT_TRUE(company.Exists(Tran, {901, TranKind::PortalOrder}));

    // Correcting the shade on the line is enough. The same order then converts without being
    // reopened.
    ChangeLine(user.ClickRow(kLines, "Onyx"), "Shade", "A1");
    user.Click("Convert").Answer(kConvertQuestion, Yes);
    EXPECT_EQ(Holding(onyx), "9 free, 1 held");
}

// The portal may leave out what the header checks ask for: the order is shown, but nothing saves it until it is given.
TEST_F(PortalOrders, AnOrderWithoutABranchIsShownButNotSavedUntilOneIsChosen) {
    Set({{System.WPOSendEmail, false}});
    WritePortalOrder(company, 501, acme, {{slate, 1}}, {{Tran.BranchId, 0}});
    Run("fWebPortalOrders");
    EXPECT_EQ(Shown(), 501);
    // Going from the header to the lines already runs the header checks.
    user.Focus(kLines).Dismiss("A branch must be entered.");
    // The header is checked before the question is put, so there is nothing to confirm yet.
    user.Click("Convert").Dismiss("A branch must be entered.");
    EXPECT_TRUE(company.Exists(Tran, {501, TranKind::PortalOrder}));
    EXPECT_FALSE(company.Exists(Tran, {501, TranKind::Order}));
    // Closing tries to save as well. It is refused, the window stays open and the focus goes to
    // the field that is missing.
    user.CloseBox().Dismiss("A branch must be entered.");
    EXPECT_EQ(user.Focused(), "eBranch");

    user.Fill("eBranch", "Head").Click("Convert").Answer(kConvertQuestion, Yes);
    EXPECT_TRUE(company.Exists(Tran, {501, TranKind::Order}));
}

TEST_F(PortalOrders, AnyUserDeletesOneWithoutTouchingStock) {
    // The rights to delete or discount estimates are taken away to show that portal orders do not
    // depend on them.
    LogOnWithout({Rights.DeleteEstimate, Rights.EditEstimateDiscount});
    Run("fWebPortalOrders").Click("Delete").Dismiss("An order must first be chosen to delete.");
    user.Click("Convert").Dismiss("A web portal order must first be chosen to convert.");
    // The window is closed before the orders are written, so that the next one opens with them.
    user.CloseBox();
    WritePortalOrder(company, 601, acme, {{slate, 5}});
    // 600 comes first by number. Reaching 601 therefore proves that the search chose it, not the
    // opening of the window.
    WritePortalOrder(company, 600, AddCustomer(company, "Bolt"), {{slate, 1}});

    Run("fWebPortalOrders").Press(Qt::Key_F2);
    EXPECT_EQ(user.Title(), "Customer Web Portal Order Search");
    Pick(user, "Acme");
    EXPECT_EQ(Shown(), 601);
    user.Click("Delete").Answer("Are you sure you want to delete the web portal order # 601 ?", No);
    user.Click("Delete").Answer("Are you sure you want to delete the web portal order # 601 ?", Yes);
    // Deleting changes the kind under the same number and keeps the line. The finalised date then
    // holds the day of the deletion.
    const Records deleted = company.Find(Tran, {601, TranKind::DeletedPortalOrder});
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted.Get(Tran.FinalisedDate), Today());
    EXPECT_EQ(company.Range(TranDetail, {601, TranKind::DeletedPortalOrder}).Count(), 1);
    // The portal order held nothing, so nothing may be given back either: releasing its 5 would
    // spoil these figures.
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
}

TEST_F(PortalOrders, NoneIsMadeHereAndClosingCountsThemAtOnce) {
    // Typing a customer and saving would start a new document in an ordinary editor. Here it must
    // write none.
    Run("fWebPortalOrders").Type("eDebtorId", "Acme").Click("Save");
    EXPECT_EQ(Count(TranKind::PortalOrder), 0);
    // The count stays at zero while the window is open, and closing raises it exactly once.
    EXPECT_EQ(checks, 0);
    user.CloseBox();
    EXPECT_EQ(checks, 1);
}

TEST_F(PortalOrders, PrintingPrintsThePortalOrderShown) {
    const TranKey estimate = AddEstimate(company, acme, {{slate, 1}});
    // The portal order takes the number of an existing estimate, so printing by number alone could
    // pick the wrong document.
    WritePortalOrder(company, estimate.no, acme, {{onyx, 2}});
    Run("fWebPortalOrders").Click("Print");
    ASSERT_EQ(printers.jobs.size(), 1u);
    // 2 x $80 with tax is $176. The estimate of one slate would come to $55.
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("$176.00"));
}

TEST_F(PortalOrders, ItKeepsItsPlaceAndGridLayoutWithTheEstimateEditor) {
    WritePortalOrder(company, 701, acme, {{slate, 1}});
    // Looks the grid up anew at each call, because several windows are opened and closed in turn.
    const auto layout = [this] { return user.Find<platform::Grid>(kLines).State(); };
    Run("fEstimate");
    const QString usual = layout();
    user.CloseBox();
    Run("fWebPortalOrders").Do([this] { user.Find<platform::Grid>(kLines).ChooseColumns(); });
    user.Choose("lbColumns", "Unit").Click("bOK");
    const QString chosen = layout();
    // Without a real change the last comparison would pass even if nothing had been carried over.
    ASSERT_NE(chosen, usual);
    user.CloseBox();
    // Place and layout are stored under the estimate editor's name, and nothing under the portal
    // window's own.
    EXPECT_TRUE(UserSettings().ReadBool("fEstimate", "Saved", false));
    EXPECT_FALSE(UserSettings().ValueExists("fWebPortalOrders", "Width"));
    Run("fEstimate");
    EXPECT_EQ(layout(), chosen);
    user.CloseBox();
}

// The walk of a new user, on the company that has traded for a year, with warehouses.
class SamplePortalOrders : public PortalOrders {
protected:
    SamplePortalOrders() { sample.User().Logon("Manager", ""); }
    // Windows are closed in the destructor's body, while the sample company and its office still
    // exist. The members are destroyed right after it.
    ~SamplePortalOrders() override {
        user.Do([this] { host.CloseAll(); });
    }
    // The sample's books are checked after the usual clean-up, so every test on this fixture also
    // proves that it left them balanced.
    void TearDown() override {
        PortalOrders::TearDown();
        EXPECT_TRUE(testing_support::BooksAreInOrder(sample));
    }

    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 24, .items = 12, .customers = 4});
    }

    // The order of these members matters: the company is created inside the folder and the office
    // is built on the company. They go in reverse, so the folder outlasts the company's files.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

TEST_F(SamplePortalOrders, AnOrderFromThePortalIsCorrectedConvertedAndInvoiced) {
    MailServer server;
    SendMailThrough(server, sample);
    // The record set stands on its first customer, whose id and address are used below.
    const Records customer = sample.All(Debtors);
    std::vector<PortalLine> lines;
    for (const Records& shade : sample.All(Shades)) {
        // Takes the first two shades with at least 10 in stock, plenty for the corrected quantity
        // of 3. The assertion after the loop stops the test if the sample has fewer.
        if (shade.Get(Shades.InStock) >= 10 && lines.size() < 2)
            lines.push_back({shade.Get(Shades.StockId), 2, shade.Get(Shades.Shade)});
    }
    ASSERT_EQ(lines.size(), 2U);
    const int number = 90001;
    WritePortalOrder(sample, number, customer.Get(Debtors.DebtorId), lines);
    // Read before the conversion, as the stock is compared with it at the very end.
    const double before = sample.Find(Shades, {lines[0].stockId, lines[0].shade}).Get(Shades.InStock);

    user.Do([this] { sampleOffice.Run("fWebPortalOrders"); });
    ASSERT_EQ(user.Text("eTranNo"), QString::number(number));
    ChangeLine(user.ClickRow(kLines, sample.Lookup(Stock.Description, {lines[0].stockId})), "Qty", "3");
    user.Click("Convert").Answer(kConvertQuestion, Yes);
    ASSERT_TRUE(sample.Exists(Tran, {number, TranKind::Order}));
    ASSERT_EQ(server.Received().size(), 1u);  // the company mails converted portal orders
    EXPECT_THAT(server.Received()[0].recipients, ElementsAre(customer.Get(Debtors.EMail)));
    EXPECT_EQ(sample.Range(Tran.iTranType, {TranKind::PortalOrder}).Count(), 0);
    user.CloseBox();

    // Finalised by a direct call and not through a window. The number stays the same from portal
    // order to order to invoice.
    ASSERT_TRUE(FinaliseOrder(sample, number, DebtorSystemDate(sample, false)));
    EXPECT_TRUE(sample.Exists(Tran, {number, TranKind::Invoice}));
    // The stock falls by the corrected 3 and not by the 2 that the portal wrote.
    EXPECT_EQ(sample.Find(Shades, {lines[0].stockId, lines[0].shade}).Get(Shades.InStock), before - 3);
}

}  // namespace
}  // namespace kovra
