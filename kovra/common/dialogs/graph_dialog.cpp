/*
 * Draws a chart of monthly totals in a modal window, with tools for shape, labels, paging, zoom,
 * copying and printing. ShowGraph copies the dataset into points before the window is made, so the
 * dialog itself never touches the dataset. SetShape, SetMarks and SetPointsPerPage each change the
 * chart together with the controls that reflect its state, so that state should be changed through
 * them. The label choice is kept in the user settings from one opening to the next.
 */
#include "kovra/common/dialogs/graph_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "kovra/common/office.h"
#include "platform/core/format.h"
#include "platform/forms/controls/chart.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

// In the order of Chart::Marks.
const QStringList kMarkNames{"Value", "Percent", "None"};

class GraphDialog : public Window {
public:
    GraphDialog(const QString& caption, const QString& title, std::vector<Chart::Point> points)
        : Window("fGraph", caption) {
        chart.SetTexts(title, "Year - Month", "$#,##0.##");
        chart.SetPoints(std::move(points));
        SetUpLabels();
        ePoints.SetWidth(4).SetHint("Set the number of bars that\nshould display on the page");
        // Text that is no number counts as 0. Typing 12 gives pages of 12 points and enables the
        // paging buttons; clearing the box disables them again.
        ePoints.Typing += [this] { SetPointsPerPage(ParseInt(ePoints.Text()).value_or(0)); };
        Stack{Tools(), chart}.AttachTo(this);
        SetShape(Chart::Shape::Bars);
        // Nothing has been typed yet, which matches 0, so the paging buttons start disabled.
        SetPointsPerPage(0);
        SetPreferredSize(820, 520);
        KeepStateIn(UserSettings(), "fGraph");
    }

private:
    LayoutItem Tools() {
        sbBar.SetIcon("office-chart-bar").SetHint("View graph as a bar graph").setCheckable(true);
        sbPie.SetIcon("office-chart-pie").SetHint("View graph as a pie graph").setCheckable(true);
        pPaging.With(Across{
            NewIconButton("sbFirst", "go-first", "First", [this] { chart.SetPage(0); }),
            NewIconButton("sbPrevious", "go-previous", "Previous", [this] { chart.SetPage(chart.Page() - 1); }),
            NewIconButton("sbNext", "go-next", "Next", [this] { chart.SetPage(chart.Page() + 1); }),
            NewIconButton("sbLast", "go-last", "Last", [this] { chart.SetPage(chart.PageCount()); }),
        });
        return Across{
            NewIconButton("sbPrint", "document-print", "Print graph", [this] { Print(); }),
            NewIconButton("sbCopy", "edit-copy", "Copy graph to clipboard",
                          [this] { QApplication::clipboard()->setPixmap(chart.grab()); }),
            sbBar,
            sbPie,
            sbLabels,
            NewIconButton("sbZoomOut", "zoom-out", "Zoom Out", [this] { chart.ZoomPercent(90); }),
            NewIconButton("sbZoomIn", "zoom-in", "Zoom In", [this] { chart.ZoomPercent(110); }),
            NewIconButton("sbZoomReset", "zoom-original", "Return zoom to default", [this] { chart.UndoZoom(); }),
            pPaging,
            "Points/Page",
            ePoints,
            Stretch,
            CloseButton().SetHint("Close graph"),
        };
    }

    void SetUpLabels() {
        pmLabels.Add("pmNone", "No Label", [this] { SetMarks("None"); });
        pmLabels.Add("pmValue", "Value Label", [this] { SetMarks("Value"); });
        pmLabels.Add("pmPercent", "Percent Label", [this] { SetMarks("Percent"); });
        sbLabels.SetSplitMenu(pmLabels).SetHint("Graph labels to display");
        // The button's own text is the state, and each click moves on by one name. From "None" at
        // index 2, value(3) is an empty string, which SetMarks turns into "Value".
        sbLabels.Clicked += [this] { SetMarks(kMarkNames.value(kMarkNames.indexOf(sbLabels.text()) + 1)); };
        // A stored text that is not among kMarkNames ends up as "Value" too.
        SetMarks(UserSettings().ReadString("fGraph", "sbLabels_Caption"));
        AfterClose += [this] { UserSettings().WriteString("fGraph", "sbLabels_Caption", sbLabels.text()); };
    }

    // Any other name gives the first.
    void SetMarks(const QString& name) {
        // An unknown name has the index -1, which max lifts to 0. The index is also cast to
        // Chart::Marks, so "Percent" has to be 1 in both.
        const qsizetype index = std::max<qsizetype>(kMarkNames.indexOf(name), 0);
        sbLabels.setText(kMarkNames[index]);
        chart.SetMarks(static_cast<Chart::Marks>(index));
    }

    void SetShape(Chart::Shape shape) {
        // A click toggles a checkable button by itself, so both are set here: clicking the shape
        // already shown keeps its button down, and the other one goes up.
        sbBar.setChecked(shape == Chart::Shape::Bars);
        sbPie.setChecked(shape == Chart::Shape::Pie);
        chart.SetShape(shape);
    }

    void SetPointsPerPage(int points) {
        chart.SetPointsPerPage(points);
        pPaging.setEnabled(points > 0);
    }

    void Print() {
        QPrinter printer;
        printer.setPageOrientation(QPageLayout::Landscape);
        // Cancelling the print dialog is no error and ends quietly, whereas a printer that cannot
        // be started is reported to the user.
        if (QPrintDialog(&printer, this).exec() != QDialog::Accepted)
            return;
        // Declared after the printer and so destroyed before it, which ends the painting while the
        // printer still exists.
        QPainter painter;
        if (!painter.begin(&printer))
            throw UserError("The graph could not be printed.");
        chart.Render(painter, painter.viewport());
    }

    Chart chart{"chart"};
    Button sbBar{"sbBar", {}, [this] { SetShape(Chart::Shape::Bars); }};
    Button sbPie{"sbPie", {}, [this] { SetShape(Chart::Shape::Pie); }};
    Menu pmLabels;
    Button sbLabels{"sbLabels", {}};
    Panel pPaging{"pPaging"};
    TextEdit ePoints{"ePoints"};
};

}  // namespace

void ShowGraph(GraphKind kind, int accountId, const QString& accountName, Dataset& months) {
    std::vector<Chart::Point> points;
    // The dataset must have the fields GraphLabel and TotSales; one without rows gives a chart
    // without points.
    months.ForEach([&] {
        points.push_back({months.FieldByName("GraphLabel").AsString(), months.FieldByName("TotSales").AsFloat()});
    });
    // Every kind but DebtorFin is headed as purchases. For DebtorFin and account 42 the caption is
    // "Debtor Sales Graph", and the title has two lines, the second starting with "42 - ".
    const QString subject = kind == GraphKind::DebtorFin ? "Debtor Sales" : "Creditor Purchases";
    GraphDialog(subject + " Graph", subject + '\n' + QString::number(accountId) + " - " + accountName,
                std::move(points))
        .ShowModal();
}

}  // namespace kovra
