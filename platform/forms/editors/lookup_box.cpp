#include "platform/forms/editors/lookup_box.h"

#include <QAction>
#include <QFocusEvent>

#include "platform/core/errors.h"
#include "platform/forms/editors/drop_down.h"
#include "platform/forms/look/theme.h"

namespace platform {
namespace {

// How far a key moves in an open list; 0 for any other key.
int ListStep(const KeyPress& press) {
    constexpr std::pair<Qt::Key, int> kSteps[] = {{Qt::Key_Up, -1},
                                                  {Qt::Key_Down, 1},
                                                  {Qt::Key_PageUp, -DropDown::kVisibleRows},
                                                  {Qt::Key_PageDown, DropDown::kVisibleRows}};
    for (const auto& [key, step] : kSteps) {
        if (press.Is(key))
            return step;
    }
    return 0;
}

}  // namespace

LookupBox::LookupBox(const QString& name, std::shared_ptr<LookupList> list)
    : LineEditor(name),
      list_(std::move(list)),
      button_(&AddButton("arrow-down", "List (F3)", Qt::Key_F3, [this] { PressButton(); })) {}

void LookupBox::SetList(std::shared_ptr<LookupList> list) {
    list_ = std::move(list);
    Discard();
}

void LookupBox::SetSearch(std::function<std::optional<Value>()> search) {
    button_->setIcon(ThemeIcon("edit-find"));
    button_->setToolTip("Search (F3)");
    OnEditButtonDown += [this, search = std::move(search)](bool& handled) {
        handled = true;
        if (const std::optional<Value> found = search())
            Choose(*found);
    };
}

void LookupBox::PressButton() {
    if (!Editable())
        return;
    const bool wasOpen = ListIsOpen();
    if (wasOpen)
        dropDown_->hide();
    bool handled = false;
    OnEditButtonDown(handled);
    if (!handled && !wasOpen)
        OpenList();
}

// The list ------------------------------------------------------------------------------------------------------------

void LookupBox::OpenList() {
    if (!Editable())
        return;
    Focus();
    list_->RefreshIfShort();
    ShowList(list_->IndexOf(marked_.value_or(GetValue())));
}

void LookupBox::ShowList(int current) {
    if (!dropDown_)
        dropDown_ = new DropDown(*this, Guarded([this] { CloseList(true); }));
    if (ListIsOpen())
        dropDown_->SetCurrent(current);
    else
        dropDown_->Open(list_->Entries(), current);
}

bool LookupBox::ListIsOpen() const {
    return dropDown_ && dropDown_->isVisible();
}

void LookupBox::CloseList(bool take) {
    dropDown_->hide();
    if (take && dropDown_->Current())
        Choose(Value(dropDown_->Current()->key));
    else if (take)
        Commit();
    else
        Discard();
    ListClosed();
}

void LookupBox::ShowCurrentEntry() {
    const LookupList::Entry* entry = dropDown_->Current();
    if (!entry)
        return;
    const auto [key, texts] = *entry;
    erasing_ = true;  // so that the text is not completed to another entry
    NoteTyping();
    if (!Modified())
        return;
    ShowText(texts.front());
    marked_ = key;
    ShowList(list_->IndexOf(key));
}

// Keys ----------------------------------------------------------------------------------------------------------------

bool LookupBox::WantsKey(const KeyPress& press) const {
    return ListIsOpen() && (ListStep(press) != 0 || press.Is(Qt::Key_Return) || press.Is(Qt::Key_Escape));
}

bool LookupBox::HandleKey(const KeyPress& press) {
    erasing_ = press.text.isEmpty() || !press.text.front().isPrint();
    if (WantsKey(press))
        return HandleListKey(press);
    // The first Backspace would only take away the completion.
    if (press.Is(Qt::Key_Backspace) && Modified() && selectionStart() > 0 && selectionEnd() == text().size())
        del();
    if (press.Is(Qt::AltModifier | Qt::Key_Down) && (BoundField() || !OnEditButtonDown)) {
        OpenList();
        return true;
    }
    return LineEditor::HandleKey(press);
}

bool LookupBox::HandleListKey(const KeyPress& press) {
    if (const int step = ListStep(press)) {
        dropDown_->MoveBy(step);
        ShowCurrentEntry();
    } else {
        CloseList(press.Is(Qt::Key_Return));
    }
    return true;
}

void LookupBox::focusInEvent(QFocusEvent* event) {
    list_->RefreshIfShort();
    LineEditor::focusInEvent(event);
}

// The value -----------------------------------------------------------------------------------------------------------

int LookupBox::Complete() {
    marked_.reset();
    const QString typed = text();
    if (typed.isEmpty())
        return -1;
    const bool complete = !erasing_ && cursorPosition() == typed.size();
    const int index = complete ? list_->FindPrefix(typed) : list_->Find(typed);
    if (index < 0)
        return -1;
    const LookupList::Entry& entry = list_->Entries()[index];
    marked_ = entry.key;
    if (const QString rest = entry.texts.front().mid(typed.size()); !rest.isEmpty()) {
        setText(typed + rest);
        setSelection(static_cast<int>(typed.size()), static_cast<int>(rest.size()));
    }
    return index;
}

void LookupBox::TextTyped() {
    const int index = Complete();
    if (index >= 0 || ListIsOpen())
        ShowList(index);
}

void LookupBox::ShowValue() {
    marked_.reset();
    if (ListIsOpen())
        dropDown_->hide();
    ShowText(list_->TextOf(GetValue()));
}

Value LookupBox::TypedValue() {
    if (ListIsOpen())
        dropDown_->hide();
    const QString typed = text().trimmed();
    if (marked_ || typed.isEmpty())
        return marked_.value_or(Value());
    list_->Refresh();  // another workstation may have added it
    if (const int index = list_->Find(typed); index >= 0)
        return list_->Entries()[index].key;
    if (!NotInList)
        Refuse('"' + typed + "\" is not in the list.");
    NotInList(typed);
    if (!Modified())
        return GetValue();
    Discard();
    Focus();
    throw Abort();
}

// ComboBox ------------------------------------------------------------------------------------------------------------

namespace {

// A box is this wide with no choices, or short ones.
constexpr int kLeastCharacters = 8;

}  // namespace

ComboBox::ComboBox(const QString& name, const Choices& choices) : LookupBox(name) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetChoices(choices);
}

void ComboBox::SetChoices(const Choices& choices) {
    int widest = 0;
    for (const Choice& choice : choices)
        widest = std::max(widest, fontMetrics().horizontalAdvance(choice.text));
    SetUsualWidth(std::max(widest / fontMetrics().horizontalAdvance('0') + 1, kLeastCharacters));
    updateGeometry();
    SetList(std::make_shared<LookupList>(choices));
}

ComboBox& ComboBox::SetNarrowable() {
    narrowable_ = true;
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
    return *this;
}

QSize ComboBox::minimumSizeHint() const {
    if (!narrowable_)
        return LookupBox::minimumSizeHint();
    const int spare = fontMetrics().horizontalAdvance('0') * std::max(UsualWidth() - kLeastCharacters, 0);
    return sizeHint() - QSize(spare, 0);
}

ComboBox& ComboBox::SetFreeText() {
    freeText_ = true;
    ShowValue();
    return *this;
}

void ComboBox::SetIndex(int index) {
    const auto& entries = List().Entries();
    SetValue(index >= 0 && index < std::ssize(entries) ? entries[index].key : Value());
}

void ComboBox::ShowValue() {
    LookupBox::ShowValue();
    if (freeText_ && Index() < 0)
        ShowText(AsString());
}

Value ComboBox::TypedValue() {
    const bool ownText = freeText_ && !text().isEmpty() && List().Find(text()) < 0;
    return ownText ? text() : LookupBox::TypedValue();
}

void ComboBox::TextTyped() {
    const int index = Complete();
    if (ListIsOpen())
        ShowList(index);
}

bool ComboBox::HandleKey(const KeyPress& press) {
    const auto& entries = List().Entries();
    if (press.Is(Qt::Key_F4)) {
        PressButton();
        return true;
    }
    if (ListIsOpen() || entries.empty() || std::abs(ListStep(press)) != 1)
        return LookupBox::HandleKey(press);
    Choose(Value(entries[std::clamp<qsizetype>(Index() + ListStep(press), 0, std::ssize(entries) - 1)].key));
    return true;
}

void ComboBox::mousePressEvent(QMouseEvent* event) {
    if (freeText_ || event->button() != Qt::LeftButton)
        return LookupBox::mousePressEvent(event);
    selectAll();
    Guard([this] { PressButton(); });
}

}  // namespace platform
