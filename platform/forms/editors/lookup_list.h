#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/dataset/dataset.h"

namespace platform {

// A text to show and the value it stands for; the text itself when none is given.
struct Choice {
    Choice(const QString& text) : text(text), value(text) {}
    Choice(const char* text) : Choice(QString::fromUtf8(text)) {}
    Choice(QString text, Value value) : text(std::move(text)), value(std::move(value)) {}

    QString text;
    Value value;
};

using Choices = std::vector<Choice>;

// Choices whose values are 0, 1, 2...
Choices Numbered(const QStringList& texts);

// What a drop-down list offers. Any number of boxes and grid columns may share one.
//
// A list over a dataset reads the rows only when someone types or drops it down, and never moves the dataset.
class LookupList {
public:
    struct Entry {
        Value key;
        QStringList texts;  // one for each column; the first is shown in the box and searched
    };

    explicit LookupList(const Choices& choices = {});
    // `rows` is opened when first needed, and must outlive the list.
    LookupList(Dataset& rows, FieldNames key, FieldNames shown);

    // When set, it answers TextOf; it may also know keys that are no longer on offer.
    std::function<QString(const Value&)> textOfKey;

    const std::vector<Entry>& Entries();
    QString TextOf(const Value& key);

    // These give an index into Entries(), or -1. Letter case does not matter, and a whole match comes first.
    int IndexOf(const Value& key);
    int Find(const QString& text);
    int FindPrefix(const QString& prefix);

    // The rows may have changed: they are read again when next needed.
    void Refresh();
    // The same, unless the list is so long that the user would have to wait.
    void RefreshIfShort();

private:
    void OpenRows();
    template <typename Test>
    int IndexWhere(Test test);

    Dataset* rows_ = nullptr;
    FieldNames key_;
    FieldNames shown_;
    std::vector<Entry> entries_;
    bool loaded_ = true;
    Subscription rowsChanged_;
};

}  // namespace platform
