/*
 * The panel shows the selected items, band or page as a form with one editor for each property
 * that applies. An edit goes through Draft::Change, whose Changed event calls Refresh, and that
 * writes the values back into the editors with their signals blocked. The form is rebuilt only
 * when its title changes; otherwise the same editors show the new values. This round trip happens
 * at each letter typed, so the editors must bear being shown a value they already hold.
 */
#include "platform/report/designer/property_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/forms/forms.h"
#include "platform/report/expression/term.h"

namespace platform::report {
namespace {

using Apply = std::function<void(const QJsonValue&)>;

// A widget for one property. Showing a value does not count as a change.
struct PropertyEditor {
    QWidget* widget;
    // Here the value travels the other way, from the design to the widget.
    Apply show;
};

template <typename Widget, typename Signal>
void Connect(Widget* widget, Signal signal, const Apply& apply, std::function<QJsonValue()> read) {
    // With the widget as context the connection ends when it is deleted, since read holds a bare
    // pointer to it. Both functions are copied because they outlive this call.
    QObject::connect(widget, signal, widget, Guarded([apply, read] { apply(read()); }));
}

PropertyEditor FlagEditor(const Apply& apply) {
    auto* box = new QCheckBox;
    Connect(box, &QCheckBox::toggled, apply, [box] { return box->isChecked(); });
    return {box, [box](const QJsonValue& value) { box->setChecked(value.toBool()); }};
}

PropertyEditor NumberEditor(double minimum, double maximum, int decimals, const Apply& apply) {
    auto* box = new QDoubleSpinBox;
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    Connect(box, &QDoubleSpinBox::valueChanged, apply, [box] { return box->value(); });
    return {box, [box](const QJsonValue& value) {
                // Even an equal value would make the box write its text again, turning "1" into
                // "1.00" while the user is about to type "1.5".
                if (box->value() != value.toDouble())
                    box->setValue(value.toDouble());
            }};
}

PropertyEditor TextEditor(const Apply& apply) {
    auto* edit = new QLineEdit;
    Connect(edit, &QLineEdit::textChanged, apply, [edit] { return edit->text(); });
    return {edit, [edit](const QJsonValue& value) {
                // setText moves the cursor to the end, which would disturb typing in the middle of
                // a word.
                if (edit->text() != value.toString())
                    edit->setText(value.toString());
            }};
}

PropertyEditor MemoEditor(const Apply& apply) {
    auto* edit = new QPlainTextEdit;
    // Tab goes on to the next property instead of into the text.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(5 * edit->fontMetrics().lineSpacing());
    Connect(edit, &QPlainTextEdit::textChanged, apply, [edit] { return edit->toPlainText(); });
    return {edit, [edit](const QJsonValue& value) {
                // setPlainText sends the cursor to the start and empties the editor's own undo
                // history, so it is kept for text that really differs.
                if (edit->toPlainText() != value.toString())
                    edit->setPlainText(value.toString());
            }};
}

PropertyEditor ListEditor(const QStringList& choices, bool editable, const Apply& apply) {
    auto* box = new QComboBox;
    box->setEditable(editable);
    // Long entries, such as font names, must not widen the box: the panel has a fixed width and no
    // horizontal scroll bar.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The first entry becomes current as it is added, so this comes before Connect; otherwise
    // building the editor would change the design.
    box->addItems(choices);
    Connect(box, &QComboBox::currentTextChanged, apply, [box] { return box->currentText(); });
    return {box, [box](const QJsonValue& value) {
                // An editable box takes a value that is not in its list, while a fixed one can
                // show only its own choices.
                if (box->currentText() != value.toString())
                    box->setCurrentText(value.toString());
            }};
}

// A button that asks for the value, and one that empties it.
PropertyEditor ChooserEditor(const QString& key, const Action& choose, const Apply& apply,
                             const std::function<QPixmap(const QString&)>& swatch) {
    Button* button = NewButton("bChoose_" + key, "Choose...", choose);
    Button* clear = NewIconButton("bClear_" + key, "edit-clear", "None", [apply] { apply(QString()); });
    return {Across{button, clear, Stretch}.ToWidget(), [=](const QJsonValue& value) {
                // The buttons hold no value of their own. Choosing or clearing changes the draft,
                // and the refresh that follows sets the icon and whether there is anything to
                // clear.
                button->setIcon(swatch(value.toString()));
                clear->setEnabled(!value.toString().isEmpty());
            }};
}

PropertyEditor ColourEditor(const QString& key, const Apply& apply) {
    const auto choose = [apply] {
        // A cancelled dialog gives an invalid colour, and the property stays as it was. A valid
        // one is stored by name, red as "#ff0000".
        if (const QColor colour = QColorDialog::getColor(); colour.isValid())
            apply(colour.name());
    };
    return ChooserEditor(key, choose, apply, [](const QString& name) {
        QPixmap swatch(16, 16);
        swatch.fill(name.isEmpty() ? Qt::transparent : QColor(name));
        return swatch;
    });
}

PropertyEditor PictureEditor(const QString& key, const Apply& apply) {
    const auto choose = [apply] {
        if (const std::optional<QByteArray> bytes = AskForPicture())
            apply(QString::fromLatin1(bytes->toBase64()));
    };
    return ChooserEditor(key, choose, apply, [](const QString&) { return QPixmap(); });
}

template <typename Owner>
PropertyEditor EditorFor(const Property<Owner>& property, const QStringList& datasets, const Apply& apply) {
    // The first, empty entry stands for no format. The list is editable, so these are suggestions
    // and other formats can be typed.
    static const QStringList formats{"",           kMoneyFormat, "0",          "#,##0.00",
                                     "#,##0.00 %", "dd/mm/yyyy", "d mmm yyyy", "h:nn am/pm"};
    switch (property.type) {
        case PropertyType::Flag: return FlagEditor(apply);
        // Number and Count differ only in decimals: two here, none for a count.
        case PropertyType::Number: return NumberEditor(property.minimum, property.maximum, 2, apply);
        case PropertyType::Count: return NumberEditor(property.minimum, property.maximum, 0, apply);
        case PropertyType::Memo: return MemoEditor(apply);
        case PropertyType::Choice: return ListEditor(property.choices, false, apply);
        case PropertyType::Font: return ListEditor(QFontDatabase::families(), true, apply);
        case PropertyType::Format: return ListEditor(formats, true, apply);
        case PropertyType::Dataset: return ListEditor(QStringList{""} + datasets, true, apply);
        case PropertyType::Colour: return ColourEditor(property.key, apply);
        case PropertyType::Picture: return PictureEditor(property.key, apply);
        // A single line of text needs no more than the editor below the switch.
        case PropertyType::Line: break;
    }
    return TextEditor(apply);
}

template <typename Owner>
bool Applies(const Property<Owner>& property, const Owner& owner) {
    // A property without a test of its own applies to any owner.
    return !property.appliesTo || property.appliesTo(owner);
}

}  // namespace

std::optional<QByteArray> AskForPicture() {
    const auto path = ChooseFileToOpen("Choose a Picture", "Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)");
    if (!path)
        return std::nullopt;
    QFile file(*path);
    // A file that cannot be opened gives empty bytes, which fail the picture test below just as
    // wrong content does, so one message serves both. A cancelled dialog has already returned
    // nothing.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull())
        throw UserError(QString("\"%1\" cannot be read as a picture.").arg(*path));
    return bytes;
}

PropertyPanel::PropertyPanel(Draft& draft, QStringList datasets)
    : draft_(draft), datasets_(std::move(datasets)), changed_(draft.Changed.Subscribe([this] { Refresh(); })) {
    setObjectName("Properties");
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Changed tells only of later changes, so the first form is built by hand.
    Refresh();
}

void PropertyPanel::EditContent() {
    // Build names each editor after its property's key. When the form has no memo named "text",
    // nothing happens.
    if (auto* edit = widget()->findChild<QPlainTextEdit*>("text")) {
        ensureWidgetVisible(edit);
        edit->setFocus();
        edit->selectAll();
    }
}

void PropertyPanel::Refresh() {
    const Selection& selection = draft_.Selected();
    if (!selection.items.empty()) {
        // The draft is asked again at each call, so editors that stay in place show the right item
        // after the selection moves to another of the same kind. The first selected item supplies
        // the values.
        const auto shown = [this]() -> const Item& { return draft_.ItemAt(draft_.Selected().items.front()); };
        Build<Item>(ItemKindNames()[static_cast<int>(shown().kind)], ItemProperties(), shown, [](Draft::State& state) {
            std::vector<Item*> items;
            // An edit reaches the whole selection, not just the item shown; kinds may be mixed,
            // and apply skips items without the property.
            for (const ItemPlace& place : state.selection.items)
                items.push_back(&state.ItemAt(place));
            return items;
        });
    } else if (selection.band >= 0) {
        const auto shown = [this]() -> const Band& { return draft_.CurrentPage().bands[draft_.Selected().band]; };
        Build<Band>(BandKindNames()[static_cast<int>(shown().kind)] + " band", BandProperties(), shown,
                    [](Draft::State& state) { return std::vector{&state.BandAt(state.selection.band)}; });
    } else {
        Build<Page>(
            "Page", PageProperties(), [this]() -> const Page& { return draft_.CurrentPage(); },
            [](Draft::State& state) { return std::vector{&state.CurrentPage()}; });
    }
    // Needed whether or not Build made new editors, as these start without their values.
    for (const auto& show : shows_)
        show();
}

template <typename Owner>
void PropertyPanel::Build(const QString& title, const std::vector<Property<Owner>>& properties,
                          std::function<const Owner&()> shown,
                          std::function<std::vector<Owner*>(Draft::State&)> selected) {
    // The title serves as the key of the form. Keeping the editors while it is the same preserves
    // the focus and the cursor during typing; going from one item to another of its kind needs
    // only new values.
    if (std::exchange(builtFor_, title) == title)
        return;
    // These functions hold pointers to the old editors and must go before those do.
    shows_.clear();
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setVerticalSpacing(3);
    form->addRow(Heading(title).ToWidget());
    // The functions below keep references to the properties, so the list passed in must outlive
    // the form.
    for (const Property<Owner>& property : properties) {
        if (!Applies(property, shown()))
            continue;
        const auto apply = [this, &property, selected](const QJsonValue& value) {
            // The key is passed as the series, so edits in a row to one property make one step of
            // the history, and going on to another property starts a new one.
            draft_.Change(
                [&](Draft::State& state) {
                    for (Owner* owner : selected(state)) {
                        if (Applies(property, *owner))
                            property.set(*owner, value);
                    }
                },
                property.key);
        };
        const PropertyEditor editor = EditorFor(property, datasets_, apply);
        editor.widget->setObjectName(property.key);
        form->addRow(property.label, editor.widget);
        shows_.push_back([editor, &property, shown] {
            // Without this, showing a value would signal a change and be applied to the whole
            // selection.
            const QSignalBlocker quiet(editor.widget);
            editor.show(property.get(shown()));
        });
    }
    // One of the old editors may be handling a key, such as that for undo.
    if (QWidget* old = takeWidget())
        old->deleteLater();
    // setWidget deletes a widget still in place at once, which is why the old one was taken out
    // first.
    setWidget(content);
}

}  // namespace platform::report
