/*
 * Supplies the kinds of filter that a report or enquiry window is put together from. Calling a
 * filter makes its named editors on the panel, registers what they contribute, and returns the
 * form lines that hold them. Conditions are registered as functions and written when the panel is
 * asked, while checks run on OnCheck and refuse a missing choice. Filters that look up another's
 * control by name must come after the one that makes it. The last functions combine filters or
 * preset them for common columns.
 */
#include "kovra/common/reports/filters.h"

#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra::Filters {
namespace {

struct Preset {
    const char* name;
    const char* caption;
    bool wholeMonths;
    DateSpan (*around)(Date today);
};

DateSpan DayOf(Date day) {
    return {day, day};
}

// Both ends are included, hence 6 and not 7: a Wednesday gives the Sunday before it to the
// Saturday after it.
DateSpan WeekOf(Date day) {
    constexpr int kSunday = 1;
    const Date first = dateBeginOfWeek(day, kSunday);
    return {first, first + 6};
}

DateSpan MonthOf(Date day) {
    return {day.StartOfMonth(), day.EndOfMonth()};
}

DateSpan FinancialYearOf(Date day) {
    return {dateBeginOfFinancialYear(day), dateEndOfFinancialYear(day)};
}

// `wholeMonths` marks the spans that start and end with a month; the others are left out where
// only whole months are offered.
constexpr Preset kPresets[] = {
    {"pmToday", "Today", false, DayOf},
    {"pmThisWeek", "This Week", false, WeekOf},
    {"pmThisMonth", "This Month", true, MonthOf},
    {"pmThisFinancialYear", "This Financial Year", true, FinancialYearOf},
};

Button* PresetButton(DateEdit& from, DateEdit& to, DateRange::Presets offered) {
    Button* button = NewIconButton("bDates", "view-calendar", "Use preset date ranges", {});
    auto* menu = new Menu;
    // setParent with a parent alone would reset the window flags and make the menu a plain child
    // widget. Passing its flags keeps it a popup, while the button owns it.
    menu->setParent(button, menu->windowFlags());
    for (const Preset& preset : kPresets) {
        if (offered == DateRange::Presets::WholeMonths && !preset.wholeMonths)
            continue;
        // The references captured are to the two editors and to an entry of the static table, not
        // to locals of this call. Today() is asked at the click, so a window left open overnight
        // uses the new day.
        menu->Add(preset.name, preset.caption, [&] {
            const DateSpan span = preset.around(Today());
            from.SetValue(span.first);
            to.SetValue(span.last);
        });
    }
    return &button->SetDropDown(*menu);
}

// An empty column means that the filter restricts nothing itself and is there for others to read.
// The editor is held by reference and `relation` as a bare pointer, so pass a string literal.
void Restrict(FilterPanel& panel, const QString& column, const char* relation, const Editor& editor) {
    if (column.isEmpty())
        return;
    panel.AddCondition([column, relation, &editor] {
        return editor.IsEmpty() ? QString() : Compared(column, relation, editor.GetValue());
    });
}

void Require(FilterPanel& panel, Editor& editor, const QString& message) {
    panel.OnCheck += [&editor, message] {
        if (editor.IsEmpty())
            editor.Refuse(message);
    };
}

// What stands in `end` when it is left is kept under `name`, and is in `start` when the window next opens.
void CarryOver(FilterPanel& panel, const QString& name, LineEditor& end, Editor& start) {
    // This editor goes into no form line, so it is given its parent here to be owned by the
    // window. Remember comes before State(), so that `start` receives what was kept from the last
    // time.
    auto* kept = panel.Make<TextEdit>(name);
    kept->setParent(&panel.GetWindow());
    kept->hide();
    panel.GetWindow().Remember(*kept);
    start.SetState(kept->State());
    const auto keep = [kept, &end] { kept->SetValue(end.Text()); };
    end.Exit += keep;
    end.UserChanged += keep;
}

}  // namespace

// Both ends are inclusive, and an empty one leaves that side open. Need::Each refuses at the box
// that is empty, Need::Both with one message at the first box; any other need lets either stay
// empty.
FormLines DateRange::operator()(FilterPanel& panel) const {
    auto* from = panel.Make<DateEdit>("eFrom");
    auto* to = panel.Make<DateEdit>("eTo");
    Restrict(panel, column, ">=", *from);
    Restrict(panel, column, "<=", *to);
    if (need == Need::Each) {
        Require(panel, *from, "Please enter a date from.");
        Require(panel, *to, "Please enter a date to.");
    } else if (need == Need::Both) {
        panel.OnCheck += [from, to] {
            if (from->IsEmpty() || to->IsEmpty())
                from->Refuse("Please enter from and to dates.");
        };
    }
    if (presets == Presets::None)
        return {{"Date From", from}, {"Date To", to}};
    return {{"Date From", from}, {"Date To", Across{to, PresetButton(*from, *to, presets), Stretch}}};
}

FormLines MomentRange::operator()(FilterPanel& panel) const {
    // Date and time are separate columns, so each end compares in two steps. From the 3rd at 14:00
    // means a date after the 3rd, or the 3rd itself with a time of 14:00 or later. The condition
    // does not test for empty boxes; the two Require calls see to that before the rows are read.
    const auto makeEnd = [&](const QString& side, const char* beyond, const char* upTo) {
        auto* date = panel.Make<DateEdit>('e' + side);
        auto* time = panel.Make<TimeEdit>('e' + side + "Time");
        time->SetHint("Enter the " + side.toLower() + " time as a 24 hour time");
        Require(panel, *date, "Please enter a date " + side.toLower() + '.');
        Require(panel, *time, "Please enter a time " + side.toLower() + '.');
        // Copies the filter, since the condition is written long after this call, when the filter
        // object may be gone.
        panel.AddCondition([*this, date, time, beyond, upTo] {
            return AnyOf({Compared(dateColumn, beyond, date->GetValue()),
                          AllOf({Equals(dateColumn, date->GetValue()), Compared(timeColumn, upTo, time->GetValue())})});
        });
        return Group{side, Form{{"Date", date}, {"Time", time}}};
    };
    // A braced list is evaluated from left to right, so the From editors are made before the To
    // ones. CarryOver finds all four by name and has to follow.
    const SideBySide ends{makeEnd("From", ">", ">="), makeEnd("To", "<", "<=")};
    // The end of one run becomes the start of the next: leave the To boxes at the 5th, 09:00, and
    // the window next opens with that as its From.
    CarryOver(panel, "vDate", dynamic_cast<LineEditor&>(panel["eTo"]), panel["eFrom"]);
    CarryOver(panel, "vTime", dynamic_cast<LineEditor&>(panel["eToTime"]), panel["eFromTime"]);
    return {{ends}};
}

// Adds no condition. The check fills in today where the box gives no date, so those who read the
// box afterwards find one.
FormLines Day::operator()(FilterPanel& panel) const {
    auto* box = panel.Make<DateEdit>(name);
    panel.OnCheck += [box] { box->SetValue(box->GetDate().value_or(Today())); };
    return {{label, box}};
}

FormLines Lookup::operator()(FilterPanel& panel) const {
    auto* box = panel.Make<ListLookup>(name, panel.GetOffice(), list);
    Restrict(panel, column, "=", *box);
    return {{label, box}};
}

// With `all`, that choice is put at index 0 and `first` is 1, so choosing it writes no condition.
// Without it `first` is 0, and only an index of -1, nothing chosen, restricts nothing.
FormLines Combo::operator()(FilterPanel& panel) const {
    Choices offered = choices;
    if (all)
        offered.insert(offered.begin(), *all);
    auto* box = panel.Make<ComboBox>(name, offered);
    if (all)
        box->SetIndex(0);
    panel.AddCondition([column = column, box, first = all ? 1 : 0] {
        return column.isEmpty() || box->Index() < first ? QString() : Equals(column, box->GetValue());
    });
    return {{label, box}};
}

FormLines OneOf::operator()(FilterPanel& panel) const {
    QStringList captions;
    for (const Option& option : options)
        captions << option.caption;
    auto* group = panel.Make<RadioGroup>(name, title, Numbered(captions), columns);
    // The captions were listed in the order of `options`, so the index of the chosen button picks
    // its condition. An index outside the options must not occur.
    panel.AddCondition([options = options, group] { return options.at(group->Index()).condition; });
    return {{group}};
}

// The box named by `needs_` must have been made already and be a check box, or the cast throws.
// Unticking it also unticks this one, so a disabled box does not go on counting as chosen; ticking
// it again does not bring the tick back.
CheckBox* Tick::MakeBox(FilterPanel& panel) const {
    auto* box = panel.Make<CheckBox>(name_, caption_, checked_);
    box->setToolTip(hint_);
    if (!needs_.isEmpty()) {
        auto& needed = dynamic_cast<CheckBox&>(panel[needs_]);
        needed.Enables(*box);
        needed.Changed += [&needed, box] { box->SetChecked(box->Checked() && needed.Checked()); };
    }
    return box;
}

FormLines Tick::operator()(FilterPanel& panel) const {
    CheckBox* box = MakeBox(panel);
    panel.AddCondition([*this, box] { return box->Checked() ? when_ : unless_; });
    return {{box}};
}

// Uses MakeBox rather than the ticks' own call, which would register a condition for each tick
// separately. Here they are alternatives and make one condition joined by OR.
FormLines Kinds::operator()(FilterPanel& panel) const {
    FormLines lines;
    for (const Tick& tick : ticks)
        lines.push_back({tick.MakeBox(panel)});
    const auto chosen = [ticks = ticks, &panel] {
        Conditions conditions;
        for (const Tick& tick : ticks) {
            if (panel.Checked(tick.name_))
                conditions << tick.when_;
        }
        return conditions;
    };
    // With three ticks that cover all rows, ticking all three writes no condition, while ticking
    // two writes those two joined by OR.
    panel.AddCondition(
        [*this, chosen] { return coverAllRows && chosen().size() == std::ssize(ticks) ? QString() : AnyOf(chosen()); });
    // `ticks` must not be empty, and the boxes must exist by now, since the first is looked up
    // here. An empty `refusal` lets the report run with nothing ticked.
    panel.OnCheck += [chosen, refusal = refusal, &first = panel[ticks.front().name_]] {
        if (!refusal.isEmpty() && chosen().isEmpty())
            first.Refuse(refusal);
    };
    return lines;
}

// A format without a decimal point makes the box take whole numbers. As the box is set never to be
// empty, a given column is restricted even at 0.
FormLines Number::operator()(FilterPanel& panel) const {
    auto* box = panel.Make<NumberEdit>(name, format);
    if (!format.contains('.'))
        box->SetWhole();
    box->SetNeverEmpty().SetValue(value);
    Restrict(panel, column, "=", *box);
    return {{label, box}};
}

// An empty box restricts nothing, and without a column no condition is registered, so the text is
// just there to be read by name.
FormLines Text::operator()(FilterPanel& panel) const {
    auto* box = panel.Make<TextEdit>(name);
    if (!column.isEmpty()) {
        panel.AddCondition(
            [*this, box] { return box->Text().isEmpty() ? Condition() : Containing(column, box->Text(), letters); });
    }
    return {{label, box}};
}

// Puts both dates on one line. Neither is required, and an empty one leaves its side open.
FormLines Dates::operator()(FilterPanel& panel) const {
    auto* fromBox = panel.Make<DateEdit>(from);
    auto* toBox = panel.Make<DateEdit>(to);
    Restrict(panel, column, ">=", *fromBox);
    Restrict(panel, column, "<=", *toBox);
    return {{fromLabel, fromBox, toLabel, toBox}};
}

// Joins the first line of `right` to the end of the first line of `left`; further lines come from
// `left` alone. Both must give at least one line. `left` is called first, so `right` may refer to
// its controls.
Filter Beside(const Filter& left, const Filter& right) {
    return [left, right](FilterPanel& panel) {
        FormLines lines = left(panel);
        const FormLines more = right(panel);
        lines.front().insert(lines.front().end(), more.front().begin(), more.front().end());
        return lines;
    };
}

// The group is a single line of the outer form, but its filters are placed on the same panel, so
// their names, checks and conditions work as if they stood outside it.
Filter Titled(const QString& title, const std::vector<Filter>& filters) {
    return [title, filters](FilterPanel& panel) { return FormLines{{Group{title, panel.Place(filters)}}}; };
}

Filter Remembered(const Filter& filter) {
    return [filter](FilterPanel& panel) {
        // The count marks where this filter's editors begin: with 3 made before and 2 by the
        // filter, those at 3 and 4 are remembered. Editors() is asked again afterwards because the
        // list may have moved as it grew.
        const size_t earlier = panel.Editors().size();
        const FormLines lines = filter(panel);
        for (Editor* editor : panel.Editors().subspan(earlier))
            panel.GetWindow().Remember(*editor);
        return lines;
    };
}

Filter Manufacturer(const QString& column) {
    return Lookup{"eManCode", "Manufacturer", Lists::Manufacturers, column};
}

Filter StockGroup(const QString& column, const QString& label) {
    return Lookup{"eStockCode", label, Lists::StockGroups, column};
}

Filter Branch(const QString& column) {
    return Lookup{"eBranch", "Branch", Lists::Branches, column};
}

// The lookup gets no column, so that it does not add an "=" condition of its own beside the one
// written here. With no customer chosen the Exclude tick has no effect; with one, it turns "="
// into "<>".
Filter CustomerOrOthers(const QString& column) {
    return [column](FilterPanel& panel) {
        FormLines lines = Lookup{"eDebtorId", "Customer", Lists::Customers, {}}(panel);
        FormLines exclude = Tick("cbExclude", "Exclude")(panel);
        const Editor& customer = panel["eDebtorId"];
        const Editor& excluded = panel["cbExclude"];
        panel.AddCondition([column, &customer, &excluded] {
            if (customer.IsEmpty())
                return Condition();
            return Compared(column, excluded.GetValue().AsBoolean() ? "<>" : "=", customer.GetValue());
        });
        lines.insert(lines.end(), exclude.begin(), exclude.end());
        return lines;
    };
}

// "All Customers" is passed as the choice for all, so it stands first and writes no condition; its
// value never reaches the comparison.
Filter AccountType(const QString& label, const QString& column) {
    return Combo{"eAcctType", label, AccountTypes(), column, Choice("All Customers", "1")};
}

// The name is shown and the number compared, so the column must hold months as 1 to 12. There is
// no choice for all months.
Filter Month(const QString& column) {
    Choices months;
    for (int month = 1; month <= 12; ++month)
        months.emplace_back(MonthName(month), month);
    return Combo{"eMonth", "Month", months, column};
}

// The ticks are taken not to cover every row, so even with all of them ticked the condition is
// written and rows of other kinds stay out.
Filter Include(const std::vector<Tick>& ticks) {
    return Titled("Include",
                  {Kinds{.ticks = ticks, .refusal = "Please choose what to include.", .coverAllRows = false}});
}

}  // namespace kovra::Filters
