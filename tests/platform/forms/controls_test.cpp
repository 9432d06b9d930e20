/*
 * Drives one window through the robot and checks its controls against what lies behind them. The
 * time edit and the picture box are bound to a dataset row, so the tests read the field as well as
 * the screen. The check list and the chart are filled by the tests that use them.
 */
#include <gmock/gmock.h>

#include <QFile>
#include <QImage>

#include "platform/dataset/memory_dataset.h"
#include "platform/forms/controls/chart.h"
#include "platform/forms/forms.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing::ElementsAre;

constexpr Column<QByteArray> Photo{"Photo", FieldType::Graphic};
constexpr Column<Time> Starts{"Starts"};

struct Showroom : Window {
    Showroom() : Window("fShowroom", "Showroom") {
        // The photo starts out null, so a cancelled load must leave the picture box empty.
        rows.AppendRecord({{}, Time(9, 30)});
        Stack{
            Form{{"Starts", eStarts}},
            SideBySide{picture, lbRooms},
            chart,
            Buttons{NewButton("bLoad", "&Load", [this] { picture.Browse("Photo"); }), CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(700, 560);
    }

    MemoryDataset rows{Photo, Starts};
    TimeEdit eStarts{"eStarts", rows[Starts]};
    PictureBox picture{"picture", rows[Photo]};
    CheckList lbRooms{"lbRooms"};
    Chart chart{"chart"};
};

class ControlsTest : public testing::Test {
protected:
    testing_support::Robot user;
    Showroom window;
};

TEST_F(ControlsTest, ATimeIsTakenRefusedOrEmptied) {
    user.Show(window).Fill("eStarts", "2:15 pm");
    EXPECT_EQ(window.rows.Get(Starts), Time(14, 15));
    EXPECT_THAT(user.Fill("eStarts", "25:00").Message().toStdString(), testing::HasSubstr("25:00"));
    // The refused text stays in the box as typed; the last good time does not come back.
    EXPECT_EQ(user.Dismiss(user.Message()).Text("eStarts"), "25:00");
    user.Fill("eStarts", "");
    EXPECT_TRUE(window.rows.IsNull(Starts));
}

TEST_F(ControlsTest, APictureIsLoadedIntoItsFieldAndAnyOtherFileLeavesItThere) {
    const testing_support::TempFolder folder;
    const QString photo = QString::fromStdString(folder.File("photo.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo));
    // Plain text under the name of a picture, so the contents have to be judged and not the
    // extension. The flush is needed because the file is still open when it is read by its path.
    QFile letter(QString::fromStdString(folder.File("letter.png")));
    ASSERT_TRUE(letter.open(QFile::WriteOnly) && letter.write("Dear Sir") > 0 && letter.flush());

    user.Show(window).Click("bLoad").AnswerPath(photo).Click("bLoad").AnswerPath(letter.fileName());
    EXPECT_THAT(user.Message().toStdString(), testing::HasSubstr("letter.png"));
    user.Dismiss(user.Message());
    EXPECT_EQ(QImage::fromData(window.rows.Get(Photo)).size(), image.size());
    user.Do([&] { window.rows.Cancel(); });
    EXPECT_TRUE(window.picture.Picture().isNull());
}

TEST_F(ControlsTest, ACheckListIsTickedByMouseAndKeyboard) {
    int id = 0;
    for (const char* room : {"Bathroom", "Kitchen", "Laundry"})
        window.lbRooms.Add(room, ++id);
    // Choosing ticks Bathroom; two rows down is Laundry, with id 3, which the space bar ticks.
    user.Show(window).Choose("lbRooms", "Bathroom").Press(Qt::Key_Down, 2).Press(Qt::Key_Space);
    EXPECT_TRUE(window.lbRooms.CheckedValues() == (Values{1, 3}));
}

TEST_F(ControlsTest, AChartPagesItsPointsAndTakesPercentagesOfThemAll) {
    window.chart.SetTexts("Monthly Sales", "Month", ",0.00");
    window.chart.SetPoints({{"Jan", 1000}, {"Feb", 2500}, {"Mar", -500}});
    user.Show(window).Screenshot("controls");
    window.chart.SetPointsPerPage(2);
    EXPECT_THAT(window.chart.MarkTexts(), ElementsAre("1,000.00", "2,500.00"));

    // The marks are shares of the sizes without their signs: 1000 + 2500 + 500 = 4000, of which
    // -500 is -12.5 %. Page 7 lies past the end, so the last page is shown, with the third point
    // alone.
    window.chart.SetMarks(Chart::Marks::Percent);
    window.chart.SetShape(Chart::Shape::Pie);
    window.chart.SetPage(7);
    EXPECT_THAT(window.chart.MarkTexts(), ElementsAre("Mar -12.5 %"));
    window.chart.SetPoints({});
    EXPECT_EQ(window.chart.PageCount(), 1);
}

}  // namespace
}  // namespace platform
