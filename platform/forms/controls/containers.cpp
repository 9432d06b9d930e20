/*
 * Builds containers from layout items and takes them apart again without destroying controls that
 * belong to the window. Each destructor first moves the contained widgets to the container's own
 * parent, because the Qt base destructor that runs next deletes whatever children are left. The
 * paged containers share templates for this and for turning to the page that holds a given widget.
 */
#include "platform/forms/controls/containers.h"

#include <QLayout>
#include <algorithm>

namespace platform {
namespace {

// Qt deletes a widget's children with it, but some of these are members of the window, which destroys them itself.
void HandOver(const QWidget& holder, const QWidget& container) {
    // Without a parent there is nowhere to move the children, and they go with the container.
    if (!container.parentWidget())
        return;
    // Deeper widgets move along with these, so their own parents stay as they are.
    for (QWidget* child : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setParent(container.parentWidget());
}

template <typename Book>
void HandOverPages(Book& book) {
    // Signals stay blocked to the end of the destruction: the base class may still change pages
    // while it goes, when members such as the Changed event are already gone.
    book.blockSignals(true);
    for (int page = 0; page < book.count(); ++page)
        HandOver(*book.widget(page), book);
}

template <typename Book>
void TurnTo(Book& book, const QWidget& descendant) {
    for (int page = 0; page < book.count(); ++page) {
        if (book.widget(page)->isAncestorOf(&descendant))
            book.setCurrentIndex(page);
    }
}

QWidget* NewPage(const LayoutItem& content) {
    auto* page = new QWidget;
    content.AttachTo(page);
    return page;
}

QWidget* NewBarePage(const LayoutItem& content) {
    QWidget* page = NewPage(content);
    // AttachTo must have given the page a layout by now. Its margins go, so that the content
    // reaches the edges of the pane.
    page->layout()->setContentsMargins({});
    return page;
}

}  // namespace

GroupBox::GroupBox(const QString& name, const QString& title) : QGroupBox(title) {
    setObjectName(name);
}

GroupBox::~GroupBox() {
    HandOver(*this, *this);
}

GroupBox& GroupBox::With(const LayoutItem& content) {
    content.AttachTo(this);
    return *this;
}

Panel::Panel(const QString& name) {
    setObjectName(name);
}

Panel::~Panel() {
    HandOver(*this, *this);
}

Panel& Panel::With(const LayoutItem& content) {
    content.AttachTo(this);
    layout()->setContentsMargins({});
    return *this;
}

Tabs::Tabs(const QString& name) {
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, Guarded([this] { Changed(); }));
}

Tabs::~Tabs() {
    HandOverPages(*this);
}

Tabs& Tabs::Add(const QString& caption, const LayoutItem& content) {
    // The first page added becomes current, which would otherwise raise Changed while the window
    // is still being built.
    const QSignalBlocker quiet(this);
    addTab(NewPage(content), caption);
    return *this;
}

void Tabs::ShowPageOf(QWidget& descendant) {
    TurnTo(*this, descendant);
}

Splitter::Splitter(const QString& name, Qt::Orientation orientation, int percent)
    : QSplitter(orientation), percent_(percent) {
    setObjectName(name);
    setChildrenCollapsible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> panes = sizes();
        // Panes of 300 and 500 give 30000 / 800 = 37. The lower bound of 1 avoids a division by
        // zero when both panes have no size.
        percent_ = 100 * panes[0] / std::max(1, panes[0] + panes[1]);
    });
}

Splitter::~Splitter() {
    HandOverPages(*this);
}

Splitter& Splitter::With(const LayoutItem& first, const LayoutItem& second) {
    // To be called once, since the share is worked out for exactly two panes.
    for (const LayoutItem* pane : {&first, &second})
        addWidget(NewBarePage(*pane));
    Share();
    return *this;
}

void Splitter::SetState(const QString& state) {
    // Text that is no number becomes 0 and is ignored like any share outside 1 to 99; the present
    // share then stays.
    if (const int percent = state.toInt(); percent > 0 && percent < 100)
        percent_ = percent;
    Share();
}

void Splitter::Share() {
    constexpr int kScale = 100;  // keeps both above any pane's least size, so that only their ratio counts
    // A share of 30 asks for 3000 and 7000, which QSplitter scales down to the room there is.
    setSizes({percent_ * kScale, (100 - percent_) * kScale});
}

Pages::Pages(const QString& name) {
    setObjectName(name);
    connect(this, &QStackedWidget::currentChanged, this, Guarded([this] { Changed(); }));
}

Pages::~Pages() {
    HandOverPages(*this);
}

Pages& Pages::Add(const LayoutItem& content) {
    const QSignalBlocker quiet(this);
    addWidget(NewBarePage(content));
    return *this;
}

void Pages::ShowPageOf(QWidget& descendant) {
    TurnTo(*this, descendant);
}

}  // namespace platform
