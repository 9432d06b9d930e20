#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLayout;
class QWidget;

// Nested braces that read like the screen. The tab order is the order of writing.
//
//     Stack{
//         Group{"Customer", Form{
//             {"Order No", eTranNo, "Date", eTranDate},
//             {"Customer", eDebtorId},
//         }},
//         gOrder,
//         Buttons{bFinalise, bPrint, Stretch, CloseButton()},
//     }.AttachTo(this);

namespace platform {

struct StretchTag {};
// Takes up the room that is left over.
inline constexpr StretchTag Stretch;

// A widget, a text or a nested layout. Each is to be placed once. A widget given by reference stays its owner's; one
// given by pointer passes to the window.
class LayoutItem {
public:
    LayoutItem(QWidget& widget) : widget_(&widget) {}
    LayoutItem(QWidget* widget) : widget_(widget) {}
    // A label. In a Form or Across it names the widget after it, and is hidden and disabled along with it.
    LayoutItem(const QString& text);
    LayoutItem(const char* text) : LayoutItem(QString::fromUtf8(text)) {}
    LayoutItem(StretchTag) {}

    // Makes this the content of a window or a container.
    void AttachTo(QWidget* parent) const;
    // This item as one widget, without margins.
    QWidget* ToWidget() const;

protected:
    LayoutItem() = default;

    void AddTo(QBoxLayout& box, int stretch = 0) const;

    QWidget* widget_ = nullptr;
    QLayout* layout_ = nullptr;

private:
    friend class BoxItem;
    friend class Form;

    void Name(const LayoutItem& next) const;
};

class BoxItem : public LayoutItem {
public:
    void Add(const LayoutItem& item, int stretch = 0);

protected:
    BoxItem(Qt::Orientation orientation, const std::vector<LayoutItem>& items, int stretch = 0);

    QBoxLayout* box_;
};

// Top to bottom.
class Stack : public BoxItem {
public:
    Stack(std::initializer_list<LayoutItem> items = {}) : Stack(std::vector(items)) {}
    explicit Stack(const std::vector<LayoutItem>& items);
};

// Left to right, each as wide as it likes.
class Across : public BoxItem {
public:
    Across(std::initializer_list<LayoutItem> items = {}) : Across(std::vector(items)) {}
    explicit Across(const std::vector<LayoutItem>& items);
};

// Left to right in equal parts.
class SideBySide : public BoxItem {
public:
    SideBySide(std::initializer_list<LayoutItem> items = {});
};

// A row of buttons; at the right, unless a Stretch says otherwise.
class Buttons : public BoxItem {
public:
    Buttons(std::initializer_list<LayoutItem> items = {}) : Buttons(std::vector(items)) {}
    explicit Buttons(const std::vector<LayoutItem>& items);
};

// Lines of "label, editor, label, editor..." in aligned columns. The last item of a line takes the rest of it.
class Form : public LayoutItem {
public:
    Form(std::initializer_list<std::initializer_list<LayoutItem>> lines = {});

    void Add(const std::vector<LayoutItem>& line);

private:
    QGridLayout* grid_;
};

// A titled frame. To disable or hide one, use a GroupBox.
class Group : public LayoutItem {
public:
    Group(const QString& title, const LayoutItem& content);
};

// Panes with a handle between them.
class Split : public LayoutItem {
public:
    Split(Qt::Orientation orientation, std::initializer_list<LayoutItem> panes);
};

// Content that may be taller than the window.
class Scrolled : public LayoutItem {
public:
    explicit Scrolled(const LayoutItem& content);
};

// A paragraph that wraps.
LayoutItem Paragraph(const QString& text);
// A line in larger, bold type.
LayoutItem Heading(const QString& text);

}  // namespace platform
