#pragma once

#include <QGroupBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/forms/window/control.h"
#include "platform/forms/window/layout.h"

// Containers that a window wants to reach by name. They may be declared before or after the controls that they hold.

namespace platform {

// A titled frame that can be disabled or hidden as a whole: {gDelivery.With(Form{...})}.
class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& name, const QString& title);
    ~GroupBox() override;

    GroupBox& With(const LayoutItem& content);
};

// The same without a frame.
class Panel : public QWidget {
public:
    explicit Panel(const QString& name);
    ~Panel() override;

    Panel& With(const LayoutItem& content);
};

class Tabs : public QTabWidget, public Paged {
public:
    explicit Tabs(const QString& name);
    ~Tabs() override;

    // Another page has come to the front.
    Event<> Changed;

    Tabs& Add(const QString& caption, const LayoutItem& content);
    void ShowPageOf(QWidget& descendant) override;
};

// Two panes with a handle between them, whose place a window can remember.
class Splitter : public QSplitter, public Remembered {
public:
    // `percent` is the first pane's share.
    Splitter(const QString& name, Qt::Orientation orientation, int percent);
    ~Splitter() override;

    Splitter& With(const LayoutItem& first, const LayoutItem& second);

    QString StateKey() const override { return objectName() + "_Percent"; }
    QString State() const override { return QString::number(percent_); }
    void SetState(const QString& state) override;

private:
    void Share();

    int percent_;
};

// Pages without tabs, turned by the program with setCurrentIndex.
class Pages : public QStackedWidget, public Paged {
public:
    explicit Pages(const QString& name);
    ~Pages() override;

    Event<> Changed;

    Pages& Add(const LayoutItem& content);
    void ShowPageOf(QWidget& descendant) override;
};

}  // namespace platform
