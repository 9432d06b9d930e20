/*
 * Shows a prepared report with its page thumbnails, outline and tool bar, and prints, exports,
 * mails or searches it. Prepare is the centre: it makes document_ from a design and refills every
 * part that depends on it, both at the start and after a change of paper. The view holds the
 * current position; when it scrolls, ShowPosition carries that to the page field and the
 * thumbnails, while these, the outline and the buttons move the view through GoTo.
 */
#include "platform/report/preview/preview_window.h"

#include <QAbstractListModel>
#include <QCache>
#include <QDir>
#include <QPainter>

#include "platform/report/output/painting.h"
#include "platform/report/output/printing.h"
#include "platform/report/preview/page_setup.h"
#include "platform/report/preview/preview_mail.h"

namespace platform::report {
namespace {

constexpr int kThumbnailSide = 130;
constexpr int kSideWidth = 180;

struct Zoom {
    const char* caption;
    SheetView::Fit fit;
    int percent;
};

constexpr int kFirstZoom = 1;  // the page as wide as the window
constexpr Zoom kZooms[] = {
    {"Whole Page", SheetView::Fit::WholePage, 0},
    {"Page Width", SheetView::Fit::Width, 0},
    {"50%", SheetView::Fit::None, 50},
    {"75%", SheetView::Fit::None, 75},
    {"100%", SheetView::Fit::None, 100},
    {"125%", SheetView::Fit::None, 125},
    {"150%", SheetView::Fit::None, 150},
    {"200%", SheetView::Fit::None, 200},
};

// Draws only the thumbnails that are looked at.
class Thumbnails : public QAbstractListModel {
public:
    // Only refers to the document, which must stay in place for as long as the model is in use.
    Thumbnails(const Document& document, QObject* parent) : QAbstractListModel(parent), document_(document) {}

    int rowCount(const QModelIndex&) const override { return static_cast<int>(document_.sheets.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return index.row() + 1;
        if (role != Qt::DecorationRole)
            return {};
        // The cache owns the images and by default holds 100 of them at a cost of 1 each. Beyond
        // that the one unused for longest goes, and is drawn again when it is next asked for.
        if (!drawn_.contains(index.row())) {
            const Sheet& sheet = document_.sheets[index.row()];
            // The longer side gets the full 130 pixels: a sheet of 210 by 297 mm becomes about 92
            // by 130.
            const double scale = kThumbnailSide / std::max(sheet.size.width(), sheet.size.height());
            QImage image = SheetImage(sheet, scale, Medium::Screen);
            // A rectangle's outline is drawn one pixel beyond its width and height, so it is made
            // smaller to keep the right and bottom lines inside the image.
            QPainter(&image).drawRect(image.rect().adjusted(0, 0, -1, -1));
            drawn_.insert(index.row(), new QImage(image));
        }
        return *drawn_[index.row()];
    }

private:
    const Document& document_;
    mutable QCache<int, QImage> drawn_;
};

}  // namespace

PreviewWindow::PreviewWindow(const Report& report, Design design, PreviewOptions options)
    : Window("fReportPreview", options.caption.isEmpty() ? "Preview - " + report.Name() : options.caption),
      report_(report),
      options_(std::move(options)) {
    thumbnails_.setObjectName("Thumbnails");
    thumbnails_.setViewMode(QListView::IconMode);
    thumbnails_.setFlow(QListView::TopToBottom);
    thumbnails_.setWrapping(false);
    thumbnails_.setMovement(QListView::Static);
    thumbnails_.setUniformItemSizes(true);
    thumbnails_.setSpacing(6);
    outline_.setObjectName("Outline");
    outline_.setHeaderHidden(true);
    side_.Add("Pages", thumbnails_).Add("Outline", outline_).setFixedWidth(kSideWidth);

    Across body{side_};
    body.Add(view_, 1);
    Stack content{ToolBar()};
    content.Add(body, 1);
    content.AttachTo(this);
    SetPreferredSize(1340, 720);
    SetFirstFocus(view_);
    SetEscapeButton(CloseButton());

    view_.Scrolled += [this] { ShowPosition(); };
    connect(&outline_, &QTreeWidget::currentItemChanged, this, Guarded([this] {
        // There is no current item when the outline has been cleared. Otherwise the item carries
        // its index in document_.outline, as FillOutline stored it.
        if (const QTreeWidgetItem* item = outline_.currentItem()) {
            const OutlineEntry& entry = document_.outline[item->data(0, Qt::UserRole).toUInt()];
            view_.GoTo(entry.sheet, entry.top);
        }
    }));
    OnKey(Qt::CTRL | Qt::Key_F, [this] { eFind_.Focus(); });
    OnKey(Qt::Key_F3, [this] { FindNext(); });
    if (options_.allowPrint)
        OnKey(Qt::CTRL | Qt::Key_P, [this] { Print(); });
    // Comes last, because it fills the widgets that are set up above.
    Prepare(std::move(design));
}

LayoutItem PreviewWindow::ToolBar() {
    // The menu action keeps a reference to the filter, so the list must outlive the window. The
    // object name drops the first character of the extension: .pdf gives mExportPDF.
    for (const ExportFilter& filter : ExportFilters())
        exports_.Add("mExport" + filter.extension.mid(1).toUpper(), filter.description + "...",
                     [this, &filter] { ExportAs(filter); });
    if (const PreviewMailer& mail = CurrentPreviewMailer()) {
        exports_.AddSeparator();
        // Captures a copy of the mailer, so this window can go on mailing after the program has
        // cleared or replaced it.
        exports_.Add("mExportMail", "E-mail...", [this, mail] { mail(document_); });
    }
    bExport_.SetIcon("document-export").SetDropDown(exports_);
    OfferZooms();
    eFind_.SetWidth(18).setPlaceholderText("Find");
    eFind_.OnKey(Qt::Key_Return, [this] { FindNext(); });
    ePage_.SetWhole().SetWidth(4);
    // The user counts pages from 1, the view from 0.
    ePage_.UserChanged += [this] { view_.GoTo(ePage_.AsInteger() - 1); };

    const auto turn = [this](int by) { return [this, by] { view_.GoTo(view_.CurrentSheet() + by); }; };
    // More than any number of sheets. The First and Last buttons count on GoTo to stop at the
    // ends.
    constexpr int kAllTheWay = 1'000'000;
    Across bar;
    if (options_.allowPrint)
        bar.Add(bPrint_);
    for (const LayoutItem& item : std::initializer_list<LayoutItem>{
             bExport_, NewButton("bPageSetup", "Page &Setup", [this] { SetUpPage(); }), eZoom_, eFind_,
             NewIconButton("bFind", "edit-find", "Find the next (F3)", [this] { FindNext(); }), Stretch,
             NewIconButton("bFirst", "go-first", "First page", turn(-kAllTheWay)),
             NewIconButton("bPrior", "go-previous", "Previous page", turn(-1)), ePage_, lPages_,
             NewIconButton("bNext", "go-next", "Next page", turn(1)),
             NewIconButton("bLast", "go-last", "Last page", turn(kAllTheWay)), Stretch, CloseButton()})
        bar.Add(item);
    return bar;
}

void PreviewWindow::OfferZooms() {
    eZoom_.setObjectName("eZoom");
    for (const Zoom& zoom : kZooms)
        eZoom_.addItem(zoom.caption);
    // The first zoom is set before the signal is connected, so it is handed to the view directly
    // rather than through the handler.
    eZoom_.setCurrentIndex(kFirstZoom);
    view_.SetZoom(kZooms[kFirstZoom].fit, kZooms[kFirstZoom].percent);
    connect(&eZoom_, &QComboBox::currentIndexChanged, this, Guarded([this] {
        const Zoom& zoom = kZooms[eZoom_.currentIndex()];
        view_.SetZoom(zoom.fit, zoom.percent);
    }));
}

void PreviewWindow::Prepare(Design design) {
    const WaitCursor waiting;
    // The design is stored only once the report has been prepared from it. If that throws, the
    // window keeps its former document and design.
    document_ = report_.Prepare(design);
    design_ = std::move(design);
    // The indices of the last find belong to the old document, so the search starts afresh.
    found_ = {-1, -1};

    // The view does not delete a model that is replaced, so the old one is removed here, after the
    // new one has taken its place.
    const QAbstractItemModel* previous = thumbnails_.model();
    thumbnails_.setModel(new Thumbnails(document_, &thumbnails_));
    delete previous;
    // A new model brings a new selection model, so this has to be connected each time. The
    // comparison ends the circle with ShowPosition, which selects the sheet that the view is
    // already on.
    connect(thumbnails_.selectionModel(), &QItemSelectionModel::currentChanged, this, Guarded([this] {
                if (thumbnails_.currentIndex().row() != view_.CurrentSheet())
                    view_.GoTo(thumbnails_.currentIndex().row());
            }));
    FillOutline();
    lPages_.SetText(QString("of %1").arg(document_.sheets.size()));
    view_.Show(document_);
}

void PreviewWindow::FillOutline() {
    outline_.clear();
    // The path from the root to the latest item. Cutting it to level + 1 leaves the parent of the
    // new item at its end: for levels 0, 1, 1 the third entry cuts off the second and becomes its
    // sibling. An entry that skips levels, such as 2 straight after 0, hangs below the item before
    // it.
    std::vector<QTreeWidgetItem*> parents{outline_.invisibleRootItem()};
    for (uint index = 0; const OutlineEntry& entry : document_.outline) {
        parents.resize(std::min<size_t>(parents.size(), entry.level + 1));
        parents.push_back(new QTreeWidgetItem(parents.back(), {entry.text}));
        parents.back()->setData(0, Qt::UserRole, index++);
    }
    side_.setTabVisible(1, !document_.outline.empty());
}

void PreviewWindow::ShowPosition() {
    ePage_.SetValue(view_.CurrentSheet() + 1);
    thumbnails_.setCurrentIndex(thumbnails_.model()->index(view_.CurrentSheet(), 0));
}

void PreviewWindow::Print() {
    // The printer used last is offered again, before the one from the options. The other options
    // keep their defaults, one copy and a dialog. Cancelling leaves the remembered name as it was.
    if (const auto printer = Printers::Current().Print(document_, {printerUsed_.value_or(options_.printer)}, this))
        printerUsed_ = printer;
}

void PreviewWindow::ExportAs(const ExportFilter& filter) {
    // A slash in the title would be taken for a folder, so Sales 1/2 is offered as Sales 1-2.
    const QString name = QString(document_.title).replace('/', '-') + filter.extension;
    const auto path = ChooseFileToSave(
        "Export", QString("%1 (*%2)").arg(filter.description, filter.extension),
        QDir(options_.exportFolder.isEmpty() ? QDir::homePath() : options_.exportFolder).filePath(name));
    if (!path)
        return;
    const WaitCursor waiting;
    Export(document_, filter.format, *path);
}

void PreviewWindow::SetUpPage() {
    const std::optional<Paper> paper = AskForPaper(design_.pages.front().paper);
    if (!paper)
        return;
    // Works on a copy, so that design_ stays valid until the new document is ready. The paper
    // shown is that of the first page, but the chosen one goes to all pages.
    Design design = design_;
    for (Page& page : design.pages)
        page.FitTo(*paper);
    Prepare(std::move(design));
}

// From the last find on, and round to it again.
void PreviewWindow::FindNext() {
    const QString wanted = eFind_.Text().trimmed();
    if (wanted.isEmpty())
        return eFind_.Focus();
    const int sheets = static_cast<int>(document_.sheets.size());
    // Visits one sheet more than there are, so the starting sheet comes up twice: first from the
    // mark after the last find, at the end from its first mark. With 3 sheets and a find on sheet
    // 1, the order is 1, 2, 0, 1, and a text that occurs once is found again. Before the first
    // find both indices are -1, which starts at sheet 0, mark 0.
    for (int step = 0; step <= sheets; ++step) {
        const int sheet = (std::max(found_.first, 0) + step) % sheets;
        const std::vector<Mark>& marks = document_.sheets[sheet].marks;
        for (int mark = step == 0 ? found_.second + 1 : 0; mark < std::ssize(marks); ++mark) {
            if (marks[mark].PlainText().contains(wanted, Qt::CaseInsensitive)) {
                found_ = {sheet, mark};
                return view_.Point(sheet, marks[mark].box);
            }
        }
    }
    Information(QString("\"%1\" was not found.").arg(wanted));
}

}  // namespace platform::report
