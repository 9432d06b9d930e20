#include "platform/forms/controls/containers.h"

#include <QLayout>

namespace platform {
namespace {

// Qt deletes a widget's children with it, but some of these are members of the window, which destroys them itself.
void HandOver(const QWidget& holder, const QWidget& container) {
    if (!container.parentWidget())
        return;
    for (QWidget* child : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setParent(container.parentWidget());
}

template <typename Book>
void HandOverPages(Book& book) {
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
    const QSignalBlocker quiet(this);
    addTab(NewPage(content), caption);
    return *this;
}

void Tabs::ShowPageOf(QWidget& descendant) {
    TurnTo(*this, descendant);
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
    QWidget* page = NewPage(content);
    page->layout()->setContentsMargins({});
    addWidget(page);
    return *this;
}

void Pages::ShowPageOf(QWidget& descendant) {
    TurnTo(*this, descendant);
}

}  // namespace platform
