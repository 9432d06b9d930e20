/*
 * Works the report designer as an office worker would, with drags, drops, commands and property
 * boxes, and checks the designs and previews that result. The fixture opens the designer on a
 * small invoice before each test begins. A design goes in through the report and comes out through
 * the host's save callback, while a preview is built from one sale made on demand. Bands are
 * addressed by index and places are in millimetres.
 */
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "platform/report/builders/document_blocks.h"
#include "platform/report/designer/designer_window.h"
#include "platform/report/preview/preview_window.h"
#include "tests/support/paper/sales_fixture.h"
#include "tests/support/robot/robot.h"

namespace platform::report {
namespace {

using testing_support::No;
using testing_support::Yes;

// These are indexes into the bands as Invoice lists them, so they must change if its order does.
// The totals are 2 and the footer 3.
constexpr int kHeader = 0;
constexpr int kLines = 1;
constexpr double kHeadings = 33;  // a height within the column headings

// One table lays out both headings and cells, so their columns line up. Amount is 30 wide at the
// right of 190, which leaves Description 0 to 160. The header and totals take their heights from
// the calls that fill them.
Design Invoice() {
    const Table table({TextColumn("Description", "Product"), MoneyColumn("Amount", "Amount", 30)}, 0, 190);
    Band header{.kind = BandKind::PageHeader};
    AddLetterhead(header, {0, 0, 100, 25}, "Tile Town", {"1 High Street", "Springfield"});
    header.height = table.AddHeadings(header, 30);
    Band lines{.dataset = "Sales"};
    table.AddCells(lines);
    Band totals{.kind = BandKind::Summary};
    totals.height = AddTotals(totals, {120, 2}, 70, {{"Total", "[Sum(Amount)]"}});
    return {.pages = {{.bands = {header, lines, totals, look::PrintedAtFooter(190)}}}};
}

class Designer : public SalesFixture {
protected:
    Designer() {
        report.SetDesign(Invoice());
        const DesignerHost host{
            .save = [this](const Design& design) { return saved = design, true; },
            .buildData = [this] { sales.Clear(), Sell("North", "Slate", 12.5); },
        };
        // Do comes back while the modal window is still open, so the host is captured by copy: the
        // local one ends with this constructor.
        user.Do([this, host] { DesignerWindow(report, host).ShowModal(); });
    }

    Canvas& TheCanvas() { return user.Find<Canvas>("Canvas"); }

    // Places are millimetres within a band.
    void Drag(int band, QPointF from, int toBand, QPointF to, Qt::KeyboardModifiers keys = {}) {
        user.Do([&canvas = TheCanvas(), band, from, toBand, to, keys] {
            canvas.setFocus();
            const QPoint end = canvas.PointOf(toBand, to);
            QTest::mousePress(&canvas, Qt::LeftButton, keys, canvas.PointOf(band, from));
            // The move is sent by hand so that it carries the left button as held, which marks it
            // as part of a drag. One move goes straight to the end point.
            QMouseEvent move(QEvent::MouseMove, end, end, Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(&canvas, &move);
            QTest::mouseRelease(&canvas, Qt::LeftButton, keys, end);
        });
    }
    // A drag that ends where it began is a plain click. Shift adds to the selection.
    void Select(int band, QPointF at, Qt::KeyboardModifiers keys = {}) { Drag(band, at, band, at, keys); }

    void DropField(const QString& name, int band, QPointF at) {
        user.Do([&fields = user.Find<FieldTree>("Fields"), &canvas = TheCanvas(), name, band, at] {
            // The mime data is made from the tree's current item, so that must be set first, and
            // the name must exist in the tree.
            fields.setCurrentItem(fields.findItems(name, Qt::MatchRecursive).front());
            // Qt's drag events do not own their mime data, so it is held here until both have been
            // delivered.
            const std::unique_ptr<QMimeData> data(fields.model()->mimeData({fields.currentIndex()}));
            QDragEnterEvent enter(canvas.PointOf(band, at), Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QDropEvent drop(canvas.PointOf(band, at), Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QApplication::sendEvent(&canvas, &enter);
            QApplication::sendEvent(&canvas, &drop);
        });
    }

    // The reference is to the latest saved design, which the next save overwrites, so a test that
    // compares two saves must copy the first.
    const Design& Save() {
        user.Click("bSave");
        return saved.value();
    }

    // Empty until the designer saves, which also lets a test show that nothing was saved.
    std::optional<Design> saved;
    testing_support::TempFolder folder;
    // Declared last, so it is destroyed first, while what the designer's callbacks use still
    // exists.
    testing_support::Robot user;
};

TEST_F(Designer, AnOfficeWorkerPutsALogoOnTheInvoiceAndAddsAColumn) {
    const QString logo = QString::fromStdString(folder.File("logo.png"));
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(logo);
    user.Screenshot("designer-opened").Command("Picture").AnswerPath(logo);
    Drag(kHeader, {20, 10}, kHeader, {170.2, 12.1});
    user.Screenshot("designer-logo");

    // Room is made by narrowing the description, and the new heading is a copy of the old.
    Select(kHeader, {50, kHeadings});
    // With heading and cell both selected, dragging the edge at 160 to 120.3 narrows the two
    // together and leaves about 40 for the new column.
    Select(kLines, {50, 2}, Qt::ShiftModifier);
    Drag(kLines, {160, 2}, kLines, {120.3, 2});
    DropField("Region", kLines, {120.4, 3});
    // A click without Shift drops the double selection, so only the heading is copied.
    Select(kHeader, {50, kHeadings});
    user.Press(Qt::CTRL | Qt::Key_C).Press(Qt::CTRL | Qt::Key_V).Press(Qt::Key_Return).Keys("Area");
    user.Fill("width", "35").Fill("left", "120").Screenshot("designer-column");

    user.Click("bPreview").Screenshot("designer-preview");
    // A copy, because the preview it comes from is closed next.
    const Document document = dynamic_cast<PreviewWindow&>(*user.FrontWindow()).GetDocument();
    user.Click("Close");
    const Printout printout(document);
    EXPECT_THAT(printout.Lines(1), testing::IsSupersetOf({"Description Area Amount", "Slate North $12.50"}));
    EXPECT_NEAR(printout.Find(1, "Area").left(), printout.Find(1, "North").left(), 0.5);
    const Mark& mark = *std::ranges::find(document.sheets[0].marks, MarkKind::Image, &Mark::kind);
    // The drag went 150.2 across and 2.1 down, but the box lands on whole millimetres. Its 40 by
    // 20 keeps the picture's shape of 200 by 100.
    EXPECT_EQ(mark.box, QRectF(160, 12, 40, 20));
    EXPECT_EQ(mark.image.pixelColor(0, 0), Qt::red);

    user.Click("Close").Answer("Save the changes to this design ?", Yes);
    EXPECT_TRUE(saved == report.GetDesign());
    // Dropping the field must not make the row taller.
    EXPECT_EQ(saved->pages[0].bands[kLines].height, look::kRowHeight);
}

TEST_F(Designer, EachGestureIsOneStepToUndo) {
    Select(kLines, {170, 2});
    Drag(kLines, {170, 2}, kHeader, {150, 10});
    const Design moved = Save();
    // An item moved to another band goes to the end of that band's items.
    EXPECT_EQ(moved.pages[0].bands[kHeader].items.back().text, "[Amount]");
    // The focus returns to the canvas so that Delete removes the item and not a letter in the text
    // box.
    user.Type("text", "Thank you").Focus("Canvas").Press(Qt::Key_Delete);
    user.Command("Page Setup...").Choose("rgOrientation", "Landscape").Screenshot("page-setup").Click("OK");
    user.Command("Title").Command("Add Page");

    // The six steps are the move, the text, the deletion, the page setup, the title and the new
    // page. Selecting and saving are not steps.
    user.Press(Qt::CTRL | Qt::Key_Z, 6);
    EXPECT_FALSE(user.Enabled("bUndo"));
    EXPECT_TRUE(Save() == Invoice());
    user.Click("bRedo");
    EXPECT_TRUE(Save() == moved);
    // The design was saved just before, so closing asks nothing, and no window is left.
    user.Click("Close");
    EXPECT_EQ(user.Title(), "");
}

TEST_F(Designer, EveryKindOfItemCanBeInsertedAndPreviewed) {
    Select(2, {10, 5});
    for (const QString& kind : ItemKindNames()) {
        // Picture is left out because it asks for a file.
        if (kind != "Picture")
            user.Command(kind);
    }
    user.Screenshot("designer-kinds").Click("bPreview");
    EXPECT_EQ(user.Message(), "");
    EXPECT_EQ(user.Title(), "Preview - Sales");
    user.Click("Close").Click("Close").Answer("Save the changes to this design ?", No);
    EXPECT_FALSE(saved);
}

TEST_F(Designer, TheInvoiceGetsAGradientBehindItsTotalsAndAsksForANote) {
    constexpr int kTotals = 2;
    Select(kTotals, {10, 3});
    // The new gradient would cover the totals, so it is sent to the back.
    user.Command("Gradient").Fill("left", "110").Fill("width", "80").Fill("height", "8").Click("bBack");
    user.Command("Add Page").Command("Properties").Check("dialog");
    user.Command("Dialog control").Fill("name", "eNote").Fill("width", "80");
    user.Screenshot("designer-dialog").Click("bPreview");
    // The dialog page comes up first under the report's name, and its OK leads on to the preview.
    EXPECT_EQ(user.Title(), "Sales");
    user.Type("eNote", "Ring first").Click("bOK");
    EXPECT_EQ(user.Title(), "Preview - Sales");
    const Document document = dynamic_cast<PreviewWindow&>(*user.FrontWindow()).GetDocument();
    user.Click("Close");

    EXPECT_EQ(Printout(document).PageCount(), 1) << "the dialog page is not printed";
    const std::vector<Mark>& marks = document.sheets[0].marks;
    const auto gradient = std::ranges::find_if(marks, [](const Mark& mark) { return mark.gradient.has_value(); });
    const auto total = std::ranges::find(marks, QString("Total"), &Mark::text);
    ASSERT_NE(gradient, marks.end());
    // Marks are drawn in the order they are stored, so the earlier position lies behind.
    EXPECT_LT(gradient, total) << "drawn behind the totals";
    EXPECT_TRUE(gradient->box.contains(total->box.center()));

    const Design stored = Save();
    // The sizes are asserted first, because the lines after them index into these lists.
    ASSERT_EQ(stored.pages.size(), 2u);
    ASSERT_EQ(stored.pages[1].bands[0].items.size(), 1u);
    EXPECT_TRUE(stored.pages.at(1).dialog);
    EXPECT_EQ(stored.pages.at(1).bands.at(0).items.at(0).name, "eNote");
    user.Click("Close");
}

TEST_F(Designer, AMistakeIsNamedAndLosesNothing) {
    // The file is never written, so choosing it must fail with a message that names its path.
    const QString notes = QString::fromStdString(folder.File("notes.png"));
    user.Command("Picture").AnswerPath(notes).Dismiss('"' + notes + "\" cannot be read as a picture.");
    user.Click("bScript").Type("eScript", "var rate = 2").Screenshot("designer-script").Click("OK");
    user.Command("Text").Type("text", "[Prise]");
    user.Click("bPreview").Dismiss("The report design names the unknown field \"Prise\".");
    // Cancel leaves the designer open with its changes, so the script can still be saved.
    user.Click("Close").Answer("Save the changes to this design ?", Reply::Cancel);
    EXPECT_EQ(Save().startScript, "var rate = 2");
    user.Click("Close");
}

}  // namespace
}  // namespace platform::report
