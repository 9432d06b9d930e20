/*
 * Asks the user for a report's values by showing each dialog page of the design as a modal window.
 * A window builds its controls from the page's bands and, for each named control that takes input,
 * keeps a function that reads it. Once the window is accepted those functions run and their values
 * join the result. Cancelling any page ends the whole sequence without a result.
 */
#include "platform/report/dialog/dialog_pages.h"

#include <ranges>

#include "platform/forms/forms.h"

namespace platform::report {
namespace {

// Space kept to the right of and beneath the outermost controls.
constexpr int kMarginPixels = 10;

// One dialog page as a window. The controls keep the design's order, which is also their tab order.
class DialogPage : public Window {
public:
    DialogPage(const Page& page, const QString& caption) : Window("fReportDialog", caption) {
        // Designs measure in millimetres. At 96 dots per inch a millimetre is about 3.78 pixels,
        // so a control 40 mm wide becomes 151 pixels.
        const double pixelsPerMm = logicalDpiX() / 25.4;
        const auto place = [&](QWidget& widget, const QRectF& box) {
            widget.setParent(&desk_);
            widget.setGeometry(QRectF(box.topLeft() * pixelsPerMm, box.size() * pixelsPerMm).toRect());
        };
        // The bands stand one beneath the other, as they do in the designer.
        QRectF extent;
        double bandTop = 0;
        bool hasButton = false;
        for (const Band& band : page.bands) {
            for (const Item& item :
                 band.items | std::views::filter([](const Item& i) { return i.kind == ItemKind::Control; })) {
                // Boxes count from the top of their band. A control at 5 mm in the second band,
                // after a first one 20 mm high, lands at 25 mm.
                const QRectF box = item.box.translated(0, bandTop);
                place(Add(item), box);
                extent |= box;
                hasButton |= item.control == ControlKind::Button;
            }
            bandTop += band.height;
        }
        // A page without controls leaves the extent empty with its corner at zero, so only the
        // margin remains. The lower bound of zero serves controls placed left of or above the
        // page's corner.
        const QPoint corner = (extent.bottomRight() * pixelsPerMm).toPoint();
        desk_.setFixedSize(std::max(corner.x(), 0) + kMarginPixels, std::max(corner.y(), 0) + kMarginPixels);
        if (hasButton)
            Stack{desk_}.AttachTo(this);
        else
            Stack{desk_, Buttons{OkButton(), CancelButton()}}.AttachTo(this);
    }

    // Inserting keeps what is there, so of two controls with the same name the first one counts.
    std::map<QString, Value> Values() const {
        std::map<QString, Value> values;
        for (const auto& read : readers_)
            values.insert(read());
        return values;
    }

private:
    // Makes the control and, where it takes input, registers its reader. Labels and buttons give
    // no value.
    QWidget& Add(const Item& item) {
        switch (item.control) {
            case ControlKind::Label: return Own<Label>(item.name, item.text);
            case ControlKind::Edit: {
                auto& edit = Own<TextEdit>(item.name);
                edit.SetValue(item.text);
                // The reader refers to the control itself. That holds because the control lives on
                // the heap and does not move when the list of controls grows.
                return Read(edit, item, [&edit] { return Value(edit.Text()); });
            }
            case ControlKind::CheckBox: {
                auto& box = Own<CheckBox>(item.name, item.text, item.checked);
                return Read(box, item, [&box] { return Value(box.Checked()); });
            }
            case ControlKind::DropDown: {
                Choices choices;
                for (const QString& line : item.choices.split('\n', Qt::SkipEmptyParts))
                    choices.emplace_back(line.trimmed());
                auto& box = Own<ComboBox>(item.name, choices);
                box.SetValue(item.text);
                return Read(box, item, [&box] { return Value(box.GetValue().AsString()); });
            }
            case ControlKind::Button: {
                // Copied, so that the click handler does not depend on the item.
                const bool cancels = item.cancels;
                auto& button = Own<Button>(item.name, item.text, [this, cancels] { cancels ? Reject() : Accept(); });
                if (cancels)
                    SetEscapeButton(button);
                else
                    SetDefaultButton(button);
                return button;
            }
        }
        // Reached only when the kind is none of those above.
        return Own<Label>(item.name);
    }

    template <typename Control, typename... Arguments>
    Control& Own(Arguments&&... arguments) {
        auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
        Control& made = *control;
        controls_.push_back(std::move(control));
        return made;
    }

    // A control without a name is shown and can be used, but its value is not reported.
    QWidget& Read(QWidget& widget, const Item& item, std::function<Value()> read) {
        if (!item.name.isEmpty())
            readers_.push_back([name = item.name, read = std::move(read)] { return std::pair(name, read()); });
        return widget;
    }

    QWidget desk_;
    // Must stay declared after the desk. Members are destroyed in reverse order, so the controls
    // go first and leave their parent, which would otherwise delete them a second time.
    std::vector<std::unique_ptr<QWidget>> controls_;
    std::vector<std::function<std::pair<QString, Value>()>> readers_;
};

}  // namespace

// A design without dialog pages gives an empty map, which is not the same as the missing result of
// a cancel.
std::optional<std::map<QString, Value>> AskDialogPages(const Design& design, const QString& caption) {
    std::map<QString, Value> values;
    for (const Page& page : design.pages | std::views::filter(&Page::dialog)) {
        DialogPage dialog(page, caption);
        if (!dialog.ShowModal())
            return std::nullopt;
        // Merging does not overwrite, so a name used on two pages keeps the value from the earlier
        // one.
        values.merge(dialog.Values());
    }
    return values;
}

}  // namespace platform::report
