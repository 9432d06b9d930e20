/*
 * Works the allocation window, where receipts and credits are set against invoices and orders, and
 * checks what each document still owes. Documents come from the MoneyTest helpers without tax,
 * From opens the window on one of them, and the tests then choose rows in gOpen and edit amounts
 * in gAlloc. A choice takes as much as both sides allow, and the paid flags already follow it
 * while the window is open.
 */
#include <QTest>

#include "fixture.h"
#include "platform/forms/grid/grid.h"

namespace testing_support {
namespace {

class Allocating : public MoneyTest {
protected:
    Robot& From(const TranKey& document) {
        // The window is told the document, its customer and its total, and the total is looked up
        // here so that it cannot differ from what is stored.
        return Ask(Windows::CustomerAllocation, {document, acme, company.Lookup(Tran.TranTotal, document)});
    }
};

TEST_F(Allocating, AReceiptIsSpreadOverInvoicesAndTakesUpCredits) {
    const TranKey small = Invoice(60);
    const TranKey large = Invoice(150);
    const TranKey credit = Credit(40);
    const TranKey receipt = AddReceipt(company, acme, 100);

    From(receipt).DoubleClickRow("gOpen", "$60.00").DoubleClickRow("gOpen", "$40.00");
    // The invoice uses 60 of the receipt's 100 and the credit adds its 40, so 100 - 60 + 40 = 80
    // is left to spread.
    EXPECT_EQ(user.Text("lUnallocated"), "Unallocated  $80.00 ");
    user.DoubleClickRow("gOpen", "$150.00").Screenshot("allocation");
    // The 80 goes in full against the 150, which leaves 70 owing on that invoice.
    EXPECT_THAT(user.Cells("gOpen", "Owing"), ElementsAre("$70.00"));
    EXPECT_TRUE(FullyPaid(small) && FullyPaid(credit));

    user.DoubleClickRow("gOpen", "$70.00").Dismiss("This transaction has already been chosen.");
    // One cent more than the 80 available is refused as the cursor leaves the row, and the cell
    // goes back to its last good amount.
    user.TypeCell("gAlloc", "Amount", "80.01").Press(Qt::Key_Up).Dismiss("Too much was allocated.");
    EXPECT_EQ(user.Cell("gAlloc", "Amount"), "$80.00");
    // An amount of 0 removes the large invoice's allocation altogether, and the small one keeps 50
    // of its 60.
    user.TypeCell("gAlloc", "Amount", "0").ClickRow("gAlloc", "$60.00").TypeCell("gAlloc", "Amount", "50").Click("OK");
    EXPECT_FALSE(FullyPaid(small));
    EXPECT_FALSE(AllocationsExist(company, large));

    Ask(Windows::Allocations, small).Screenshot("allocations");
    EXPECT_EQ(user.Text("Amount Left Owing"), "$10.00");
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre("1|Customer Receipt|15/03/2024|Cash|$50.00"));
    user.Click("Close");

    From(receipt).ClickRow("gAlloc", "$50.00").Press(Qt::CTRL | Qt::Key_Delete).Answer("Delete record?", Yes);
    EXPECT_EQ(Owing(small), 60);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(Allocating, ADraggedDocumentIsAllocatedOnlyWhenItIsDroppedOnTheAllocations) {
    Invoice(60);
    const TranKey second = Invoice(70);
    From(AddReceipt(company, acme, 100));
    const auto dragSecondRowTo = [this](const QString& control) {
        const Grid& open = user.Find<Grid>("gOpen");
        const QWidget& target = user.Find(control);
        QWidget* dialog = open.window();
        // The events are sent to the window and not to a widget, so that Qt itself finds the grid
        // under the press and the target under the release. Both points therefore have to be in
        // the dialog's coordinates. Rows count from 0, so 1 is the second.
        const QPoint from = open.viewport()->mapTo(dialog, open.CellRect(1, *open.VisibleColumns().front()).center());
        const QPoint to = target.mapTo(dialog, target.rect().center());
        user.Do([=] {
            QTest::mousePress(dialog->windowHandle(), Qt::LeftButton, {}, from);
            QTest::mouseMove(dialog->windowHandle(), to);
            QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, {}, to);
        });
    };

    // Releasing over a label must change nothing, and the same row is then still there to be
    // dragged again.
    dragSecondRowTo("lTotal");
    EXPECT_THAT(user.Rows("gAlloc"), IsEmpty());
    dragSecondRowTo("gAlloc");
    EXPECT_THAT(user.Cells("gAlloc", "Amount"), ElementsAre("$70.00"));
    EXPECT_TRUE(FullyPaid(second));
}

TEST_F(Allocating, EachKindOfDocumentIsOfferedWhatItCanSettle) {
    const TranKey order = Order(10);
    Invoice(20);
    const TranKey credit = Credit(30);
    // This credit is left unfinalised, unlike the one from Credit, so the two can be told apart in
    // the lists.
    AddCredit(company, acme, {TextLine("Live", 40)}, {{Tran.TaxExempt, true}});
    const auto offered = [this] {
        // Sorted because only the set of amounts matters here, not the order of the grid.
        QStringList owing = user.Cells("gOpen", "Owing");
        owing.sort();
        return owing.join(' ');
    };

    From(credit);
    EXPECT_EQ(offered(), "$10.00 $20.00");
    user.Click("OK");
    From(order);
    EXPECT_EQ(offered(), "$30.00 $40.00");
    user.DoubleClickRow("gOpen", "$30.00").Click("OK");
    EXPECT_EQ(Owing(order), 0);
    // The order needed only 10 of the credit's 30.
    EXPECT_EQ(Owing(credit), 20);

    From(AddReceipt(company, acme, 5)).Check("cbDispCredits", false);
    // The unfinalised 40 disappears. The two amounts left are the invoice's 20 and the 20 that
    // remains of the finalised credit.
    EXPECT_EQ(offered(), "$20.00 $20.00");
    user.Choose("cbPeriod", "30 Days");
    // Every document here is of the current month, so the older period is empty.
    EXPECT_EQ(offered(), "");
}

TEST_F(Allocating, TheCleanupSetsDocumentsAgainstEachOtherWithoutMovingTheBalance) {
    const TranKey invoice = Invoice(50);
    const TranKey credit = Credit(50);
    Run("fDebAllocClean").Click("bAllocate").Dismiss("A customer must first be chosen to allocate to.");
    // Return is pressed twice to take both open documents, one after the other.
    user.Fill("eDebtorId", "Acme").Click("bAllocate").Press(Qt::Key_Return, 2).Click("OK").Screenshot("cleanup");

    EXPECT_THAT(user.Cells("gAlloc", "Amount"), testing::UnorderedElementsAre("-$50.00", "$50.00"));
    EXPECT_EQ(company.All(Allocation).Get(Allocation.UserInfo), "Manager (1) Alloc Cleanup");
    EXPECT_TRUE(FullyPaid(invoice) && FullyPaid(credit));
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
