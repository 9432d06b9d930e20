/*
 * Commands from the tool bar, menus and keys become changes to one Draft, and the draft's Changed
 * event brings the tabs and the undo buttons back in step. The canvas and the property panel are
 * built on the same draft. The draft starts from the report's design and is handed back only after
 * the window closes. Saving is separate and goes through the host; saved_ holds the design to
 * compare with when closing has to ask about unsaved changes.
 */
#include "platform/report/designer/designer_window.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/report/designer/sample_marks.h"
#include "platform/report/preview/page_setup.h"
#include "platform/report/preview/preview_window.h"

namespace platform::report {
namespace {

const QString kClipboardFormat = "application/x-kovra-report-items";
constexpr int kFieldsWidth = 190;
constexpr int kPropertiesWidth = 300;
constexpr double kDeskWidth = 810;  // pixels that the window's usual size leaves for the page

QStringList DatasetNames(const Report& report) {
    QStringList names;
    for (const Report::NamedDataset& named : report.Datasets())
        names << named.name;
    return names;
}

QString CommandName(const QString& caption) {
    return 'm' + QString(caption).remove(' ').remove('-');
}

}  // namespace

// Members are built in the order of the class, not of this list, so draft_ and fields_ must stay
// declared ahead of canvas_ and properties_, which are built from them.
DesignerWindow::DesignerWindow(Report& report, DesignerHost host)
    : Window("fReportDesigner", "Design - " + report.Name()),
      report_(report),
      host_(std::move(host)),
      draft_(report.GetDesign()),
      saved_(report.GetDesign()),
      fields_(report),
      canvas_(draft_, fields_),
      properties_(draft_, DatasetNames(report)) {
    fields_.setFixedWidth(kFieldsWidth);
    properties_.setFixedWidth(kPropertiesWidth);
    pages_.setObjectName("Pages");
    pages_.setExpanding(false);
    desk_.setBackgroundRole(QPalette::Mid);
    // Cut, copy, paste and delete are bound to the canvas, so the scroll area around it must not
    // take the focus.
    desk_.setFocusPolicy(Qt::NoFocus);
    // A scroll area deletes its widget, but canvas_ is a member declared after desk_: it is
    // destroyed first and so takes itself out of the scroll area in time.
    desk_.setWidget(&canvas_);

    Across body{fields_};
    body.Add(Stack{pages_, desk_}, 1);
    body.Add(properties_);
    Stack content{ToolBar()};
    content.Add(body, 1);
    content.AttachTo(this);
    SetPreferredSize(1350, 720);
    SetFirstFocus(canvas_);
    FillMenus();
    BindKeys();

    draft_.Changed += [this] { ShowDraft(); };
    canvas_.Opened += [this] { OpenSelected(); };
    connect(&pages_, &QTabBar::currentChanged, this, Guarded([this] { draft_.SelectPage(pages_.currentIndex()); }));
    connect(&fields_, &QTreeWidget::itemActivated, this, Guarded([this] {
        if (const std::optional<Item> item = fields_.CurrentItem())
            draft_.AddItems(draft_.TargetBand(), {*item});
    }));
    BeforeClose += [this] { AskToSave(); };
    // This runs after the answer No as well, so unsaved edits still reach the report object,
    // though not the host's store.
    AfterClose += [this] { report_.SetDesign(draft_.GetDesign()); };
    ShowDraft();
}

LayoutItem DesignerWindow::ToolBar() {
    eZoom_.setObjectName("eZoom");
    for (const int percent : {50, 75, 100, 125, 150, 200})
        eZoom_.addItem(QString("%1%").arg(percent), percent);
    // Connected after the entries are added, since the first one becomes current by itself, and
    // before the choice below, which must reach the canvas. Both 75 and 100 differ from that first
    // entry, 50, so the signal is sure to come.
    connect(&eZoom_, &QComboBox::currentIndexChanged, this,
            Guarded([this] { canvas_.SetZoom(eZoom_.currentData().toInt()); }));
    // Millimetres become pixels: a print area 190 wide at 96 dpi takes 718 and opens at 100%; one
    // 277 wide takes 1047 and opens at 75%, about 785.
    const bool fits = draft_.CurrentPage().paper.PrintArea().width() * logicalDpiX() / 25.4 <= kDeskWidth;
    eZoom_.setCurrentIndex(eZoom_.findData(fits ? 100 : 75));

    const auto menuButton = [](const QString& name, const QString& caption, Menu& menu) {
        return &NewButton(name, caption, {})->SetDropDown(menu);
    };
    return Across{
        NewButton("bSave", "&Save", [this] { Save(); }),
        NewButton("bPreview", "Pre&view", [this] { Preview(); }),
        menuButton("bInsert", "&Insert", inserts_),
        menuButton("bBand", "&Band", bands_),
        menuButton("bPage", "&Page", pageMenu_),
        NewButton("bScript", "Sc&ript", [this] { EditScript(); }),
        bUndo_.SetIcon("edit-undo").SetHint("Undo (Ctrl+Z)"),
        bRedo_.SetIcon("edit-redo").SetHint("Redo (Ctrl+Y)"),
        NewIconButton("bCut", "edit-cut", "Cut (Ctrl+X)", [this] { Cut(); }),
        NewIconButton("bCopy", "edit-copy", "Copy (Ctrl+C)", [this] { Copy(); }),
        NewIconButton("bPaste", "edit-paste", "Paste (Ctrl+V)", [this] { Paste(); }),
        NewIconButton("bDelete", "edit-delete", "Delete (Del)", [this] { draft_.DeleteSelected(); }),
        NewIconButton("bFront", "object-order-front", "Bring to front", [this] { draft_.Restack(true); }),
        NewIconButton("bBack", "object-order-back", "Send to back", [this] { draft_.Restack(false); }),
        eZoom_,
        Stretch,
        CloseButton(),
    };
}

void DesignerWindow::FillMenus() {
    // A name's position is cast to the kind, so the names must follow the order of the enum. The
    // capture takes kind before raising it, which gives the commands 0, 1, 2 and so on.
    for (int kind = 0; const QString& name : ItemKindNames())
        inserts_.Add(CommandName(name), name, [this, kind = kind++] { Insert(static_cast<ItemKind>(kind)); });

    for (int kind = 0; const QString& name : BandKindNames())
        bands_.Add(CommandName(name), name, [this, kind = kind++] { draft_.AddBand(static_cast<BandKind>(kind)); });
    bands_.AddSeparator();
    bands_.Add("mBandUp", "Move Up", [this] { draft_.MoveBand(-1); });
    bands_.Add("mBandDown", "Move Down", [this] { draft_.MoveBand(1); });

    pageMenu_.Add("mPageSetup", "Page Setup...", [this] { SetUpPage(); });
    // Selecting the page already shown drops the selected band and items, so the panel turns to
    // the page. Its tab cannot do this, as the tab bar signals only a change.
    pageMenu_.Add("mPageProperties", "Properties", [this] { draft_.SelectPage(draft_.Selected().page); });
    pageMenu_.Add("mAddPage", "Add Page", [this] { draft_.AddPage(); });
    pageMenu_.Add("mDeletePage", "Delete Page", [this] { draft_.DeletePage(); });
}

void DesignerWindow::BindKeys() {
    OnKey(Qt::CTRL | Qt::Key_S, [this] { Save(); });
    OnKey(Qt::CTRL | Qt::Key_Z, [this] { draft_.Undo(); });
    OnKey(Qt::CTRL | Qt::Key_Y, [this] { draft_.Redo(); });
    // In the editors of the properties these keys work on the text.
    canvas_.OnKey(Qt::CTRL | Qt::Key_X, [this] { Cut(); });
    canvas_.OnKey(Qt::CTRL | Qt::Key_C, [this] { Copy(); });
    canvas_.OnKey(Qt::CTRL | Qt::Key_V, [this] { Paste(); });
    canvas_.OnKey(Qt::Key_Delete, [this] { draft_.DeleteSelected(); });
}

void DesignerWindow::ShowDraft() {
    bUndo_.setEnabled(draft_.CanUndo());
    bRedo_.setEnabled(draft_.CanRedo());

    // Adding or removing tabs can change the current one, and SelectPage would then drop the
    // selected band and items.
    const QSignalBlocker quiet(pages_);
    const std::vector<Page>& pages = draft_.GetDesign().pages;
    while (pages_.count() > std::ssize(pages))
        pages_.removeTab(0);
    while (pages_.count() < std::ssize(pages))
        pages_.addTab({});
    for (int i = 0; i < pages_.count(); ++i)
        pages_.setTabText(i, pages[i].name);
    pages_.setCurrentIndex(draft_.Selected().page);
}

void DesignerWindow::Insert(ItemKind kind) {
    // Asked first, so that a page without bands throws before the user has to choose a picture.
    const int band = draft_.TargetBand();
    Item item = NewItem(kind);
    if (kind == ItemKind::Picture) {
        const std::optional<QByteArray> picture = AskForPicture();
        if (!picture)
            return;
        item.picture = *picture;
        // The picture is fitted into the item's box: 400 by 100 pixels in a box of 40 by 20 gives
        // 40 by 10.
        item.box.setSize(QSizeF(QImage::fromData(*picture).size()).scaled(item.box.size(), Qt::KeepAspectRatio));
    }
    if (kind == ItemKind::Chart || kind == ItemKind::CrossTable)
        item.dataset = DatasetNames(report_).value(0);
    draft_.AddItems(band, {item});
    canvas_.setFocus();
}

// Needs at least one selected item, and opens the first. A picture is replaced within its present
// box, unlike in Insert; other kinds go to the text editor of the property panel.
void DesignerWindow::OpenSelected() {
    const ItemPlace place = draft_.Selected().items.front();
    if (draft_.ItemAt(place).kind != ItemKind::Picture)
        return properties_.EditContent();
    if (const std::optional<QByteArray> picture = AskForPicture())
        draft_.Change([&](Draft::State& state) { state.ItemAt(place).picture = *picture; });
}

void DesignerWindow::Copy() {
    if (draft_.Selected().items.empty())
        return;
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, draft_.Copy());
    QGuiApplication::clipboard()->setMimeData(data);
}

void DesignerWindow::Cut() {
    Copy();
    // With no items selected, DeleteSelected would remove the whole band, which Copy has not put
    // on the clipboard.
    if (!draft_.Selected().items.empty())
        draft_.DeleteSelected();
}

void DesignerWindow::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasFormat(kClipboardFormat))
        draft_.Paste(data->data(kClipboardFormat));
}

void DesignerWindow::SetUpPage() {
    if (const std::optional<Paper> paper = AskForPaper(draft_.CurrentPage().paper))
        draft_.Change([&](Draft::State& state) { state.CurrentPage().FitTo(*paper); });
}

void DesignerWindow::EditScript() {
    Window dialog("fReportScript", "Start Script");
    MemoEdit script("eScript");
    script.SetLines(18).setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    script.SetValue(draft_.GetDesign().startScript);
    Stack{
        Paragraph(
            "JavaScript that runs once, before the first page. The variables and functions that it declares can be "
            "used in every expression, and in the scripts before and after each band."),
        script,
        Buttons{dialog.OkButton(), dialog.CancelButton()},
    }
        .AttachTo(&dialog);
    dialog.SetPreferredSize(680, 440);
    if (dialog.ShowModal())
        draft_.Change([&](Draft::State& state) { state.design.startScript = script.Text(); });
}

void DesignerWindow::Preview() {
    if (host_.buildData)
        host_.buildData();
    report_.ForgetAnswers();
    PreviewWindow(report_, draft_.GetDesign(), {}).ShowModal();
}

bool DesignerWindow::Save() {
    if (!host_.save(draft_.GetDesign()))
        return false;
    // Reached only when the host has stored the design, so after a refused save the edits still
    // count as unsaved.
    saved_ = draft_.GetDesign();
    return true;
}

void DesignerWindow::AskToSave() {
    // The designs are compared by value, so edits undone back to the saved state raise no
    // question.
    if (draft_.GetDesign() == saved_)
        return;
    const Reply reply = MsgBox({MessageKind::Question,
                                "Confirm",
                                "Save the changes to this design ?",
                                {Reply::Yes, Reply::No, Reply::Cancel}});
    // Yes followed by a save that was called off counts as Cancel; No passes through and lets the
    // edits go unsaved.
    if (reply == Reply::Cancel || (reply == Reply::Yes && !Save()))
        throw Abort();
}

}  // namespace platform::report
