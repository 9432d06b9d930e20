/*
 * Tests the search windows for stock, shades, customers, clients, suppliers, addresses, templates,
 * invoices and supplier documents. Each is opened with Ask, driven by keys and buttons, and judged
 * by the rows of its list and by the record that it hands back. Much of the code compares two ways
 * to one answer: a search that uses indexes and passes rows unread must find what a search that
 * reads every row finds. A second workstation changes data meanwhile, to show which windows notice
 * it at once and which after a refresh.
 */
#include <ranges>

#include "kovra/common/options.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/documents/deliveries.h"
#include "platform/core/format.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

class SearchesTest : public OfficeTest {
protected:
    SearchesTest() { RegisterPickers(registry); }

    QStringList Listed(const QString& column) { return user.Cells("gList", column); }
    // The invoices that a search for `text` steps to, from the first that it finds to the last before it wraps.
    QStringList Stepped(const QString& text) {
        // F5 goes to the first match, and the loop ends at the first Next that leaves the same
        // number showing. A text found nowhere leaves the list on its first row, so the result is
        // then that one invoice; the callers compare with it.
        QStringList found{user.Type("eSearch", text).Press(Qt::Key_F5).Cell("gList", "Invoice No")};
        while (found.back() != user.Click("bNext").Cell("gList", "Invoice No"))
            found << user.Cell("gList", "Invoice No");
        return found;
    }
    Robot& Leave() { return user.Press(Qt::Key_Escape); }

    // Ask puts the answer of a window here when it closes. A search that is left without a choice
    // gives an empty optional.
    std::optional<int> id;
    std::optional<QString> text;
};

class StockSearchTest : public SearchesTest {
protected:
    // Each search writes over found, so a test has to look at it before it opens the next one.
    Robot& Search(const StockSearchArgs& args = {}) { return Ask(Windows::StockSearch, args, found); }

    const int verde = AddListCode(company, CodeKind::Manufacturer, "Verde Stone");
    // The shades add up to 100 + 0 - 2.5 = 97.50 available. One is empty and one below zero, to
    // tell the two apart where empty shades are hidden.
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}, {"B2", 0}, {"C3", -2.5}}});
    // Differs from the slate in each way the tests filter by: it has a manufacturer of its own, no
    // shades, and the mark that hides it.
    const int marble = AddItem(
        company, {.description = "Marble", .shades = {}, .more = {{Stock.ManCodeId, verde}, {Stock.Hide, true}}});
    std::optional<FoundStock> found;
};

TEST_F(StockSearchTest, ItShowsTheQuantitiesOfTheMomentAndTakesTextThatIsStillWaiting) {
    AddItem(company, {.description = "Grout, Ivory", .more = {{Stock.NonStockItem, true}}});
    AddItem(company, {.description = "Terrazzo", .more = {{Stock.Unavailable, true}}});
    Search({.textItems = true}).Screenshot("stock-search");
    // The rows stand by description: Grout, Marble, Slate, Terrazzo. Marble has no shades, so its
    // quantity is blank and not zero.
    EXPECT_THAT(Listed("Available"), ElementsAre("100.00", "", "97.50", "100.00"));
    // Enter follows the letters at once, before the list need have caught up with them; the marble
    // must still be the one taken, not the row that was current.
    user.Keys("marb\n");
    ASSERT_TRUE(found);
    EXPECT_EQ(std::pair(found->stockId, found->manCodeId), std::pair(marble, verde));

    // The order is made at another workstation after the first search, and the next search must
    // show its quantity on hold.
    AddOrder(*OtherWorkstation(), AddCustomer(company, "Acme"), {{slate, 10}});
    Search().Press(Qt::Key_Down, 2);
    EXPECT_EQ(user.Cell("gList", "On Hold"), "10.00");
    user.Keys("no such thing\n");
    // Enter with no match gives nothing, and the marble found earlier must not be left standing.
    EXPECT_FALSE(found);
}

TEST_F(StockSearchTest, TheManufacturerFilterStaysUntilACallerSetsIt) {
    // Enter in the manufacturer's box takes the name begun there and moves on to the search text,
    // without closing the window.
    Search().Type("eManCode", "Verde").Keys("\n");
    EXPECT_EQ(user.Focused(), "eSearch");
    Leave();
    // Opened with no manufacturer given, the search keeps the filter chosen last time.
    Search();
    EXPECT_THAT(Listed("Description"), ElementsAre("Marble"));
    Leave();
    EXPECT_FALSE(Search({.manCodeId = basics.manufacturer, .lockManCode = true}).Enabled("eManCode"));
    EXPECT_THAT(Listed("Description"), ElementsAre("Slate"));
    Leave();
    // A manufacturer of 0 is not the same as none given: it clears the filter, so both items are
    // listed.
    Search({.manCodeId = 0});
    EXPECT_THAT(Listed("Description"), ElementsAre("Marble", "Slate"));
    Leave();

    company.ChangeSettings(System, {{System.cbHideStock, true}});
    Search();
    EXPECT_THAT(Listed("Description"), ElementsAre("Slate"));
}

TEST_F(StockSearchTest, TextAndHoldItemsAreOfferedOnlyToDocuments) {
    company.ChangeSettings(System, {{System.HoldStockId, marble}});
    // The call to value() throws if the window gave no answer, so a failed search cannot pass for
    // a match.
    const auto result = [&] { return std::pair(found.value().stockId, found.value().manCodeId); };
    Search({.textItems = true}).Click("bText");
    // A text line has no item, so it comes back as stock id -99, and the manufacturer's id tells
    // its kind: 0 for plain text, -8 for a sub item, -9 for a sub total.
    EXPECT_EQ(result(), std::pair(-99, 0));
    Search({.textItems = true}).Command("Text Sub Item");
    EXPECT_EQ(result(), std::pair(-99, -8));
    Search({.textItems = true}).Command("Text Sub Total");
    EXPECT_EQ(result(), std::pair(-99, -9));
    // Down moves to the slate first, to show that the hold item comes from the setting and not
    // from the current row.
    Search({.textItems = true}).Press(Qt::Key_Down).Click("bHoldItem");
    EXPECT_EQ(result(), std::pair(marble, verde));

    LogOnWithout({Rights.StockMaintenance});
    Search();
    // Two reasons meet here: text and hold items are missing because the caller did not ask for
    // them, and New because the user lacks the right.
    EXPECT_FALSE(user.Visible("bText") || user.Visible("bHoldItem") || user.Visible("bNew"));
}

TEST_F(StockSearchTest, ItReopensOnTheLastItemOnlyWhenAskedTo) {
    Search().Press(Qt::Key_Down).Press(Qt::Key_Escape);
    EXPECT_EQ(Search().Cell("gList", "Description"), "Marble");
    // The slate is left as the last item before the option is turned on, so the search has to note
    // it even while the option is off.
    user.Press(Qt::Key_Down).Press(Qt::Key_Escape);
    Options::RememberStock.Set(true);
    EXPECT_EQ(Search().Cell("gList", "Description"), "Slate");
}

TEST_F(StockSearchTest, EmptyShadesCanBeHiddenButNotTheDefaultOne) {
    company.ChangeSettings(System, {{System.DefaultShade, "N'A"}});
    AddShade(company, slate, {"N'A", 0});
    company.Find(Shades, {slate, "A1"}).Update({{Shades.CurrentShade, true}, {Shades.BinLoc1, "R4"}});
    Ask(Windows::ShadeSearch, slate, text).Screenshot("shade-search").Check("cbHideZero");
    // Of the empty shades B2 goes, but the default one stays. C3 is below zero, not empty, and
    // stays too.
    EXPECT_THAT(Listed("Shade"), ElementsAre("A1", "C3", "N'A"));
    user.Press(Qt::Key_Down).Keys("\n");
    EXPECT_EQ(text, "C3");
}

// A narrowed item search passes unread the items that the keys of the indexes of their descriptions and supplier part
// numbers tell cannot hold every word, and lists the items, in their order, that reading every item lists: with a word
// in the size or the unit, which no index holds, in the item's number, in any case, and after another workstation's
// change.
TEST_F(StockSearchTest, ANarrowedSearchListsWithoutReadingEveryItemWhatReadingThemLists) {
    // Enough items that match none of the other words, so that most of the list can be passed
    // unread.
    std::vector<int> tiles;
    for (int i = 0; i < 70; ++i)
        tiles.push_back(AddItem(company, {.description = QString("Tile%1x Gloss").arg(i)}));
    const int ivory = AddItem(company, {.description = "Ivory Matt 300"});
    AddItem(company, {.description = "Porcelain", .more = {{Stock.SuppPartNo, "IV-Matt"}}});
    // 600 stands in the measures and not in the description or the part number, so a search for it
    // can succeed only by reading the item itself.
    AddItem(company, {.description = "Beige matt",
                      .unit = QtyUnit::Pieces,
                      .more = {{Stock.MeasureUnit, "Area"}, {Stock.Measure1, 300.0}, {Stock.Measure2, 600.0}}});
    AddItem(company, {.description = "Crème Brûlée"});
    // Each text goes with the descriptions that it must list, in the order of the list. All words
    // must be in one item, so "gloss matt" finds none. A part of a word is enough: "e5x" is in
    // Tile5x but not in Tile15x. Case does not matter, accents do: "CRÈME" is found and "creme" is
    // not.
    const struct {
        QString text;
        QStringList found;
    } cases[] = {
        {"ivory matt", {"Ivory Matt 300"}},
        {"MATT", {"Beige matt", "Ivory Matt 300", "Porcelain"}},
        {"iv-m", {"Porcelain"}},
        {"matt 600", {"Beige matt"}},
        {"300 matt", {"Beige matt", "Ivory Matt 300"}},
        {"beige " + QString(QtyUnit::Pieces).toLower(), {"Beige matt"}},
        {QString::number(ivory) + " ivory", {"Ivory Matt 300"}},
        {"tile65x GLOSS", {"Tile65x Gloss"}},
        {"e5x", {"Tile5x Gloss"}},
        {"brûlée CRÈME", {"Crème Brûlée"}},
        {"creme", {}},
        {"gloss matt", {}},
        {"nosuchword", {}},
    };
    // One window serves all the cases, so each search must also undo the narrowing of the one
    // before it.
    Search();
    const auto listed = [&](const QString& text) {
        return user.Type("eSearch", text).Press(Qt::Key_F5).Cells("gList", "Description");
    };
    for (const auto& [text, found] : cases)
        EXPECT_EQ(listed(text), found) << text.toStdString();

    // The item has been listed and searched already, so the old description must not be used
    // again.
    OtherWorkstation()->Find(Stock, {tiles[12]}).Update({{Stock.Description, "Tile12x Jade"}});
    EXPECT_EQ(listed("jade"), QStringList{"Tile12x Jade"}) << "a change of another workstation, at once";
}

TEST_F(SearchesTest, CustomersAreNarrowedByAccountTypeAndArchiveFlag) {
    AddCustomer(company, "Acme Builders", {{Debtors.Town, "Bendigo"}, {Debtors.Phone, "03 5550 1234"}});
    const int cash = AddCustomer(company, "Cash Sales", {{Debtors.AccountType, "C"}});
    AddCustomer(company, "Bygone Tiling", {{Debtors.Archive, true}});
    Ask(Windows::CustomerSearch, {}, id).Screenshot("customer-search");
    // The archived customer is not listed yet, so two rows are left: Acme Builders, an account by
    // default, and Cash Sales, whose type C is shown as Cash.
    EXPECT_THAT(Listed("Account Type"), ElementsAre("Account", "Cash"));
    user.Check("cbArchived").Choose("eAcctType", "Account");
    EXPECT_THAT(Listed("Company"), ElementsAre("Acme Builders", "Bygone Tiling"));
    // One row matches, so OK takes it without a row being chosen.
    user.Choose("eAcctType", "Cash").Click("bOK");
    EXPECT_EQ(id, cash);

    Ask(Windows::CustomerSearch, {}, id);
    // The account type chosen last time is still set when the window opens again.
    EXPECT_THAT(Listed("Company"), ElementsAre("Cash Sales"));
}

TEST_F(SearchesTest, ARecordAddedFromASearchIsTheOneChosen) {
    // In place of a record window, this adds the client and returns its id, as if the user had
    // filled in and saved a new one.
    registry.Add(Windows::ClientRecord,
                 [this](Office&, const RecordArgs&) { return std::optional(AddClient(company, "Zoe", "Young")); });
    const int ann = AddClient(company, "Ann", "Lee", {{Clients.Town, "Kew"}, {Clients.EMail, "ann@example.com"}});
    Ask(Windows::ClientSearch, {}, id).Keys("lee").Press(Qt::Key_F5).Click("bNew").Screenshot("client-search");
    user.Keys("\n");
    // The new client has the next id after Ann. The search text was "lee", which does not match
    // Zoe Young, yet Enter takes her.
    EXPECT_EQ(id, ann + 1);
}

TEST_F(SearchesTest, WithoutTheFilterASearchStepsFromMatchToMatchAndStaysSo) {
    for (const char* name : {"Alpine Stone", "Bay Adhesives", "Coast Stone"})
        AddSupplier(company, name, {{Creditors.Town, "Geelong"}, {Creditors.Phone, "03 5550 9876"}});
    // The command turns the filter off and empties the search text, as the next line checks.
    Ask(Windows::SupplierSearch).Keys("bay").Command("Search With Filter");
    EXPECT_EQ(user.Text("eSearch"), "");
    user.Keys("stone").Press(Qt::Key_F5).Click("bNext").Screenshot("supplier-search");
    // Without the filter all three rows stay in the list. F5 goes to Alpine Stone, and Next passes
    // over Bay Adhesives to Coast Stone.
    EXPECT_EQ(Listed("Company").size(), 3);
    EXPECT_EQ(user.Cell("gList", "Company"), "Coast Stone");
    Leave();
    // Next shows that the window opened without the filter again.
    EXPECT_TRUE(Ask(Windows::SupplierSearch).Visible("bNext"));
}

TEST_F(SearchesTest, AddressesAreTheOwnersAndATemplateGivesItsText) {
    SaveDeliveryAddress(company, kCustomerAddress, 1, "9 Quay St, Kew");
    SaveDeliveryAddress(company, kCustomerAddress, 1, "12 Hill Rd, Kew");
    // An address belongs to a kind of owner and an id together. This one differs from the first
    // two in its id, the next in its kind, and neither may be listed.
    SaveDeliveryAddress(company, kCustomerAddress, 2, "Another customer's");
    SaveDeliveryAddress(company, kPurchaseAddress, 1, "A supplier's");
    Ask(Windows::AddressSearch, {kCustomerAddress, 1}, text).Screenshot("address-search");
    EXPECT_THAT(Listed("Delivery Address"), ElementsAre("12 Hill Rd, Kew", "9 Quay St, Kew"));
    user.DoubleClickRow("gList", "9 Quay St, Kew");
    EXPECT_EQ(text, "9 Quay St, Kew");

    company.Insert(TextItemTemplates, {{TextItemTemplates.Description, "Care"}, {TextItemTemplates.TextItem, "Seal"}});
    Ask(Windows::TextTemplateSearch, {}, text).Screenshot("template-search").Keys("\n");
    // The answer is the text of the template, not the description by which it is listed.
    EXPECT_EQ(text, "Seal");
}

TEST_F(SearchesTest, InvoicesAreListedFor400DaysUntilAllAreAskedFor) {
    const int acme = AddCustomer(company, "Acme");
    // Makes an invoice and then moves its finalised date back by that many days, as the search
    // goes by this date.
    const auto invoiceOf = [&](int daysAgo) {
        const TranKey invoice = AddInvoice(company, acme, {TextLine("Laying", 100)});
        company.Find(Tran, invoice).Update({{Tran.FinalisedDate, Today() - daysAgo}});
        return QString::number(invoice.no);
    };
    // The two invoices lie on either side of the limit: one 400 days old is left out, one 399 days
    // old is listed.
    const QString old = invoiceOf(400);
    const QString recent = invoiceOf(399);
    std::optional<TranKey> chosen;
    Ask(Windows::InvoiceSearch, {}, chosen).Screenshot("invoice-search");
    EXPECT_THAT(Listed("Invoice No"), ElementsAre(recent));
    EXPECT_TRUE(user.Visible("bNext"));
    user.Click("bLoadAll");
    EXPECT_THAT(Listed("Invoice No"), ElementsAre(old, recent));
    // Both invoices match the customer's name, and Enter takes the first, which is the old one.
    user.Check("cbSaveCriteria").Type("eSearch", "acme").Keys("\n");
    EXPECT_EQ(chosen.value().no, old.toInt());

    EXPECT_EQ(Ask(Windows::InvoiceSearch).Text("eSearch"), "acme");
    // With the criteria come not only the words but also the loading of all invoices, or the old
    // one would be missing here.
    EXPECT_THAT(Listed("Invoice No"), ElementsAre(old, recent));
    // Taking the lock off drops what was saved, so the next window starts with the recent invoices
    // again.
    user.Check("cbLock", false);
    Leave();
    Ask(Windows::InvoiceSearch);
    EXPECT_THAT(Listed("Invoice No"), ElementsAre(recent));
}

// More customers than the search looks up one at a time before it reads their table whole.
TEST_F(SearchesTest, AnInvoiceSearchGoesToTheFirstInvoiceThatHasEveryWord) {
    std::vector<TranKey> invoices;
    for (int i = 0; i < 70; ++i) {
        const int customer = AddCustomer(company, QString("Firm%1x Tiling").arg(i));
        invoices.push_back(AddInvoice(company, customer, {TextLine("Laying", 100)}));
    }
    // A second invoice for the customer of invoices[10], at index 70. It gives Next somewhere to
    // go from the first, and holds a word that stands only on its line.
    invoices.push_back(
        AddInvoice(company, company.Find(Tran, invoices[10]).Get(Tran.DebCredId), {TextLine("Grout", 5)}));
    company.Find(Tran, invoices[40]).Update({{Tran.OrderNo, "PO-Quartz"}});
    const Date earlier = Today() - 3;
    company.Find(Tran, invoices[30]).Update({{Tran.TranDate, earlier}});

    std::optional<TranKey> chosen;
    Ask(Windows::InvoiceSearch, {}, chosen);
    const auto found = [&](const QString& text) {
        user.Type("eSearch", text).Press(Qt::Key_F5);
        return user.Cell("gList", "Invoice No").toInt();
    };
    EXPECT_EQ(found("tiling FIRM65X"), invoices[65].no) << "a customer's name, in any case";
    EXPECT_EQ(found("quartz"), invoices[40].no) << "a word in a text of the invoice's own";
    EXPECT_EQ(found(DateToStr(earlier)), invoices[30].no) << "a date";
    // The three words stand in three different columns, number, customer and date, and have to
    // meet in one invoice.
    EXPECT_EQ(found(QString("%1 Firm50x %2").arg(invoices[50].no).arg(DateToStr(Today()))), invoices[50].no);
    EXPECT_EQ(found("firm10x"), invoices[10].no) << "the first of the customer's invoices";
    EXPECT_EQ(found("firm10x grout"), invoices.front().no) << "a word only on a line: none, from the first row";
    user.Type("eSearch", "firm10x").Press(Qt::Key_F5).Click("bNext");
    // Next goes on from invoices[10] to the same customer's other invoice, past all the rows
    // between them.
    EXPECT_EQ(user.Cell("gList", "Invoice No").toInt(), invoices[70].no);
}

// The names are kept by id, small ids apart from large ones: each invoice still shows its own customer's, and one
// whose customer is gone is not listed, before the customers' table is read whole and after.
TEST_F(SearchesTest, AnInvoiceSearchNamesEachInvoicesOwnCustomerWhateverItsId) {
    // The invoice is made for a customer who exists and is then moved to another id, so that it
    // can name a customer with no row at all.
    const auto invoiceOf = [&](int customer, int billedTo) {
        const TranKey invoice = AddInvoice(company, customer, {TextLine("Laying", 100)});
        company.Find(Tran, invoice).Update({{Tran.DebCredId, billedTo}});
        return invoice.no;
    };
    const int first = AddCustomer(company, "Firm0x Tiling");
    const int remote =
        company.Insert(Debtors, {{Debtors.DebtorId, 900000}, {Debtors.Company, "Remote Quarry"}}).Get(Debtors.DebtorId);
    // The rest of the test needs an id far from the small ones, so it stops here if the table gave
    // out another.
    ASSERT_EQ(remote, 900000);
    // One invoice of a customer with a large id, then one with a large id that has no customer and
    // one with a negative id that has none. Just the first belongs in the list.
    const std::vector<int> early = {invoiceOf(first, remote), invoiceOf(first, 800000), invoiceOf(first, -5)};
    std::vector<int> listed = {early[0]};
    // The loop starts at 1, after the one invoice already there, so listed[i] is the invoice of
    // customer number i, as listed[69] below relies on.
    for (int i = 1; i < 70; ++i) {
        const int customer = AddCustomer(company, QString("Firm%1x Tiling").arg(i));
        listed.push_back(invoiceOf(customer, customer));
    }
    const int late = invoiceOf(first, remote);
    const int lateGone = invoiceOf(first, 700000);
    listed.push_back(late);

    Ask(Windows::InvoiceSearch);
    const QStringList shown = Listed("Invoice No");
    QStringList numbers;
    // The list shows one screen of rows, so as many numbers are compared as it shows.
    for (const int no : listed | std::views::take(shown.size()))
        numbers << QString::number(no);
    EXPECT_EQ(shown, numbers) << "none of the invoices of no customer";
    EXPECT_EQ(Listed("Customer").front(), "Remote Quarry");
    // This jumps to the last row, after more customers than are looked up one by one. It must be
    // late: the invoice added after it has no customer.
    user.Focus("gList").Press(Qt::CTRL | Qt::Key_End);
    EXPECT_EQ(user.Cell("gList", "Invoice No").toInt(), late) << "not " << lateGone;
    EXPECT_EQ(user.Cell("gList", "Customer"), "Remote Quarry");
    user.Press(Qt::Key_Up);
    EXPECT_EQ(user.Cell("gList", "Customer"), "Firm69x Tiling");
    const auto found = [&](const QString& text) {
        user.Type("eSearch", text).Press(Qt::Key_F5);
        return user.Cell("gList", "Invoice No").toInt();
    };
    EXPECT_EQ(found("firm69x"), listed[69]);
    EXPECT_EQ(found("remote"), early[0]);
    // From the first invoice of the remote customer, Next goes past all the firms to the other
    // one, near the end of the list.
    user.Click("bNext");
    EXPECT_EQ(user.Cell("gList", "Invoice No").toInt(), late);
}

// The names are looked up as the list is loaded again: another workstation's new name and new customer show, and are
// found, once the list is refreshed.
TEST_F(SearchesTest, AnInvoiceSearchNamesTheCustomersAsTheyAreWhenItsListIsLoaded) {
    const int acme = AddCustomer(company, "Acme Tiling");
    AddInvoice(company, acme, {TextLine("Laying", 100)});
    Ask(Windows::InvoiceSearch);
    EXPECT_THAT(Listed("Customer"), ElementsAre("Acme Tiling"));

    const auto other = OtherWorkstation();
    other->Find(Debtors, {acme}).Update({{Debtors.Company, "Apex Tiling"}});
    const TranKey zenith = AddInvoice(*other, AddCustomer(*other, "Zenith Floors"), {TextLine("Laying", 100)});
    // The other workstation has renamed the customer and added an invoice, but the list must not
    // change under the user.
    EXPECT_THAT(Listed("Customer"), ElementsAre("Acme Tiling")) << "kept while the list stands";
    user.Click("bRefresh");
    EXPECT_THAT(Listed("Customer"), ElementsAre("Apex Tiling", "Zenith Floors"));
    // The search has to know the new customer and the new name too, and not go by names that it
    // gathered before the refresh.
    EXPECT_EQ(user.Type("eSearch", "zenith").Press(Qt::Key_F5).Cell("gList", "Invoice No").toInt(), zenith.no);
    EXPECT_EQ(user.Type("eSearch", "apex").Press(Qt::Key_F5).Cell("gList", "Customer"), "Apex Tiling");
}

// The invoice search passes unread the invoices that cannot hold every word, as its customers' names and the indexes of
// the invoices' own texts tell; each search finds the invoices, in their order, that the filter finds by reading every
// row, another workstation's change included.
TEST_F(SearchesTest, AnInvoiceSearchFindsWithoutReadingEveryInvoiceWhatReadingThemFinds) {
    std::vector<int> numbers;
    // Each call makes a new customer, even for a name that exists already, and then fills the
    // given columns of the invoice. The numbers are gathered in the order made, which is how no(i)
    // finds the invoice of Firm i.
    const auto invoiceOf = [&](const QString& customer,
                               const std::vector<std::pair<const Column<QString>*, QString>>& texts = {}) {
        const TranKey invoice = AddInvoice(company, AddCustomer(company, customer), {TextLine("Laying", 100)});
        for (const auto& [column, text] : texts)
            company.Find(Tran, invoice).Update({{*column, text}});
        numbers.push_back(invoice.no);
        return QString::number(invoice.no);
    };
    for (int i = 0; i < 70; ++i)
        invoiceOf(QString("Firm%1x Tiling").arg(i));
    const QString cafe = invoiceOf("Café Élan");
    const QString quartz = invoiceOf("Zeta Floors", {{&Tran.OrderNo, "PO-Quartz"}});
    // A second customer with the name of firm 5, so "firm5x" has to find the invoices of both.
    const QString job = invoiceOf("Firm5x Tiling", {{&Tran.JobNo, "JOB-77 Rear"}});
    // This column is not among those searched, so "hidden" must find nothing.
    invoiceOf("Omega Floors", {{&Tran.Reference, "Hidden Word"}});
    // The text holds "marb" and "arble" but not "marble", so a search that looked up pieces of a
    // word and did not check the whole would wrongly find it.
    const QString creme = invoiceOf("Omega Floors", {{&Tran.JobNo, "Marb Arble Crème"}});
    const auto no = [&](int i) { return QString::number(numbers[i]); };
    // Each text goes with the invoices to step through, in order. Words may stand in different
    // columns, but one word may not run from one column into the next, so "tilingjob" finds none.
    // Signs count as part of a word, and words of two letters are found as well.
    const struct {
        QString text;
        QStringList found;
    } cases[] = {
        {"tiling FIRM65X", {no(65)}},
        {"ling firm3x", {no(3)}},
        {"m69x", {no(69)}},
        {"firm5x", {no(5), job}},
        {"quartz", {quartz}},
        {"po-q", {quartz}},
        {"-QUARTZ", {quartz}},
        {"zeta quartz", {quartz}},
        {"CAFÉ", {cafe}},
        {"élan café", {cafe}},
        {"cafe", {}},
        {"firm5x job-77", {job}},
        {"rear", {job}},
        {"tilingjob", {}},
        {"hidden", {}},
        {no(20) + " firm20x", {no(20)}},
        {"nosuchword", {}},
        {"o-quar", {quartz}},
        {"qu", {quartz}},
        {"marble", {}},
        {"rÈme ARB", {creme}},
        {"firm3x zeta", {}},
        {"rear firm5x", {job}},
        {"omega arb", {creme}},
        {"floors quartz", {quartz}},
        {"tiling rear", {job}},
    };
    Ask(Windows::InvoiceSearch);
    // Where the search stays when nothing matches; Stepped then gives this invoice alone.
    const QString first = Listed("Invoice No").front();
    for (const auto& [text, found] : cases)
        EXPECT_EQ(Stepped(text), found.isEmpty() ? QStringList{first} : found) << text.toStdString();

    QStringList all;
    for (const int number : numbers)
        all << QString::number(number);
    const QStringList shown = user.Type("eSearch", "quartz")
                                  .Press(Qt::Key_F5)
                                  .Screenshot("invoice-search-found")
                                  .Cells("gList", "Invoice No");
    EXPECT_TRUE(shown.contains(quartz));
    // The rows shown must be an unbroken stretch of all the invoices, starting wherever the first
    // of them stands. Passing an invoice unread speeds the search but does not take it out of the
    // list.
    EXPECT_EQ(shown, all.mid(all.indexOf(shown.value(0)), shown.size())) << "the invoices passed unread, as they are";
    user.Focus("gList").Press(Qt::Key_Up);
    // The invoice for the café was made just before the one found, so it must be the row above it.
    EXPECT_EQ(user.Cell("gList", "Invoice No"), cafe);

    OtherWorkstation()->Find(Tran, {numbers[12], TranKind::Invoice}).Update({{Tran.OrderNo, "PO-Jade"}});
    EXPECT_EQ(Stepped("jade"), QStringList{no(12)}) << "a change of another workstation, at once";

    // Words of digits, found through the invoices' numbers, the names and the job numbers ("JOB-77"), against the
    // filter, which reads every row.
    const QStringList digits = {
        "7", "0", no(33), no(33).right(2), no(40).left(2), "firm2x " + no(2).right(1), no(5) + " " + DateToStr(Today()),
        "77"};
    std::vector<QStringList> steppedDigits;
    // The steps are gathered while the filter is still off; the command below changes the way of
    // searching for the rest of the window's life.
    for (const QString& text : digits)
        steppedDigits.push_back(Stepped(text));

    user.Command("Search With Filter");
    for (const auto& [text, found] : cases)
        EXPECT_EQ(user.Type("eSearch", text).Press(Qt::Key_F5).Cells("gList", "Invoice No"), found)
            << text.toStdString();
    // The filter's list shows a screen of its rows at most: the steps go on through the rows after it.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QStringList filtered = user.Type("eSearch", digits[i]).Press(Qt::Key_F5).Cells("gList", "Invoice No");
        const QStringList& found = steppedDigits[std::size_t(i)];
        // Fewer than ten rows are taken for the whole list, and then the steps must match it
        // fully. Otherwise only as many steps are compared as there are rows. An empty list goes
        // with the one invoice on which the steps stayed.
        EXPECT_EQ(filtered.size() < 10 ? found : found.mid(0, filtered.size()),
                  filtered.isEmpty() ? QStringList{first} : filtered)
            << digits[i].toStdString();
    }
}

// A customer known by a surname alone has no company name: the invoices are listed all the same, found by the words of
// their other columns, with and without the filter, and Enter picks the focused one. Only an invoice whose customer row
// is gone is left out, the first of all included.
TEST_F(SearchesTest, AnInvoiceSearchListsTheInvoicesOfACustomerKnownByASurnameAlone) {
    const int nguyen = AddCustomer(company, "", {{Debtors.Surname, "Nguyen"}});
    // The changes are made after the invoice is added, so they can also move it to a customer who
    // is gone. Without any, the invoice stays as it was made.
    const auto invoiceOf = [&](int customer, const Changes& more = {}) {
        const TranKey invoice = AddInvoice(company, customer, {TextLine("Laying", 100)});
        company.Find(Tran, invoice).Update(more);
        return invoice;
    };
    // The very first invoice has no customer row. The list must therefore start at the second,
    // which the check of its first three rows shows.
    invoiceOf(nguyen, {{Tran.DebCredId, 700000}});
    const TranKey first = invoiceOf(nguyen);
    std::vector<TranKey> firms;
    for (int i = 0; i < 70; ++i)
        firms.push_back(invoiceOf(AddCustomer(company, QString("Firm%1x Tiling").arg(i))));
    const Date earlier = Today() - 9;
    const TranKey slate = invoiceOf(nguyen, {{Tran.OrderNo, "PO-Slate"}, {Tran.TranDate, earlier}});
    const TranKey job = invoiceOf(nguyen, {{Tran.JobNo, "JOB-Kew"}});
    invoiceOf(firms[3].no, {{Tran.DebCredId, 700000}, {Tran.JobNo, "JOB-Gone"}});
    const auto numbers = [](const std::vector<TranKey>& invoices) {
        QStringList texts;
        for (const TranKey& invoice : invoices)
            texts << QString::number(invoice.no);
        return texts;
    };

    std::optional<TranKey> chosen;
    Ask(Windows::InvoiceSearch, {}, chosen);
    EXPECT_EQ(Listed("Invoice No").mid(0, 3), numbers({first, firms[0], firms[1]}));
    EXPECT_EQ(Listed("Customer").front(), "");
    // Enter comes with no search made, so the row picked is the one on which the window opened.
    user.Keys("\n");
    EXPECT_EQ(chosen.value().no, first.no) << "Enter picks the row shown first";

    Ask(Windows::InvoiceSearch, {}, chosen);
    // "gone" stands in the job number of an invoice whose customer row is missing, so it finds
    // nothing, although the word itself is there.
    const struct {
        QString text;
        std::vector<TranKey> found;
    } cases[] = {
        {"slate", {slate}}, {"po-slate " + DateToStr(earlier), {slate}},
        {"job-", {job}},    {"kew", {job}},
        {"gone", {}},       {"firm3x", {firms[3]}},
    };
    const QString top = Listed("Invoice No").front();
    for (const auto& [text, found] : cases)
        EXPECT_EQ(Stepped(text), found.empty() ? QStringList{top} : numbers(found)) << text.toStdString();
    user.Type("eSearch", "po-slate").Press(Qt::Key_F5).Keys("\n");
    EXPECT_EQ(chosen.value().no, slate.no) << "Enter picks the invoice found";

    Ask(Windows::InvoiceSearch, {}, chosen).Command("Search With Filter");
    // With the filter the list itself is the answer, so a text that matches nothing gives an empty
    // list and not the first row.
    for (const auto& [text, found] : cases)
        EXPECT_EQ(user.Type("eSearch", text).Press(Qt::Key_F5).Cells("gList", "Invoice No"), numbers(found))
            << text.toStdString();
    user.Type("eSearch", "kew").Press(Qt::Key_F5).Keys("\n");
    EXPECT_EQ(chosen.value().no, job.no);
}

// A supplier's document is left out only where its supplier row is gone, not where the supplier has no company name.
TEST_F(SearchesTest, ASupplierDocumentSearchListsTheDocumentsOfASupplierWithoutAName) {
    const int nameless = AddSupplier(company, "");
    const int alpine = AddSupplier(company, "Alpine Stone");
    const TranKey gone = AddPurchaseOrder(company, alpine, {TextLine("Freight", 10)});
    // The order is made for a real supplier and then moved to an id that has none.
    company.Find(Tran, gone).Update({{Tran.DebCredId, 700000}});
    const TranKey unnamed = AddPurchaseOrder(company, nameless, {TextLine("Freight", 10)});
    const TranKey named = AddPurchaseOrder(company, alpine, {TextLine("Freight", 10)});
    std::optional<TranKey> chosen;
    Ask(Windows::SupplierDocumentSearch, {"LPO"}, chosen);
    // The gone order was made first, so its absence shows at the head of the list. The one without
    // a supplier's name keeps its place before the named one.
    EXPECT_THAT(Listed("Purchase No"), ElementsAre(QString::number(unnamed.no), QString::number(named.no)));
    user.Keys("\n");
    EXPECT_EQ(chosen.value().no, unnamed.no);
}

// A word of more digits than a date shows side by side is looked for through the invoices' numbers as well as the
// names and texts: the steps find, in their order, what the filter finds by reading every row.
TEST_F(SearchesTest, AnInvoiceSearchFindsAWordOfDigitsThroughTheInvoicesNumbers) {
    const int acme = AddCustomer(company, "Acme Tiling");
    const int zeta = AddCustomer(company, "Zeta 99123 Floors");
    // Numbers that hold 12345 or 99123 at the start, in the middle or at the end, and one that
    // holds neither. They go to every fifteenth invoice from the fifth on: i = 4, 19, 34, 49, 64
    // and 79.
    const std::vector<int> special = {112345, 123450, 212345, 99123, 991234, 456789};
    for (int i = 0; i < 90; ++i) {
        const TranKey invoice = AddInvoice(company, i == 60 ? zeta : acme, {TextLine("Laying", 100)});
        // The other numbers start at 300000 and go up by 1013, so that i = 1 gives 301013, which
        // is searched for below.
        const int number = i % 15 == 4 ? special[std::size_t(i / 15)] : 300000 + i * 1013;
        company.Find(Tran, invoice).Update({{Tran.TranNo, number}});
        // The row is found by the number that it has just been given. Its job number holds 12345
        // while its own number, 370910, does not.
        if (i == 70)
            company.Find(Tran, {number, TranKind::Invoice}).Update({{Tran.JobNo, "J-612345"}});
    }
    Ask(Windows::InvoiceSearch);
    const QString first = Listed("Invoice No").front();
    // "99123" is in two numbers and in a customer's name, while "99123 zeta" leaves just that
    // customer's invoice. "77777" is nowhere.
    const QStringList texts = {"12345", "212345", "99123", "123450 acme", "99123 zeta", "301013", "77777", "12345 j"};
    std::vector<QStringList> steps;
    // All the steps are taken before the filter is turned on, as both ways are tried in the same
    // window.
    for (const QString& text : texts)
        steps.push_back(Stepped(text));
    user.Command("Search With Filter");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringList filtered = user.Type("eSearch", texts[i]).Press(Qt::Key_F5).Cells("gList", "Invoice No");
        EXPECT_EQ(steps[std::size_t(i)], filtered.isEmpty() ? QStringList{first} : filtered) << texts[i].toStdString();
    }
    EXPECT_EQ(steps[0].size(), 4) << "112345, 123450, 212345 and the job's";
}

}  // namespace
}  // namespace kovra
