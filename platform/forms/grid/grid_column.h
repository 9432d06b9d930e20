#pragma once

#include <QColor>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dataset/dataset.h"
#include "platform/forms/editors/editor.h"
#include "platform/forms/editors/lookup_list.h"

namespace platform {

class Grid;

// Invalid colours leave the usual ones.
struct CellStyle {
    QColor background;
    QColor text;
    bool bold = false;

    bool operator==(const CellStyle&) const = default;
};

enum class Summary { None, Sum, Count, Average };  // Average: of the rows

// One column of a Grid. Its setters chain:
//
//     gOrder.Add(Qty).SetFormat(kTwoDecimals).SetStyle([this] { return Short() ? kUnderQty : CellStyle{}; });
//
// Each function given to it is called with the row in question showing through the dataset's fields. It may read them
// and other datasets, but must not move or change this one.
class GridColumn {
public:
    using RowTest = std::function<bool()>;

    GridColumn(Grid& grid, QString name, std::optional<QString> caption);
    ~GridColumn();

    Event<> Enter;             // the user has moved into this column
    Event<> UserChanged;       // the user has given the cell another value, which is now in the field
    Event<KeyPress&> KeyDown;  // while this column has the focus, with its editor open or not

    // Handles one key in this column, after committing what has been typed.
    GridColumn& OnKey(QKeyCombination key, Action action);

    // Looks ---------------------------------------------------------------------------------------------------------
    GridColumn& SetCaption(const QString& caption) { return Set(caption_, caption); }
    // By default a column is as wide as suits its field, and the text columns share the spare width.
    GridColumn& SetWidth(int characters) { return Set(characters_, characters); }
    GridColumn& SetGrows() { return Set(grows_, true); }
    GridColumn& SetFormat(const QString& picture) { return Set(format_, picture); }
    GridColumn& SetAlignment(Qt::Alignment alignment) { return Set(alignment_, alignment); }
    GridColumn& SetStyle(std::function<CellStyle()> style) { return Set(style_, std::move(style)); }
    // A figure in the grid's footer and in each group's; `picture` is the column's own by default.
    GridColumn& SetSummary(Summary summary, const QString& picture = {});

    // Whether a search for text looks into this column. Leave out one whose values are slow to work out.
    GridColumn& SetSearched(bool searched) { return Set(searched_, searched); }
    // The only letters, in any case, that a column worked out by the window shows besides digits and signs, so that a
    // search for a word of others need not work out its text.
    GridColumn& SetLetters(const QString& letters) { return Set(letters_, letters); }

    // Hidden columns can be shown by the user. One that is not allowed cannot, whatever a saved layout says.
    GridColumn& SetVisible(bool visible) { return Set(visible_, visible); }
    GridColumn& Hide() { return SetVisible(false); }
    GridColumn& SetAllowed(bool allowed) { return Set(allowed_, allowed); }
    // Leaves the cell blank, and out of reach, in rows that fail the test.
    GridColumn& SetVisibleWhen(RowTest test) { return Set(visibleWhen_, std::move(test)); }

    // Editing -------------------------------------------------------------------------------------------------------
    GridColumn& SetReadOnly(bool readOnly = true) { return Set(readOnly_, readOnly); }
    GridColumn& SetReadOnlyWhen(RowTest test) { return Set(readOnlyWhen_, std::move(test)); }
    GridColumn& SetFocusable(bool focusable) { return Set(focusable_, focusable); }
    GridColumn& SetFocusableWhen(RowTest test) { return Set(focusableWhen_, std::move(test)); }
    // A button in the cell, which F3 presses too. It works in a column that takes no typing as well.
    GridColumn& SetButton(Action action) { return Set(button_, std::move(action)); }
    // The field holds a key; the cell shows its text, and is edited with a lookup box.
    GridColumn& SetLookup(std::shared_ptr<LookupList> list) { return Set(list_, std::move(list)); }
    // A drop-down list. The function is asked whenever the editor opens; the cell then shows the value itself.
    GridColumn& SetChoices(const Choices& choices);
    GridColumn& SetChoicesFrom(std::function<Choices()> choices) { return Set(choices_, std::move(choices)); }
    // An editor of your own making, which the grid binds and owns.
    GridColumn& SetEditor(std::unique_ptr<Editor> editor) { return Set(editor_, std::move(editor)); }

    // Gives this column and its grid the focus, without the Enter event.
    void Focus();
    // Fails a check: takes the focus and throws a UserError.
    [[noreturn]] void Refuse(const QString& message);

    const QString& Name() const { return name_; }
    QString Caption() const;
    Field* BoundField() const { return field_; }
    FieldType Type() const { return field_ ? field_->Type() : type_; }
    bool Allowed() const { return allowed_; }
    bool Visible() const { return allowed_ && visible_; }
    bool Searched() const { return searched_ && !IsCheck(); }
    bool IsCheck() const { return Type() == FieldType::Boolean && !list_; }
    Qt::Alignment Alignment() const;
    Summary SummaryKind() const { return summary_; }
    QString SummaryText(double sum, int count) const;

    // Of the row that the dataset's fields show.
    Value CellValue() const;
    QString CellText() const;
    Value SortValue() const;
    // The letters, case-folded, that the cell's text can hold in any row, where the column's kind and picture say so: a
    // number or a date shown in digits holds few or none. Nothing when it can hold any.
    std::optional<QString> LettersShown() const;
    // The most characters that the cell's text can have in any row, where the column shows a stored text as it is.
    std::optional<int> LongestShown() const;
    bool CellVisible() const { return !visibleWhen_ || visibleWhen_(); }
    bool CanFocus() const;
    bool CanChange() const;

private:
    friend class Grid;
    friend class GridHeader;

    template <typename Setting, typename T>
    GridColumn& Set(Setting& setting, T&& value) {
        setting = std::forward<T>(value);
        return Changed();
    }
    GridColumn& Changed();
    const QString& Picture() const;
    bool HoldsProse() const;
    int UsualCharacters() const;
    Editor& PrepareEditor();
    std::unique_ptr<Editor> MakeEditor() const;

    Grid& grid_;
    QString name_;
    std::optional<QString> caption_;
    Field* field_ = nullptr;
    std::function<Value()> compute_;  // in place of a field
    std::function<void(bool)> tick_;
    FieldType type_ = FieldType::String;

    int characters_ = 0;
    int userWidth_ = 0;  // in pixels, once the user has dragged it
    bool grows_ = false;
    QString format_;
    std::optional<Qt::Alignment> alignment_;
    std::function<CellStyle()> style_;
    Summary summary_ = Summary::None;
    QString summaryFormat_;

    bool visible_ = true;
    bool allowed_ = true;
    bool searched_ = true;
    std::optional<QString> letters_;
    bool readOnly_ = false;
    bool focusable_ = true;
    RowTest visibleWhen_;
    RowTest readOnlyWhen_;
    RowTest focusableWhen_;

    Action button_;
    std::shared_ptr<LookupList> list_;
    std::function<Choices()> choices_;
    std::unique_ptr<Editor> editor_;
};

}  // namespace platform
