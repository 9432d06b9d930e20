#pragma once

// The kinds of filter that a report declares. One that is given a column, or conditions, restricts the rows by itself;
// the report reads the others from the panel. An empty box restricts nothing.

#include "kovra/common/lookups/lists.h"
#include "kovra/common/reports/filter_panel.h"

namespace kovra::Filters {

// eFrom and eTo, both included, with the button of preset ranges.
struct DateRange {
    // Each and Both require the two dates, and differ in how they ask for them.
    enum class Need { Neither, Each, Both };
    enum class Presets { All, WholeMonths, None };

    QString column;
    Need need = Need::Neither;
    Presets presets = Presets::All;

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

// One of a few fixed choices. A choice without a condition of its own, such as "All Customers", is given as `all`: it
// stands first and is chosen at the start.
struct Combo {
    QString name;
    QString label;
    Choices choices;
    QString column;
    std::optional<Choice> all;

    FormLines operator()(FilterPanel& panel) const;
};

// Radio buttons, whose value is the index of the chosen one.
struct OneOf {
    struct Option {
        QString caption;
        Condition condition;
    };

    QString name;
    QString title;
    std::vector<Option> options;
    int columns = 1;

    FormLines operator()(FilterPanel& panel) const;
};

//     Tick("cbHidden", "Show Hidden").Unless("Hide = False")
class Tick {
public:
    Tick(QString name, QString caption) : name_(std::move(name)), caption_(std::move(caption)) {}

    Tick Checked(bool checked = true) const { return With(&Tick::checked_, checked); }
    // The condition while it is ticked, and the one while it is not.
    Tick When(const Condition& condition) const { return With(&Tick::when_, condition); }
    Tick Unless(const Condition& condition) const { return With(&Tick::unless_, condition); }
    // An earlier tick, without which this one is cleared and disabled.
    Tick Needs(const QString& name) const { return With(&Tick::needs_, name); }
    Tick Hinted(const QString& hint) const { return With(&Tick::hint_, hint); }

    FormLines operator()(FilterPanel& panel) const;

private:
    friend struct Kinds;

    template <typename T>
    Tick With(T Tick::*member, const T& value) const {
        Tick changed = *this;
        changed.*member = value;
        return changed;
    }
    CheckBox* MakeBox(FilterPanel& panel) const;

    QString name_;
    QString caption_;
    bool checked_ = false;
    Condition when_;
    Condition unless_;
    QString needs_;
    QString hint_;
};

// Ticks for kinds of row: the rows that meet the When of any ticked one. None ticked restrict nothing, unless there is
// a refusal for that.
struct Kinds {
    std::vector<Tick> ticks;
    QString refusal;
    bool coverAllRows = true;  // so that all ticked restrict nothing either

    FormLines operator()(FilterPanel& panel) const;
};

// Never empty.
struct Number {
    QString name;
    QString label;
    QString format;  // without decimals, only whole numbers are taken
    double value = 0;
    QString column;

    FormLines operator()(FilterPanel& panel) const;
};

// Given a column: the rows whose column holds the text anywhere.
struct Text {
    QString name;
    QString label;
    QString column;
    Letters letters = Letters::AnyCase;

    FormLines operator()(FilterPanel& panel) const;
};

// A date from and a date to, both included, on one line; each restricts by itself.
struct Dates {
    QString from;  // the names of the boxes
    QString to;
    QString fromLabel;
    QString toLabel;
    QString column;

    FormLines operator()(FilterPanel& panel) const;
};

// Two filters of one line each, side by side on one.
Filter Beside(const Filter& left, const Filter& right);
// Filters in a titled frame.
Filter Titled(const QString& title, const std::vector<Filter>& filters);
// The same filter, all of whose controls open as the user last left them.
Filter Remembered(const Filter& filter);

// Those that many reports share.
Filter Manufacturer(const QString& column);
Filter StockGroup(const QString& column, const QString& label = "Stock Group");
Filter Branch(const QString& column);
// eDebtorId with the tick cbExclude: the chosen customer, or while it is ticked everyone else.
Filter CustomerOrOthers(const QString& column);
Filter AccountType(const QString& label = "Account Type", const QString& column = "Debtors.AccountType");
Filter Month(const QString& column);             // its value is the number of the month
Filter Include(const std::vector<Tick>& ticks);  // some kinds of document, at least one

}  // namespace kovra::Filters
