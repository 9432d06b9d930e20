#include "platform/forms/editors/lookup_list.h"

namespace platform {

Choices Numbered(const QStringList& texts) {
    Choices choices;
    for (const QString& text : texts)
        choices.emplace_back(text, choices.size());
    return choices;
}

LookupList::LookupList(const Choices& choices) {
    for (const Choice& choice : choices)
        entries_.push_back({choice.value, {choice.text}});
}

LookupList::LookupList(Dataset& rows, FieldNames key, FieldNames shown)
    : rows_(&rows),
      key_(std::move(key)),
      shown_(std::move(shown)),
      loaded_(false),
      rowsChanged_(rows.OnDataChange.Subscribe([this](Field*) { Refresh(); })) {}

void LookupList::OpenRows() {
    if (!rows_->Active())
        rows_->Open();
}

const std::vector<LookupList::Entry>& LookupList::Entries() {
    if (loaded_)
        return entries_;
    if (rows_->State() == DatasetState::Browse)
        rows_->Refresh();
    OpenRows();
    const Field& key = rows_->FieldByName(key_.front());
    const std::vector<Field*> shown = rows_->FieldsByName(shown_);
    std::vector<Entry> entries;
    rows_->ForEach([&] {
        entries.push_back({key.AsValue(), {}});
        for (const Field* field : shown)
            entries.back().texts << field->DisplayText();
    });
    entries_ = std::move(entries);
    loaded_ = true;
    return entries_;
}

QString LookupList::TextOf(const Value& key) {
    if (key.IsNull())
        return {};
    if (textOfKey)
        return textOfKey(key);
    if (rows_) {
        OpenRows();
        return rows_->Lookup(key_, {key}, shown_.front()).AsString();
    }
    const int index = IndexOf(key);
    return index < 0 ? QString() : entries_[index].texts.front();
}

template <typename Test>
int LookupList::IndexWhere(Test test) {
    const std::vector<Entry>& entries = Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), test);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

int LookupList::IndexOf(const Value& key) {
    return IndexWhere([&](const Entry& entry) { return entry.key == key; });
}

int LookupList::Find(const QString& text) {
    return IndexWhere([&](const Entry& entry) {
        return entry.texts.front().size() == text.size() && entry.texts.front().compare(text, Qt::CaseInsensitive) == 0;
    });
}

int LookupList::FindPrefix(const QString& prefix) {
    if (const int whole = Find(prefix); whole >= 0)
        return whole;
    return IndexWhere([&](const Entry& entry) { return entry.texts.front().startsWith(prefix, Qt::CaseInsensitive); });
}

void LookupList::Refresh() {
    loaded_ = !rows_;
}

void LookupList::RefreshIfShort() {
    constexpr size_t kShortList = 2000;
    if (entries_.size() <= kShortList)
        Refresh();
}

}  // namespace platform
