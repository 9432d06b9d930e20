/*
 * Checks that the images added to a document stay with it when it becomes another kind of
 * document: an order finalised or deleted, an estimate deleted and restored. Each test adds the
 * same photo through the document's own window, changes its kind, counts the images under the new
 * key and looks at them in a window once more.
 */
#include <QImage>

#include "fixture.h"
#include "kovra/common/images/images.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

class ImagesOfDocuments : public SalesTest {
protected:
    ImagesOfDocuments() {
        RegisterImageWindows(registry);
        // Any small picture will do; it is made here so that the tests need no file of their own.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(photo, "PNG");
    }

    // The images window of the front document, with a photo added to it.
    void AddPhoto(const QString& command) { user.Command(command).Click("bOpen").AnswerPath(photo).Click("Close"); }

    // The key holds the kind as well as the number, so images left behind under the old kind are
    // not counted.
    int Images(const TranKey& document) { return company.Range(TranImages, document).Count(); }

    // That the window's images window shows the photo.
    void ExpectPhotoIn(const QString& command) {
        user.Command(command);
        // There is something to delete and it is on show; the empty problem text then says that
        // the file could be read.
        EXPECT_TRUE(user.Enabled("bDelete") && user.Visible("pImage")) << command.toStdString();
        EXPECT_EQ(user.Text("lProblem"), "");
        user.Click("Close");
    }

    TempFolder folder;
    // Uses folder, so it has to be declared after it.
    const QString photo = QString::fromStdString(folder.File("site.png"));
};

TEST_F(ImagesOfDocuments, TheyFollowAnOrderToItsInvoice) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    Open(Windows::Order, order);
    AddPhoto("Transaction Documents");
    user.Click("Finalise").Answer(kFinaliseQuestion, Yes);

    const TranKey invoice{order.no, TranKind::Invoice};
    // Moved and not copied: none may remain under the order's key.
    EXPECT_EQ(Images(order), 0);
    EXPECT_EQ(Images(invoice), 1);
    Open(Windows::Invoice, invoice);
    ExpectPhotoIn("Transaction Documents");
}

TEST_F(ImagesOfDocuments, TheyFollowAnEstimateIntoTheDeletedOnesAndBack) {
    const TranKey estimate = AddEstimate(company, acme, {{slate, 2}});
    Open(Windows::Estimate, estimate);
    AddPhoto("Transaction Documents");
    user.Click("Delete").Answer(QString("Are you sure you want to delete estimate # %1 ?").arg(estimate.no), Yes);
    EXPECT_EQ(Images({estimate.no, TranKind::DeletedEstimate}), 1);

    Run("fDeleteEst").Click("bImages");
    // The list of deleted estimates reaches the images by a button, and finds the photo under the
    // deleted kind.
    EXPECT_TRUE(user.Enabled("bDelete"));
    user.Click("Close").Click("Restore");
    user.Answer(QString("Are you sure you want to restore deleted estimate # %1 ?").arg(estimate.no), Yes);
    EXPECT_EQ(Images(estimate), 1);
    Open(Windows::Estimate, estimate);
    ExpectPhotoIn("Transaction Documents");
}

TEST_F(ImagesOfDocuments, TheyFollowADeletedOrderAndEveryWindowOffersThem) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    Open(Windows::Order, order);
    AddPhoto("Transaction Documents");
    user.Click("Delete").Answer(QString("Are you sure you want to delete order # %1 ?").arg(order.no), Yes);
    // The deletion goes through only with a name and a reason; the images follow after that.
    user.Keys("Pat\t").Keys("Wrong order\n");
    EXPECT_EQ(Images({order.no, TranKind::DeletedOrder}), 1);
    Run("fDelOrders");
    ExpectPhotoIn("Transaction Images");
}

}  // namespace
}  // namespace kovra
