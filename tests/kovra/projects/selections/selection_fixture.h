#pragma once

#include "kovra/common/images/images.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/projects/selections/selections.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;

inline constexpr char kRoomLines[] = "gColSelTV";

// A builder, Acme, with a client; three rooms that colour selections use and one that only orders use; Slate and Grout.
class SelectionTest : public OfficeTest {
protected:
    SelectionTest() {
        RegisterPickers(registry);
        RegisterImageWindows(registry);
        RegisterSelectionWindows(registry);
        company.ChangeSettings(System, {{System.cbAutoIncOrders, true}, {System.BranchDefaultsFrom, "D"}});
    }

    void TearDown() override { EXPECT_EQ(user.Message(), ""); }

    // A new selection for Acme, saved, with these rooms ticked in the room chooser.
    Robot& NewSelection(const QStringList& rooms = {}) {
        Run("fColourSel").Fill("eDebtorId", "Acme");
        if (rooms.isEmpty())
            return user.Click("bSave");
        user.Click("bLocations");
        for (const QString& room : rooms)
            TickRoom(room);
        return user.Click("OK");
    }

    Robot& TickRoom(const QString& room) {
        const QStringList items = user.Items("lbLoc");
        const int index = static_cast<int>(room.contains('\t') ? items.indexOf(room)
                                                               : items.indexOf(QRegularExpression(room + "\t.*")));
        EXPECT_GE(index, 0) << room.toStdString();
        user.Focus("lbLoc").Press(Qt::Key_Home);
        return user.Press(Qt::Key_Down, index).Press(Qt::Key_Space);
    }

    // Moves along the room tabs by the keyboard: 0 is "Job Information".
    Robot& ShowTab(int index) { return user.Focus("tcLocations").Press(Qt::Key_Left, 5).Press(Qt::Key_Right, index); }

    // Picks the product, and then the grout if there is one, for a new line of the room shown, and saves it.
    Robot& AddProduct(const QString& product, const QString& grout = {}) {
        user.Focus(kRoomLines);
        if (!user.Find<platform::Grid>(kRoomLines).Rows()->Inserting())
            user.Press(Qt::Key_Insert);
        user.GoToCell(kRoomLines, "Product").Press(Qt::Key_F3).Keys(product).Press(Qt::Key_Return);
        if (!grout.isEmpty())
            user.GoToCell(kRoomLines, "Grout").Press(Qt::Key_F3).Keys(grout).Press(Qt::Key_Return);
        return SaveRoomLine();
    }

    // Leaves the line by the keyboard, which saves it, without leaving a new line open.
    Robot& SaveRoomLine() {
        user.GoToCell(kRoomLines, "Location").Press(Qt::Key_Down);
        const platform::Dataset& lines = *user.Find<platform::Grid>(kRoomLines).Rows();
        return user.Message().isEmpty() && lines.Inserting() && !lines.Modified() ? user.Press(Qt::Key_Up) : user;
    }

    std::vector<QString> StoredLines(const TranKey& selection, int room) {
        std::vector<QString> lines;
        for (const Records& line : company.Range(CSelLocDetail, {selection.no, selection.type, room})) {
            lines.push_back(QString("%1 %2 %3/%4 %5")
                                .arg(line.Get(CSelLocDetail.LineNo))
                                .arg(line.Get(CSelLocDetail.Description))
                                .arg(line.Get(CSelLocDetail.BuildersPriceEx))
                                .arg(line.Get(CSelLocDetail.ClientPriceInc))
                                .arg(line.Get(CSelLocDetail.GroutDescription))
                                .trimmed());
        }
        return lines;
    }

    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme", {{Debtors.BranchId, basics.branch}});
    const int client = AddClient(company, "Jo", "Owner", {{Clients.EMail, "jo@example.com"}});
    const int kitchen = AddListCode(company, CodeKind::Location, "Kitchen", {{Codes.UseLocColourSel, true}});
    const int bathroom = AddListCode(company, CodeKind::Location, "Bathroom", {{Codes.UseLocColourSel, true}});
    const int laundry = AddListCode(company, CodeKind::Location, "Laundry", {{Codes.UseLocColourSel, true}});
    const int shop = AddListCode(company, CodeKind::Location, "Shop Front", {{Codes.UseLocColourSel, false}});
    const int floor = AddListCode(company, CodeKind::RoomLocation, "Floor");
    const int slate = AddItem(company, {.description = "Slate"});
    const int grout = AddItem(company, {.description = "Grey Grout", .retail = 12, .unit = QtyUnit::Pieces});
};

}  // namespace testing_support
