#pragma once

#include <QComboBox>
#include <QListView>
#include <QTreeWidget>
#include <optional>

#include "platform/forms/forms.h"
#include "platform/report/output/export.h"
#include "platform/report/preview/sheet_view.h"
#include "platform/report/report.h"

namespace platform::report {

struct PreviewOptions {
    bool allowPrint = true;
    QString printer;       // offered first in the print dialog
    QString caption;       // of the window; by default "Preview - " and the report's name
    QString exportFolder;  // where Export offers to save; by default the home folder
};

// A report on the screen, from where it can be searched, printed and exported. Making one prepares the report.
class PreviewWindow : public Window {
public:
    PreviewWindow(const Report& report, PreviewOptions options) : PreviewWindow(report, report.GetDesign(), options) {}
    PreviewWindow(const Report& report, Design design, PreviewOptions options);

    const Document& GetDocument() const { return document_; }
    // The printer that the user last printed on from here.
    const std::optional<QString>& PrinterUsed() const { return printerUsed_; }

private:
    LayoutItem ToolBar();
    void OfferZooms();
    void Prepare(Design design);
    void FillOutline();
    void ShowPosition();
    void Print();
    void ExportAs(const ExportFilter& filter);
    void SetUpPage();
    void FindNext();

    const Report& report_;
    PreviewOptions options_;
    Design design_;
    Document document_;
    std::optional<QString> printerUsed_;
    std::pair<int, int> found_{-1, -1};  // sheet and mark

    Menu exports_;
    Button bPrint_{"bPrint", "&Print", [this] { Print(); }};
    Button bExport_{"bExport", "&Export"};
    QComboBox eZoom_;
    TextEdit eFind_{"eFind"};
    NumberEdit ePage_{"ePage", "0"};
    Label lPages_{"lPages"};
    Tabs side_{"pcSide"};
    QListView thumbnails_;
    QTreeWidget outline_;
    SheetView view_;
};

}  // namespace platform::report
