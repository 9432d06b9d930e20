/*
 * Tests the windows that show invoices and deleted documents, which are for looking and not for
 * editing. Documents are mostly put straight into the company, then opened in their viewer and
 * given commands that may change their notes, print them or make a live document from them. A copy
 * becomes a new order and leaves its source in place, while a restore brings the document back
 * under its own number.
 */
#include "fixture.h"
#include "kovra/posting/documents/document_changes.h"

namespace kovra {
namespace {

using Viewers = SalesTest;

TEST_F(Viewers, InvoicesAreBrowsedAndFoundButOnlyTheirNotesChange) {
    const TranKey first = AddInvoice(company, acme, {{slate, 2}});
    AddOrder(company, acme, {{slate, 1}});
    const TranKey second = AddInvoice(company, AddCustomer(company, "Bolt"), {{onyx, 1}});
    ReceivePayment(company, acme, 10);
    LogOnWithout({Rights.InstallationSlip});

    // No invoice has number 999, so the viewer falls back to the first one, which is Acme's.
    Open(Windows::Invoice, TranKey{999, TranKind::Invoice});
    EXPECT_EQ(user.Text("Customer"), "Acme");
    // Two at $50.00 with tax come to $110.00, less the $10.00 already paid.
    EXPECT_EQ(user.Text("lOut"), "$100.00");
    EXPECT_FALSE(user.Visible("bInstallation"));
    // Typing in a charge, typing in the grid, inserting a line and deleting one must all come to
    // nothing: a single line of 2.00 remains.
    user.Type("eDeliveryCharge", "5").Focus(kLines).Keys("9").Press(Qt::Key_Insert).Press(Qt::CTRL | Qt::Key_Delete);
    EXPECT_THAT(user.Cells(kLines, "Qty"), ElementsAre("2.00"));

    // A payment made elsewhere while the invoice is on screen must not keep the note from being
    // saved, nor may saving it disturb the total.
    ReceivePayment(*OtherWorkstation(), acme, 100);
    user.Click("Client Note");
    EXPECT_EQ(user.Title(), "Invoice Client Notes");
    user.Keys("Thanked us").Click("OK");
    EXPECT_EQ(company.Lookup(Tran.ClientNotes, first), "Thanked us");
    EXPECT_EQ(company.Lookup(Tran.TranTotal, first), 110);

    Pick(user.Press(Qt::Key_F2), "Bolt").Click("Print").Command("RePrint Picking Slip");
    EXPECT_TRUE(company.Lookup(Tran.InvPrinted, second) && company.Lookup(Tran.PickSlipPrinted, second));
    user.Command("EMail Invoice To Client").Dismiss("This invoice does not have a client.");
    user.Command("EMail Invoice To Customer")
        .Dismiss("The customer in this invoice does not have an email address entered.");
}

TEST_F(Viewers, WithNothingToShowTheyRefuseTheirCommands) {
    Run("fInvoice").Command("Save Invoice As PDF").Dismiss("An invoice must be chosen.");
    user.Click("Message").Keys("x").Click("OK");
    Run("fDelOrders").Command("Copy To An Order").Answer("Copy this deleted order to a live order ?", Yes);
    user.Dismiss("Please choose an order to copy.");
    // Neither the message typed with no invoice shown nor the refused copy may leave a document
    // behind.
    EXPECT_FALSE(company.All(Tran));
}

TEST_F(Viewers, ACopyOfAPartSuppliedInvoiceIsAWholeOrderWithItsTotals) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 4, "A1", {}, {{TranDetail.Discount, 10.0}}}},
                                       {{Tran.OrderNo, "PO-1"}, {Tran.DeliveryCharge, 20.0}});
    // Ten were ordered; the amounts are those of the four supplied.
    company.Find(TranDetail, invoice).Update({{TranDetail.Qty, 10.0}, {TranDetail.DefQty, 10.0}});

    Open(Windows::Invoice, invoice).Command("Copy To An Order").Answer("Copy this invoice to an order ?", Yes);
    EXPECT_EQ(user.Text("Invoice No"), QString::number(invoice.no));
    const Records copy = company.Find(Tran.iTranType, {TranKind::Order});
    // Ten at $50.00 less 10% is $450.00; the delivery charge makes it $470.00, and 10% tax gives
    // $517.00. Amounts carried over from the four supplied would be too low.
    EXPECT_EQ(copy.Get(Tran.TranTotal), 517);
    EXPECT_EQ(copy.Get(Tran.OrderNo), "");
    EXPECT_EQ(company.Lookup(TranDetail.QtySupp, TranKeyOf(copy)), 0);
    // The invoice took 4 of the 100 and the copy holds 10 more, which leaves 86 free.
    EXPECT_EQ(Holding(slate), "86 free, 10 held");
    company.Find(TranDetail, invoice).Update({{TranDetail.Qty, 4.0}, {TranDetail.DefQty, 4.0}});
}

TEST_F(Viewers, ACopyOfADeletedOrderReservesWhatItStoresAfterTheBoxesHaveChanged) {
    const TranKey order = AddOrder(company, acme, {{slate, 3, "A1", {}, {{TranDetail.Unit, QtyUnit::Boxes}}}});
    DeleteDocument(company, order, TranKind::DeletedOrder, {});
    company.Find(Shades, {slate}).Update({{Shades.QtyInBox, 8}});

    Run("fDelOrders").Command("Copy To An Order").Answer("Copy this deleted order to a live order ?", Yes);
    const TranKey copy = TranKeyOf(company.Find(Tran.iTranType, {TranKind::Order}));
    // The three boxes were stored with a DefQty of 6. The copy must reserve that figure, not one
    // worked out afresh from the new QtyInBox.
    EXPECT_EQ(company.Lookup(TranDetail.DefQty, copy), 6);
    EXPECT_EQ(Holding(slate), "94 free, 6 held");
    EXPECT_EQ(Count(TranKind::DeletedOrder), 1);
}

TEST_F(Viewers, ADeletedPortalOrderIsRestoredAsOfToday) {
    const TranKey order = AddEstimate(company, acme, {{slate, 2}});
    ChangeDocumentKind(company, order, TranKind::DeletedPortalOrder, {{Tran.FinalisedDate, Date(2024, 1, 9)}});
    Run("fDelPortalOrders").Click("Restore");
    user.Answer(QString("Are you sure you want to restore the deleted web portal order # %1 ?").arg(order.no), Yes);
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, {order.no, TranKind::PortalOrder}), Today());
    // Lines are keyed by number and kind like their header, so they have to change kind along with
    // it.
    EXPECT_TRUE(company.Exists(TranDetail, {order.no, TranKind::PortalOrder}));
}

TEST_F(Viewers, ADeletedCreditShowsItsHandlingAndPrints) {
    const TranKey credit =
        AddCredit(company, acme, {{slate, 2}}, {{Tran.HandFee, 10.0}, {Tran.InstallationMemo, "Chipped"}});
    DeleteDocument(company, credit, TranKind::DeletedCustomerCredit, {});
    Run("fDelCredits").Screenshot("deleted_credits").Click("Print");
    EXPECT_EQ(user.Text("Handling Charge"), "$10.00");
    EXPECT_THAT(printers.jobs.at(0).Text(), HasSubstr("Slate"));
    user.Click("Message").Keys("x");
    // The typed x must not take, since the notes of a deleted credit can only be read.
    EXPECT_EQ(user.Text("eNotes"), "Chipped");
    user.Click("OK");
}

}  // namespace
}  // namespace kovra
