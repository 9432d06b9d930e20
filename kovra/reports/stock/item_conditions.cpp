/*
 * Turns lines of field, comparison and value into one test that can be run on a stock row. Two
 * constant tables drive it: their captions fill the combo boxes, and the index chosen in a box
 * picks the column or the comparing function from the same table. Compile reads the boxes once and
 * returns closures that hold the typed values, so a test keeps its meaning while the boxes are
 * edited later. A line that is refused ends Compile with an exception, so no partial test comes
 * out.
 */
#include "kovra/reports/stock/item_conditions.h"

#include "kovra/common/lookups/lists.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/schema/tables.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

constexpr int kLines = 6;

struct Subject {
    const char* caption;
    const AnyColumn& column;
    const ListDef* suggestions = nullptr;
};

constexpr Subject kSubjects[] = {
    {"Manufacturer", Derived::Manufacturer, &Lists::Manufacturers},
    {"Description", Stock.Description},
    {"Item Code", Stock.StockId},
    {"Stock Group", Derived::StockGroup, &Lists::StockGroups},
    {"Supplier Part No", Stock.SuppPartNo},
    {"Item Type", Derived::ItemType, &Lists::ItemTypes},
};

struct Comparison {
    const char* caption;
    bool (*holds)(const Value& stored, const Value& wanted);
};

int Order(const Value& stored, const Value& wanted) {
    return Compare(stored, wanted, Qt::CaseInsensitive);
}

bool Contains(const Value& stored, const Value& wanted) {
    return stored.AsString().contains(wanted.AsString(), Qt::CaseInsensitive);
}

// Equality and the two ranges go through Order, while contains and begins with work on text even
// for a number: item code 1250 contains 25 and begins with 12.
constexpr Comparison kComparisons[] = {
    {"equals", [](const Value& a, const Value& b) { return Order(a, b) == 0; }},
    {"does not equal", [](const Value& a, const Value& b) { return Order(a, b) != 0; }},
    {"contains", Contains},
    {"does not contain", [](const Value& a, const Value& b) { return !Contains(a, b); }},
    {"begins with",
     [](const Value& a, const Value& b) { return a.AsString().startsWith(b.AsString(), Qt::CaseInsensitive); }},
    {"is at least", [](const Value& a, const Value& b) { return Order(a, b) >= 0; }},
    {"is at most", [](const Value& a, const Value& b) { return Order(a, b) <= 0; }},
};

Choices CaptionsOf(const auto& table) {
    QStringList captions;
    for (const auto& entry : table)
        captions << entry.caption;
    return Numbered(captions);
}

Choices SuggestionsFor(Office& office, int subject) {
    Choices choices;
    // The index is negative while no field is chosen. The value box then gets no suggestions, just
    // as for a subject without a list.
    if (subject >= 0 && kSubjects[subject].suggestions) {
        for (const LookupList::Entry& entry : office.List(*kSubjects[subject].suggestions)->Entries())
            choices.emplace_back(entry.texts.front());
    }
    return choices;
}

}  // namespace

ItemConditions::ItemConditions(Office& office) {
    setObjectName("cxStockFilter");
    Stack content{rgMatch};
    for (int number = 1; number <= kLines; ++number) {
        const Line line{new ComboBox(QString("eField%1").arg(number), CaptionsOf(kSubjects)),
                        new ComboBox(QString("eComparison%1").arg(number), CaptionsOf(kComparisons)),
                        new ComboBox(QString("eValue%1").arg(number))};
        line.field->setPlaceholderText("Field");
        line.value->SetFreeText().setPlaceholderText("Value");
        line.value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The line is captured by value because the loop variable is gone by the time the user
        // changes the field; the pointers in it still lead to the same boxes.
        line.field->Changed += [&office, line] { line.value->SetChoices(SuggestionsFor(office, line.field->Index())); };
        content.Add(Across{line.field, line.comparison, line.value});
        lines_.push_back(line);
    }
    content.Add(Stretch);
    content.AttachTo(this);
    Clear();
}

void ItemConditions::Clear() {
    rgMatch.SetIndex(0);
    for (const Line& line : lines_) {
        line.field->Clear();
        line.comparison->SetIndex(0);
        line.value->Clear();
    }
}

ItemConditions::Test ItemConditions::Compile(const Line& line) {
    // Refuse throws, so the table below is indexed only when a comparison has been chosen.
    if (line.comparison->IsEmpty())
        line.comparison->Refuse("Please choose a comparison.");
    const AnyColumn& column = kSubjects[line.field->Index()].column;
    const auto holds = kComparisons[line.comparison->Index()].holds;
    const QString typed = line.value->AsString();
    // A text column is compared with the entry as typed, so a part number 0120 keeps its leading
    // zero. Other columns need a whole number.
    if (IsText(column.Type()))
        return [&column, holds, typed](const Dataset& item) { return holds(item.FieldOf(column).AsString(), typed); };

    const std::optional<int> number = ParseInt(typed);
    if (!number)
        line.value->Refuse("Please enter a whole number.");
    return [&column, holds, number](const Dataset& item) { return holds(item.FieldOf(column).AsValue(), number); };
}

ItemConditions::Test ItemConditions::Compile() const {
    std::vector<Test> tests;
    for (const Line& line : lines_) {
        if (!line.field->IsEmpty())
            tests.push_back(Compile(line));
    }
    // With no conditions any_of would reject every row, so an empty list falls back to all_of,
    // which lets every row pass.
    return [tests, any = rgMatch.Index() == 1 && !tests.empty()](const Dataset& item) {
        const auto passes = [&item](const Test& test) { return test(item); };
        return any ? std::ranges::any_of(tests, passes) : std::ranges::all_of(tests, passes);
    };
}

}  // namespace kovra
