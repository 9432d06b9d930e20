/*
 * Tests three enquiry windows: the finder of customer transactions, the sales and returns of one
 * client, and the sales by staff. The constructor builds one set of documents and keeps their
 * keys, and the tests look for those numbers in the grids. Where a test opens a document, it
 * registers its own handler for that window, which records the key it is given. The documents are
 * untaxed, so expected totals can be added up from the constructor.
 */
#include "fixture.h"
#include "platform/forms/grid/grid.h"

namespace kovra {
namespace {

using namespace testing_support;

// For Acme an estimate, an order with the customer's number "PO-77a" and a paid invoice for the client Jo Smith, and
// a credit; for Zenith an invoice dated in February and finalised in March.
class Finders : public EnquiryTest {
protected:
    Finders() {
        estimate = AddEstimate(company, acme, {TextLine("Laying", 100)}, untaxed);
        order = AddOrder(company, acme, {TextLine("Laying", 200)}, untaxed + Changes{{Tran.OrderNo, "PO-77a"}});
        invoice = AddInvoice(company, acme, {TextLine("Laying", 400)}, untaxed + Changes{{Tran.ClientId, jo}});
        receipt = ReceivePayment(company, acme, 400);
        credit = Finalise(company,
                          AddCredit(company, acme, {TextLine("Goodwill", 50)}, untaxed + Changes{{Tran.ClientId, jo}}));
        february = AddInvoice(company, zenith, {TextLine("Laying", 80)}, untaxed);
        // Just the document date moves to February. The finalised date stays in March, and the
        // staff sales test relies on the difference.
        company.Find(Tran, february).Update({{Tran.TranDate, Date(2024, 2, 20)}});
    }

    QString TotalOfSales() {
        platform::Grid& grid = user.Find<platform::Grid>("gSales");
        return grid.FooterText(*grid.FindColumn("Tran Total"));
    }
    // Joins the first two columns of each row, such as "4|Acme Tiling" or "4|LIN", depending on
    // what the grid shows second.
    QStringList Numbers(const QString& grid) {
        QStringList numbers;
        for (const QString& row : user.Rows(grid))
            numbers << row.section('|', 0, 1);
        return numbers;
    }

    const int jo = AddClient(company, "Jo", "Smith", {{Clients.Town, "Kew"}});
    TranKey estimate, order, invoice, receipt, credit, february;
};

TEST_F(Finders, CustomerTransactionsAreFoundByTheirKindsAndAnyPartOfAText) {
    Run("feFindDebTran");
    EXPECT_TRUE(user.Rows("gList").isEmpty());
    // Nothing is listed until a filter is applied. The text then matches part of PO-77a whatever
    // its case.
    user.Click("bFilter").Fill("eOrderNo", "po-77").Screenshot("find-transactions").Click("bFilterOK");
    EXPECT_THAT(Numbers("gList"), ElementsAre(QString("%1|Acme Tiling").arg(order.no)));
    EXPECT_TRUE(user.Find<QWidget>("bFilter").isEnabled());

    // The order number typed before has to be cleared, as the receipt has none to match. The
    // refusal leaves the filter open, so the next tick and OK need no click on bFilter.
    user.Click("bFilter").Click("bFilterClear").Click("bClearAll").Click("bFilterOK");
    user.Dismiss("Please choose at least one transaction type before continuing.");
    user.Check("cbFDP").Click("bFilterOK");
    EXPECT_THAT(Numbers("gList"), ElementsAre(QString("%1|Acme Tiling").arg(receipt.no)));

    std::vector<TranKey> opened;
    registry.Add(Windows::ReceiptRecord, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return key->no;
    });
    user.DoubleClickRow("gList", "Acme Tiling");
    EXPECT_THAT(opened, ElementsAre(receipt));
}

TEST_F(Finders, EnterInABoxOfTheFilterAppliesIt) {
    Run("feFindDebTran").Press(Qt::ALT | Qt::Key_F).Type("eOrderNo", "po-77").Press(Qt::Key_Return);
    EXPECT_THAT(Numbers("gList"), ElementsAre(QString("%1|Acme Tiling").arg(order.no)));
    EXPECT_FALSE(user.Visible("pFilter"));
}

TEST_F(Finders, TheTextsTypedAreLookedForAsTheyStand) {
    const TranKey marked =
        AddOrder(company, acme, {TextLine("Laying", 10)}, untaxed + Changes{{Tran.ExtraInfo, "Tiles 100% O'Brien_2"}});
    Run("feFindDebTran");
    // Clears the filter before each search, so that a text left in one box cannot narrow a search
    // in another.
    const auto found = [this](const QString& box, const QString& text) {
        user.Click("bFilter").Click("bFilterClear").Fill(box, text).Click("bFilterOK");
        return Numbers("gList");
    };
    const QString acmes = QString("%1|Acme Tiling").arg(marked.no);
    EXPECT_THAT(found("eExtra", "100% o'brien_"), ElementsAre(acmes));
    // Read as wildcards, % would match PO-77a, and 0_ O would match the "0% O" in the extra text.
    // Quotes and brackets could likewise end the text early and change the query. Taken as they
    // stand, none of these occurs in the field searched, so nothing is found.
    for (const auto& [box, text] : {std::pair{"eOrderNo", "%"},
                                    {"eOrderNo", "_"},
                                    {"eOrderNo", "' OR ''='"},
                                    {"eOrderNo", "x') OR (TranNo > 0"},
                                    {"eOrderNo", "\\"},
                                    {"eExtra", "1%%"},
                                    {"eExtra", "0_ O"}})
        EXPECT_THAT(found(box, text), testing::IsEmpty()) << box << ' ' << text;
}

TEST_F(Finders, AClientsSalesAndReturnsAreShownOnlyOnceTheClientIsChosen) {
    Run("feClientTran");
    EXPECT_TRUE(user.Rows("gSales").isEmpty());
    // Part of the name is enough to choose Jo Smith, and the town comes from that client.
    user.Fill("eClientId", "Jo Sm").Screenshot("client-transactions");
    EXPECT_EQ(user.Text("Town"), "Kew");
    // The invoice is Jo's one sale: the credit belongs on the second page, and the estimate and
    // the order name no client.
    EXPECT_THAT(Numbers("gSales"), ElementsAre(QString("%1|LIN").arg(invoice.no)));
    EXPECT_THAT(user.Rows("gAlloc"),
                ElementsAre(QString("%1|Payment|%2|Invoice|$400.00").arg(receipt.no).arg(invoice.no)));
    user.Do([this] { user.Find<QTabWidget>("pcPages").setCurrentIndex(1); });
    EXPECT_THAT(Numbers("gReturns"), ElementsAre(QString("%1|FDC").arg(credit.no)));
}

TEST_F(Finders, EnterOnAClientsSaleOpensItAndOnItsAllocationThePayment) {
    std::vector<TranKey> opened;
    registry.Add(Windows::Invoice, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return std::make_unique<Window>("fInvoice", "Invoice");
    });
    registry.Add(Windows::ReceiptRecord, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return key->no;
    });
    Run("feClientTran").Fill("eClientId", "Jo Sm");
    user.Focus("gSales").Press(Qt::Key_Return);
    // The invoice handler returned a window, which is closed before going on to the allocations.
    // The receipt handler returns a number, so there is nothing to close after it.
    user.CloseBox();
    user.Focus("gAlloc").Press(Qt::Key_Return);
    EXPECT_THAT(opened, ElementsAre(invoice, receipt));
}

TEST_F(Finders, StaffSalesAreGroupedBySalesPersonWithCreditsTakenOff) {
    Run("feStaffSales").Click("bRefresh");
    // Orders and invoices of any date.
    EXPECT_EQ(TotalOfSales(), "$680.00");
    user.Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024").Check("cbOrders", false).Check("cbFinalisedCredits");
    user.Click("bRefresh").Screenshot("staff-sales");
    // By the finalised date, so February's invoice is in.
    EXPECT_EQ(TotalOfSales(), "$430.00");
    const qsizetype lines = user.Rows("gSales").size();
    user.Click("bCollapse");
    EXPECT_LT(user.Rows("gSales").size(), lines);
    user.Click("bExpand");
    EXPECT_EQ(user.Rows("gSales").size(), lines);
    // Orders are already off, so this leaves nothing ticked and the refresh is refused.
    user.Check("cbInvoices", false)
        .Check("cbFinalisedCredits", false)
        .Click("bRefresh")
        .Dismiss("Please choose what to include.");
}

}  // namespace
}  // namespace kovra
