// Times a grid on a table of a million rows and a lookup box on one of 50,000, as the user meets them: each figure runs
// from the key press to the painted window.

#include <fmt/format.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "engine/components/table.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid/grid.h"
#include "platform/forms/look/theme.h"

using namespace dovudu;
using namespace platform;

namespace {

// The ids and names made for the table end at this number, so the check after the End key compares
// with it too.
constexpr int kGridRows = 1'000'000;
constexpr int kLookupRows = 50'000;

void MakeTable(TDOVUDUDatabase& database, const QString& name, int rows) {
    TDOVUDUTable table(database, name);
    table.FieldDefs() = {{"Id", FieldType::Integer}, {"Name", FieldType::String, 40}, {"Price", FieldType::Currency}};
    table.IndexDefs() = {{"", "Id", ixPrimary | ixUnique}, {"ByName", "Name", ixCaseInsensitive}};
    table.CreateTable();
    table.SetExclusive(true);
    table.Open();
    // Seven digits with leading zeros put the names in the order of the ids: id 42 is Tile
    // 0000042. The price repeats every 313 rows, so ids 1 and 314 both cost 5.35.
    for (int id = 1; id <= rows; ++id)
        table.AppendRecord({id, QString("Tile %1").arg(id, 7, 10, QChar('0')), 5 + id % 313 * 0.35});
}

struct Sample : Window {
    explicit Sample(TDOVUDUDatabase& database)
        : Window("fSample", "Sample"), items(database, "Items"), names(database, "Names", "ByName") {
        items.Open();
        for (const Field* field : items.Fields())
            grid.Add(field->Name());
        Stack{Form{{"Name", eName}}, grid}.AttachTo(this);
        SetPreferredSize(900, 700);
    }

    // Both tables stand before the box and the grid that are built on them: members are built in
    // this order and destroyed in the reverse.
    TDOVUDUTable items;
    TDOVUDUTable names;
    LookupBox eName{"eName", std::make_shared<LookupList>(names, "Id", "Name")};
    Grid grid{"grid", items};
};

void Measure(const char* name, const Action& act) {
    QElapsedTimer timer;
    timer.start();
    act();
    QApplication::processEvents();  // the rows are read
    QApplication::processEvents();  // and painted
    fmt::print("{:<20} {:7.1f} ms\n", name, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform as it is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ApplyScheme(NativeScheme());
    const QTemporaryDir folder;
    TDOVUDUDatabase database("Bench", folder.path());
    MakeTable(database, "Items", kGridRows);
    MakeTable(database, "Names", kLookupRows);

    std::optional<Sample> window;
    // emplace destroys an earlier window before it builds the next, so grid-open also counts the
    // closing of the first.
    const Action open = [&] { window.emplace(database).ShowAlone(); };
    Measure("first-window", open);  // with the loading of fonts and icons
    Measure("grid-open", open);
    Measure("grid-page-down", [&] { QTest::keyClick(&window->grid, Qt::Key_PageDown); });
    Measure("grid-end", [&] { QTest::keyClick(&window->grid, Qt::Key_End); });
    const bool atEnd = window->items.FieldByName("Id").AsValue() == kGridRows;

    Measure("lookup-first-key", [&] { QTest::keyClicks(&window->eName, "t"); });
    // Untimed. With the earlier t, the text is now tile 004999, which begins ten names, 0049990 to
    // 0049999. The 9 timed next leaves just id 49,999, the value checked at the end.
    QTest::keyClicks(&window->eName, "ile 004999");
    Measure("lookup-next-key", [&] { QTest::keyClicks(&window->eName, "9"); });
    Measure("lookup-take", [&] { window->eName.Commit(); });
    return atEnd && window->eName.GetValue() == 49'999 ? 0 : 1;
}
