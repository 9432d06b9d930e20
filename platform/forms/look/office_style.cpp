/*
 * Sets the measures and draws the buttons, frames and title bars of the application's widgets, and
 * hands whatever it does not change to the base style. Sizes and places are mostly the base
 * style's answer with a correction, while drawing is chosen by element and passed to small
 * helpers. Colours come from the option's palette and the current scheme, asked for at each
 * drawing. The painter belongs to the caller, so helpers that change its pen or brush save and
 * restore it.
 */
#include "platform/forms/look/office_style.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

void DrawRoundedFrame(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& fill) {
    // A pen is centred on its path, so half its width is taken off each side to keep the stroke
    // inside `rect`. A 1-pixel pen moves in by 0.5, which puts it on the middle of the pixels and
    // keeps the straight edges sharp under antialiasing.
    const double inset = pen.widthF() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter.restore();
}

void DrawButtonPanel(const QStyleOption& option, QPainter& painter) {
    // Null for an option of another kind, which is then drawn as a button that is not the default.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const bool isDefault = enabled && button && button->features.testFlag(QStyleOptionButton::DefaultButton);

    QColor fill = option.palette.color(enabled ? QPalette::Button : QPalette::Window);
    // Pressed or checked comes before hovering, so a checked button keeps its colour under the
    // mouse. Only an enabled button answers to hovering.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        fill = CurrentScheme().head;
    else if (enabled && option.state.testFlag(QStyle::State_MouseOver))
        fill = CurrentScheme().body;
    // Focus and default share the border colour and differ in width: 2 for the focus, 1 for a
    // default button without it.
    const QColor border = option.palette.color(focused || isDefault ? QPalette::Highlight : QPalette::Mid);
    DrawRoundedFrame(painter, option.rect, QPen(border, focused ? 2 : 1), fill);
}

}  // namespace

int OfficeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutRightMargin: return 10;
        case PM_LayoutTopMargin:
        case PM_LayoutBottomMargin: return 8;
        case PM_LayoutHorizontalSpacing: return 8;
        case PM_LayoutVerticalSpacing: return 6;
        case PM_HeaderMargin: return 6;  // as in a grid's cells
        case PM_ButtonIconSize: return 16;
        // Added to the base style's height rather than fixed, so the bar still follows what that
        // style works out.
        case PM_TitleBarHeight: return QProxyStyle::pixelMetric(metric, option, widget) + 4;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int OfficeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* result) const {
    // The hints named here are answered without asking the base style, so its own preference for
    // them does not count.
    switch (hint) {
        case SH_EtchDisabledText:
        case SH_ItemView_ActivateItemOnSingleClick: return 0;
        case SH_UnderlineShortcut: return 1;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QSize OfficeStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    // The base style's size is kept except where corrected below. A line edit keeps its width and
    // gets a height from the font. A push button is at least 18 wider than its contents: contents
    // of 60 and a base width of 75 give 78, and a font 16 high gives a height of 28. Both cases
    // read `option`, which must not be null.
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_LineEdit)
        result.setHeight(option->fontMetrics.height() + 10);
    else if (type == CT_PushButton)
        result = QSize(std::max(result.width(), size.width() + 18), option->fontMetrics.height() + 12);
    return result;
}

QRect OfficeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const {
    const QRect place = QProxyStyle::subControlRect(control, option, part, widget);
    // Only the label moves, 12 right and 6 down; the group box's other parts stay where the base
    // style puts them.
    return control == CC_GroupBox && part == SC_GroupBoxLabel ? place.translated(12, 6) : place;
}

void OfficeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    // Read before the element is known, so every call needs an option, even one that ends in the
    // base style.
    const QColor border = option->palette.color(QPalette::Mid);
    switch (element) {
        case PE_PanelButtonCommand: DrawButtonPanel(*option, *painter); break;
        case PE_FrameGroupBox: DrawRoundedFrame(*painter, option->rect, QPen(border, 1), Qt::NoBrush); break;
        case PE_FrameLineEdit:
            DrawRoundedFrame(
                *painter, option->rect,
                option->state.testFlag(State_HasFocus) ? QPen(option->palette.highlight(), 2) : QPen(border, 1),
                Qt::NoBrush);
            break;
        case PE_Frame:
            // A list, a tree or a memo with the focus says so by its frame, as a box does.
            if (option->state.testFlag(State_HasFocus) && qobject_cast<const QAbstractScrollArea*>(widget)) {
                painter->save();
                painter->setPen(QPen(option->palette.highlight(), 2));
                painter->setBrush(Qt::NoBrush);
                // Moved in by half the pen's width, so that the whole 2-pixel line falls inside
                // the widget's frame.
                painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
                painter->restore();
            } else {
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            }
            break;
        case PE_FrameFocusRect:
            // A push button with the focus already has the thicker border from DrawButtonPanel, so
            // the usual focus rectangle is left out.
            if (!qobject_cast<const QPushButton*>(widget))
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            break;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void OfficeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (control == CC_TitleBar)
        return DrawTitleBar(*option, *painter, widget);
    if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
        // The caller's option is const, so the colour is changed in a copy. The accent is made a
        // little darker on a light form and much lighter on a dark one, to stay readable; a
        // disabled box keeps its own colour.
        QStyleOptionGroupBox tinted = *group;
        const QColor accent = option->palette.color(QPalette::Highlight);
        if (option->state.testFlag(State_Enabled))
            tinted.palette.setColor(QPalette::WindowText,
                                    AdjustColorLuminance(accent, ColorIsLight(CurrentScheme().form) ? -20 : 70));
        return QProxyStyle::drawComplexControl(control, &tinted, painter, widget);
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void OfficeStyle::DrawTitleBar(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const {
    constexpr std::pair<SubControl, const char*> kButtons[] = {{SC_TitleBarMinButton, "window-minimize"},
                                                               {SC_TitleBarMaxButton, "window-maximize"},
                                                               {SC_TitleBarNormalButton, "window-restore"},
                                                               {SC_TitleBarCloseButton, "window-close"}};
    // The cast is unchecked and relies on the caller having tested for CC_TitleBar.
    const auto& bar = static_cast<const QStyleOptionTitleBar&>(option);
    const ColourScheme& scheme = CurrentScheme();
    painter.save();
    painter.fillRect(bar.rect, (bar.titleBarState & State_Active) ? scheme.head : scheme.body);
    painter.setPen(scheme.font);
    painter.drawText(bar.rect.adjusted(12, 0, 0, 0), Qt::AlignVCenter, bar.text);
    for (const auto& [part, icon] : kButtons) {
        const QRect place = subControlRect(CC_TitleBar, &bar, part, widget);
        // A button is drawn only if the option asks for it and it has a place. The icon keeps its
        // size and is centred: in a button 24 wide that starts at 100, it starts at 104.
        if (bar.subControls.testFlag(part) && place.isValid())
            ThemeIcon(icon).paint(&painter, alignedRect(Qt::LeftToRight, Qt::AlignCenter, {16, 16}, place));
    }
    painter.restore();
}

}  // namespace platform
