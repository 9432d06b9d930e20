#pragma once

// The kinds of filter that a report declares. One that is given a column, or conditions, restricts the rows by itself;
// the report reads the others from the panel. An empty box restricts nothing.

#include "kovra/common/lookups/lists.h"
#include "kovra/common/reports/filter_panel.h"

namespace kovra::Filters {

// eFrom and eTo, both included, with the button of preset ranges.
struct DateRange {
    QString column;

    FormLines operator()(FilterPanel& panel) const;
};

// eFrom, eFromTime, eTo and eToTime, all required and both ends included. The window opens with the end that was last
// entered as its start.
struct MomentRange {
    QString dateColumn;
    QString timeColumn;

    FormLines operator()(FilterPanel& panel) const;
};

// A date that becomes today when it is left empty.
struct Day {
    QString name;
    QString label;

    FormLines operator()(FilterPanel& panel) const;
};

// One row of a list, with the list's search button if it has one.
struct Lookup {
    QString name;
    QString label;
    const ListDef& list;
    QString column;

    FormLines operator()(FilterPanel& panel) const;
};

// eAcctType.
struct AccountType {
    QString label = "Account Type";
    bool remembered = false;

    FormLines operator()(FilterPanel& panel) const;
};

// Its value is the number of the month.
struct Month {
    QString name;
    QString label;

    FormLines operator()(FilterPanel& panel) const;
};

// Radio buttons, whose value is the index of the chosen one.
struct OneOf {
    struct Option {
        QString caption;
        QString condition;
    };

    QString name;
    QString title;
    std::vector<Option> options;
    int columns = 1;

    FormLines operator()(FilterPanel& panel) const;
};

struct Tick {
    QString name;
    QString caption;
    bool checked = false;
    bool remembered = false;
    QString when;    // the condition while it is ticked
    QString unless;  // and while it is not
    QString needs;   // an earlier tick, without which this one is cleared and disabled
    QString hint;

    FormLines operator()(FilterPanel& panel) const;
};

// Ticks for kinds of row: the rows that meet the `when` of any ticked one. All ticked restrict nothing, and neither do
// none, unless there is a refusal for that.
struct Kinds {
    std::vector<Tick> ticks;
    QString refusal;

    FormLines operator()(FilterPanel& panel) const;
};

// Never empty.
struct Number {
    QString name;
    QString label;
    QString format;  // without decimals, only whole numbers are taken
    double value = 0;

    FormLines operator()(FilterPanel& panel) const;
};

struct Text {
    QString name;
    QString label;

    FormLines operator()(FilterPanel& panel) const;
};

// Filters in a titled frame.
struct Titled {
    QString title;
    std::vector<Filter> filters;

    FormLines operator()(FilterPanel& panel) const;
};

// The lookups that many reports share.
inline Lookup Manufacturer(const QString& column) {
    return {"eManCode", "Manufacturer", Lists::Manufacturers, column};
}
inline Lookup StockGroup(const QString& column, const QString& label = "Stock Group") {
    return {"eStockCode", label, Lists::StockGroups, column};
}
inline Lookup Branch(const QString& column) {
    return {"eBranch", "Branch", Lists::Branches, column};
}

}  // namespace kovra::Filters
