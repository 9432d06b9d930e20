/*
 * Turns a dataset field, or a computed value, into what one grid column shows, sorts by, sums up
 * and edits. Setters store a setting and then tell the grid that its columns changed. Cell
 * functions read whichever row the dataset's fields show at that moment, so the grid must be on
 * the right row before it asks. The letter and length limits let a search rule out rows without
 * reading them. Editors are built on first use and bound to the field once.
 */
#include "platform/forms/grid/grid_column.h"

#include "platform/core/format.h"
#include "platform/forms/editors/bound.h"
#include "platform/forms/editors/lookup_box.h"
#include "platform/forms/editors/number_edit.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/grid/grid.h"

namespace platform {
namespace {

QString Folded(QStringView text) {
    QString folded;
    for (const QChar c : text)
        folded += c.toCaseFolded();
    return folded;
}

// What a date picture shows besides digits, when it shows no names: d, dd, m, mm, any run of y, hours, minutes, seconds
// and milliseconds, and signs. Nothing for one with names, text in quotes, a 12-hour clock or a letter that stands as
// it is.
std::optional<QString> DateSigns(QStringView picture) {
    // The display's date separator counts as well as the picture's own signs: with "." as
    // separator, "dd/mm/yyyy" gives ".//".
    QString signs = Display().dateSeparator;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        qsizetype run = 1;
        // Runs ignore case, so "dD" counts as two. A third d or m means a name, and the result is
        // then nothing.
        while (i + run < picture.size() && picture[i + run].toLower() == c.toLower())
            ++run;
        const char16_t letter = c.toLower().unicode();
        if (c == '"' || c == '\'' || ((letter == 'd' || letter == 'm') && run > 2))
            return std::nullopt;
        if (c.isLetter() && !QStringView(u"dmyhnsz").contains(QChar(letter)))
            return std::nullopt;
        if (!c.isLetter())
            signs += picture.mid(i, run);
        i += run;
    }
    return signs;
}

}  // namespace

GridColumn::GridColumn(Grid& grid, QString name, std::optional<QString> caption)
    : grid_(grid), name_(std::move(name)), caption_(std::move(caption)) {}

GridColumn::~GridColumn() = default;

GridColumn& GridColumn::OnKey(QKeyCombination key, Action action) {
    KeyDown += [this, key, action = std::move(action)](KeyPress& press) {
        if (press.handled || !press.Is(key))
            return;
        // Marked before the editor closes, so later handlers skip the key even if committing
        // throws.
        press.handled = true;
        grid_.CloseEditor();
        action();
    };
    return *this;
}

GridColumn& GridColumn::SetSummary(Summary summary, const QString& picture) {
    // Stored first, because Set notifies the grid and both settings must be in place by then.
    summaryFormat_ = picture;
    return Set(summary_, summary);
}

GridColumn& GridColumn::SetChoices(const Choices& choices) {
    // Assigned directly, so that the grid is notified once, by SetLookup. The list makes the cell
    // show the choice's text.
    choices_ = [choices] { return choices; };
    return SetLookup(std::make_shared<LookupList>(choices));
}

GridColumn& GridColumn::Changed() {
    grid_.ColumnsChanged();
    return *this;
}

void GridColumn::Focus() {
    // A hidden column leaves the focused column as it was, though the grid may still take the
    // focus.
    if (Visible())
        grid_.SetFocusedColumn(this);
    if (!grid_.EditorIsOpen())
        grid_.Focus();
}

void GridColumn::Refuse(const QString& message) {
    Focus();
    throw UserError(message);
}

QString GridColumn::Caption() const {
    // A caption set to empty text still counts as set and shows blank; only an unset one falls
    // back to the label or name.
    return caption_ ? QString(*caption_).remove('\r') : field_ ? field_->DisplayLabel() : name_;
}

Qt::Alignment GridColumn::Alignment() const {
    if (IsCheck())
        return Qt::AlignHCenter;
    // A lookup over a numeric key aligns left, since the cell shows text.
    return alignment_.value_or(IsNumber(Type()) && !list_ ? Qt::AlignRight : Qt::AlignLeft);
}

bool GridColumn::HoldsProse() const {
    // The limit of 14 just admits a lookup, whose usual width is 14. A text field of size 10 falls
    // short, and a column with a set width never qualifies.
    return characters_ == 0 && (list_ || IsText(Type())) && UsualCharacters() >= 14;
}

int GridColumn::UsualCharacters() const {
    if (characters_ > 0)
        return characters_;
    if (list_)
        return 14;
    switch (Type()) {
        case FieldType::Boolean: return 3;
        case FieldType::Date: return 10;
        case FieldType::Time: return 12;
        case FieldType::DateTime: return 19;
        case FieldType::Memo: return 36;
        default: break;
    }
    if (IsNumber(Type()))
        return IsWholeNumber(Type()) ? 7 : 10;
    // Size 2 gives 3, size 100 gives 30, and an unknown size gives 16.
    return field_ && field_->Size() > 0 ? std::clamp(field_->Size(), 3, 30) : 16;
}

QString GridColumn::SummaryText(double sum, int count) const {
    if (summary_ == Summary::None)
        return {};
    // A count ignores the column's own picture, which suits its values and not a number of rows.
    if (summary_ == Summary::Count)
        return FormatFloat(summaryFormat_.isEmpty() ? kWholeNumber : summaryFormat_, count);
    if (summary_ == Summary::Average)
        sum = count == 0 ? 0 : sum / count;
    return FormatValue(sum, Type(), summaryFormat_.isEmpty() ? Picture() : summaryFormat_);
}

const QString& GridColumn::Picture() const {
    return format_.isEmpty() && field_ ? field_->DisplayFormat() : format_;
}

Value GridColumn::CellValue() const {
    // Without a field, compute_ must be set: calling an empty std::function throws.
    return field_ ? field_->AsValue() : compute_();
}

QString GridColumn::CellText() const {
    if (list_)
        return list_->TextOf(CellValue());
    if (IsBlob(Type()) && !IsText(Type()))
        return {};
    return field_ && format_.isEmpty() ? field_->DisplayText() : FormatValue(CellValue(), Type(), format_);
}

// Nothing means any letter may appear; an empty string means none can. A letter too many only
// costs needless reading, but a missing one would let a search pass over a row that matches.
std::optional<QString> GridColumn::LettersShown() const {
    if (letters_)
        return Folded(*letters_);
    // Only a stored value, shown without a handler's help, is known by its kind.
    if (list_ || !field_ || field_->Kind() != FieldKind::Data || (format_.isEmpty() && field_->OnGetText))
        return std::nullopt;
    const DisplaySettings& display = Display();
    if (IsNumber(Type())) {
        // Besides the picture's own letters and signs: an exponent, "NAN" and "INF", and the money's symbol.
        return Folded(Picture() + display.currencySymbol + display.decimalSeparator + display.thousandSeparator +
                      "EINFA");
    }
    if (Type() == FieldType::Date) {
        const std::optional<QString> signs = DateSigns(Picture());
        return signs ? std::optional(Folded(*signs)) : std::nullopt;
    }
    return IsBlob(Type()) && !IsText(Type()) ? std::optional(QString()) : std::nullopt;
}

std::optional<int> GridColumn::LongestShown() const {
    // A picture or a text handler could make the text longer than the stored value, so either
    // rules out a limit.
    if (list_ || !field_ || field_->Kind() != FieldKind::Data || field_->OnGetText || !format_.isEmpty() ||
        !field_->DisplayFormat().isEmpty() || (Type() != FieldType::String && Type() != FieldType::FixedChar) ||
        field_->Size() <= 0)
        return std::nullopt;
    return field_->Size();
}

Value GridColumn::SortValue() const {
    // Lookups sort by what is seen: with key 1 as "Pear" and key 2 as "Apple", Apple comes first.
    return list_ ? CellText() : CellValue();
}

bool GridColumn::CanFocus() const {
    // The column's own test runs last, and only for a cell that is visible.
    return Visible() && focusable_ && CellVisible() && (!focusableWhen_ || focusableWhen_());
}

bool GridColumn::CanChange() const {
    if (readOnly_ || !CellVisible() || (readOnlyWhen_ && readOnlyWhen_()))
        return false;
    // A tick needs neither a field nor an editable grid, but the read-only checks above still stop
    // it.
    return tick_ || (field_ && field_->CanModify() && grid_.RowsCanChange());
}

std::unique_ptr<Editor> GridColumn::MakeEditor() const {
    const QString name = grid_.objectName() + '.' + name_;
    // Tested before list_, because SetChoices fills both and would otherwise get a lookup box.
    if (choices_)
        return std::make_unique<ComboBox>(name);
    if (list_)
        return std::make_unique<LookupBox>(name, list_);
    if (Type() == FieldType::Memo)
        return std::make_unique<MemoEdit>(name);
    if (IsNumber(Type()) && !format_.isEmpty())
        return std::make_unique<NumberEdit>(name, format_);
    return EditorFor(Type(), name);
}

// An editor is made when first needed and then kept, since a picker may close it while it is still handling a key.
Editor& GridColumn::PrepareEditor() {
    if (!editor_)
        editor_ = MakeEditor();
    // Runs ahead of the early return below, so a kept editor gets fresh choices each time.
    if (auto* combo = dynamic_cast<ComboBox*>(editor_.get()); combo && choices_)
        combo->SetChoices(choices_());
    // A bound editor is already set up; going on would add the UserChanged handler and the button
    // again.
    if (editor_->BoundField())
        return *editor_;

    editor_->Widget().setParent(grid_.viewport());
    // Click focus keeps the editor out of Qt's Tab order, and the filter below shows its events to
    // the grid first.
    editor_->Widget().setFocusPolicy(Qt::ClickFocus);
    editor_->Widget().installEventFilter(&grid_);
    if (Type() != FieldType::Memo)
        editor_->SetInPlace();
    editor_->Bind(*field_);
    editor_->UserChanged += [this] { UserChanged(); };
    if (auto* line = dynamic_cast<LineEditor*>(editor_.get()); line && button_)
        line->AddButton("view-more-horizontal", "Search (F3)", Qt::Key_F3, [this] { grid_.PressButton(*this); });
    return *editor_;
}

}  // namespace platform
