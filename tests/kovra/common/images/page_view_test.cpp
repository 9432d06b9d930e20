/*
 * Tests the scrolling view of pages by itself, in a window of fixed size, with one picture twice
 * as wide as it is high. Zoom, turns and tools are called directly, while drags are sent to the
 * canvas as mouse events. The results are read from the zoom in percent, the size of the pages and
 * the scroll bars.
 */
#include "kovra/common/images/page_view.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace kovra {
namespace {

class Pages : public testing::Test {
protected:
    Pages() {
        // The view is square and the picture 600 by 300, so it is the width that limits the fit
        // and the zoom starts below 100.
        view.resize(420, 420);
        view.show();
        QImage wide(600, 300, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        view.ShowPages({wide});
    }

    QWidget& Canvas() { return *view.widget(); }

    // With the left button, from one place of the canvas to another.
    void Drag(QPoint from, QPoint to) {
        // The buttons held are passed apart from the button that caused the event, because Qt
        // reports the left one as held during the press and the move but no longer at the release.
        const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, Canvas().mapToGlobal(at), Qt::LeftButton, held, {});
            QApplication::sendEvent(&Canvas(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Canvas().mapFromGlobal(Canvas().mapToGlobal(to)), Qt::NoButton);
    }

    PageView view{"pImage"};
};

TEST_F(Pages, ALargePictureIsFittedZoomedByTenPointsAndShownAtItsOwnSize) {
    const double fitted = view.Zoom();
    EXPECT_LT(fitted, 100);
    EXPECT_NEAR(Canvas().width(), view.viewport()->width(), 1);
    view.ZoomBy(10);
    EXPECT_DOUBLE_EQ(view.Zoom(), fitted + 10);
    // Steps are points of a percentage, not factors: ten up and twenty down end exactly ten below
    // the fitted zoom.
    view.ZoomBy(-20);
    EXPECT_DOUBLE_EQ(view.Zoom(), fitted - 10);
    view.ActualSize();
    EXPECT_DOUBLE_EQ(view.Zoom(), 100);
    EXPECT_GT(Canvas().width(), 600);
    view.ZoomToFit();
    EXPECT_DOUBLE_EQ(view.Zoom(), fitted);

    QImage small(40, 20, QImage::Format_RGB32);
    view.ShowPages({small});
    EXPECT_GT(view.Zoom(), 100);  // a small one is enlarged
}

TEST_F(Pages, TurningChangesTheViewNotThePicturesShape) {
    view.Turn(1);
    EXPECT_EQ(view.Pages().at(0).size(), QSize(300, 600));
    view.Turn(-1);
    // The first Turn(-1) undoes the quarter turn, the second makes one the other way, and the half
    // turn after them leads back to a quarter. Each time 600 by 300 has become 300 by 600.
    view.Turn(-1);
    EXPECT_EQ(view.Pages().at(0).size(), QSize(300, 600));
    view.Turn(2);
    EXPECT_EQ(view.Pages().at(0).size(), QSize(300, 600));
}

TEST_F(Pages, TheAreaDrawnIsZoomedIntoAndTheHandMovesThePicture) {
    view.SetTool(PageView::Tool::SelectionZoom);
    const double fitted = view.Zoom();
    // The area is 100 by 50 in a view of about 420, so filling the view with it takes roughly four
    // times the fitted zoom; three is asked for to leave room for borders.
    Drag({20, 20}, {120, 70});
    EXPECT_GT(view.Zoom(), fitted * 3);

    view.SetTool(PageView::Tool::Hand);
    const int across = view.horizontalScrollBar()->value();
    Drag({200, 200}, {150, 200});
    // The picture follows the hand: 50 to the left means that the view scrolls 50 to the right.
    EXPECT_EQ(view.horizontalScrollBar()->value(), across + 50);
}

}  // namespace
}  // namespace kovra
