#pragma once

#include <memory>
#include <optional>

#include "platform/forms/editors/line_editor.h"
#include "platform/forms/editors/lookup_list.h"

namespace platform {

class DropDown;

// A box whose value is the key of one entry of a list. Typing finds an entry by its first letters; the button and F3
// drop the list down. An emptied box gives null.
class LookupBox : public LineEditor {
public:
    explicit LookupBox(const QString& name, std::shared_ptr<LookupList> list = std::make_shared<LookupList>());
    LookupBox(const QString& name, Field& field, std::shared_ptr<LookupList> list) : LookupBox(name, std::move(list)) {
        Bind(field);
    }

    // The committed text matches no entry. A handler calls SetValue, or throws; if it does neither, the box goes back
    // to its value and keeps the focus. Without a handler the text is refused.
    Event<const QString&> NotInList;
    // The button or F3 was pressed. Setting the flag keeps the list from dropping.
    Event<bool&> OnEditButtonDown;
    Event<> ListClosed;

    LookupList& List() const { return *list_; }
    void SetList(std::shared_ptr<LookupList> list);
    // Makes the button and F3 run a search; what it finds becomes the value.
    void SetSearch(std::function<std::optional<Value>()> search);

    // What is typed, and the entry it finds, stand in capitals.
    LookupBox& SetUpperCase() {
        TypeInUpperCase();
        return *this;
    }
    void PressButton();
    void OpenList();
    bool ListIsOpen() const;
    bool WantsKey(const KeyPress& press) const override;

protected:
    void ShowValue() override;
    Value TypedValue() override;
    void TextTyped() override;
    bool HandleKey(const KeyPress& press) override;
    void focusInEvent(QFocusEvent* event) override;

    // Completes the text to the first entry that begins with it, and gives that entry's index, or -1.
    int Complete();
    void ShowList(int current);

private:
    bool HandleListKey(const KeyPress& press);
    void ShowCurrentEntry();
    void CloseList(bool take);

    std::shared_ptr<LookupList> list_;
    QAction* button_;
    DropDown* dropDown_ = nullptr;
    std::optional<Value> marked_;  // the key of the entry whose text stands in the box; texts need not be unique
    bool erasing_ = false;
};

// A lookup box with a short list of its own. Up and Down step through it, and F4 or a click drops it down too.
class ComboBox : public LookupBox {
public:
    explicit ComboBox(const QString& name, const Choices& choices = {});
    ComboBox(const QString& name, Field& field, const Choices& choices) : ComboBox(name, choices) { Bind(field); }

    void SetChoices(const Choices& choices);
    // The choices are only suggestions: any text is a value.
    ComboBox& SetFreeText();
    // Where the window has no room for the longest choice, the box narrows, though never below its width without
    // choices, and its text scrolls in it: long choices then need not widen the window past the screen.
    ComboBox& SetNarrowable();

    int Index() const { return List().IndexOf(GetValue()); }  // -1 for none
    void SetIndex(int index);

    QString StateKey() const override { return NameWith("ItemIndex"); }
    QString State() const override { return QString::number(Index()); }
    void SetState(const QString& state) override { SetIndex(state.toInt()); }

    QSize minimumSizeHint() const override;

protected:
    void ShowValue() override;
    Value TypedValue() override;
    void TextTyped() override;
    bool HandleKey(const KeyPress& press) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool freeText_ = false;
    bool narrowable_ = false;
};

}  // namespace platform
