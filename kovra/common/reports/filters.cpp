#include "kovra/common/reports/filters.h"

#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/xprocs.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra::Filters {
namespace {

struct Preset {
    const char* name;
    const char* caption;
    DateSpan (*around)(Date today);
};

constexpr int kSunday = 1;
constexpr Preset kPresets[] = {
    {"pmToday", "Today",
     [](Date day) {
         return DateSpan{day, day};
     }},
    {"pmThisWeek", "This Week",
     [](Date day) {
         return DateSpan{dateBeginOfWeek(day, kSunday), dateBeginOfWeek(day, kSunday) + 6};
     }},
    {"pmThisMonth", "This Month",
     [](Date day) {
         return DateSpan{day.StartOfMonth(), day.EndOfMonth()};
     }},
    {"pmThisFinancialYear", "This Financial Year",
     [](Date day) {
         return DateSpan{dateBeginOfFinancialYear(day), dateEndOfFinancialYear(day)};
     }},
};

Button* PresetButton(DateEdit& from, DateEdit& to) {
    Button* button = NewIconButton("bDates", "view-calendar", "Use preset date ranges", {});
    auto* menu = new Menu;
    menu->setParent(button, menu->windowFlags());
    for (const Preset& preset : kPresets) {
        menu->Add(preset.name, preset.caption, [&] {
            const DateSpan span = preset.around(Today());
            from.SetValue(span.first);
            to.SetValue(span.last);
        });
    }
    return &button->SetDropDown(*menu);
}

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
    auto* kept = panel.Make<TextEdit>(name);
    kept->setParent(&panel.GetWindow());
    kept->hide();
    panel.GetWindow().Remember(*kept);
    start.SetState(kept->State());
    const auto keep = [kept, &end] { kept->SetValue(end.Text()); };
    end.Exit += keep;
    end.UserChanged += keep;
}

CheckBox* MakeTick(FilterPanel& panel, const Tick& tick) {
    auto* box = panel.Make<CheckBox>(tick.name, tick.caption, tick.checked);
    box->setToolTip(tick.hint);
    if (tick.remembered)
        panel.GetWindow().Remember(*box);
    if (!tick.needs.isEmpty()) {
        auto& needed = dynamic_cast<CheckBox&>(panel[tick.needs]);
        needed.Enables(*box);
        needed.Changed += [&needed, box] { box->SetChecked(box->Checked() && needed.Checked()); };
    }
    return box;
}

}  // namespace

FormLines DateRange::operator()(FilterPanel& panel) const {
    auto* from = panel.Make<DateEdit>("eFrom");
    auto* to = panel.Make<DateEdit>("eTo");
    Restrict(panel, column, ">=", *from);
    Restrict(panel, column, "<=", *to);
    return {{"Date From", from}, {"Date To", Across{to, PresetButton(*from, *to), Stretch}}};
}

FormLines MomentRange::operator()(FilterPanel& panel) const {
    const auto makeEnd = [&](const QString& side, const char* beyond, const char* upTo) {
        auto* date = panel.Make<DateEdit>('e' + side);
        auto* time = panel.Make<TimeEdit>('e' + side + "Time");
        time->SetHint("Enter the " + side.toLower() + " time as a 24 hour time");
        Require(panel, *date, "Please enter a date " + side.toLower() + '.');
        Require(panel, *time, "Please enter a time " + side.toLower() + '.');
        panel.AddCondition([*this, date, time, beyond, upTo] {
            return AnyOf({Compared(dateColumn, beyond, date->GetValue()),
                          AllOf({Equals(dateColumn, date->GetValue()), Compared(timeColumn, upTo, time->GetValue())})});
        });
        return Group{side, Form{{"Date", date}, {"Time", time}}};
    };
    const SideBySide ends{makeEnd("From", ">", ">="), makeEnd("To", "<", "<=")};
    CarryOver(panel, "vDate", dynamic_cast<LineEditor&>(panel["eTo"]), panel["eFrom"]);
    CarryOver(panel, "vTime", dynamic_cast<LineEditor&>(panel["eToTime"]), panel["eFromTime"]);
    return {{ends}};
}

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

FormLines AccountType::operator()(FilterPanel& panel) const {
    Choices choices = AccountTypes();
    choices.insert(choices.begin(), {"All Customers", "1"});
    auto* box = panel.Make<ComboBox>("eAcctType", choices);
    box->SetIndex(0);
    if (remembered)
        panel.GetWindow().Remember(*box);
    panel.AddCondition([box] { return box->Index() > 0 ? Equals("Debtors.AccountType", box->GetValue()) : QString(); });
    return {{label, box}};
}

FormLines Month::operator()(FilterPanel& panel) const {
    Choices months;
    for (int month = 1; month <= 12; ++month)
        months.emplace_back(MonthName(month), month);
    return {{label, panel.Make<ComboBox>(name, months)}};
}

FormLines OneOf::operator()(FilterPanel& panel) const {
    QStringList captions;
    for (const Option& option : options)
        captions << option.caption;
    auto* group = panel.Make<RadioGroup>(name, title, Numbered(captions), columns);
    panel.AddCondition([options = options, group] { return options.at(group->Index()).condition; });
    return {{group}};
}

FormLines Tick::operator()(FilterPanel& panel) const {
    CheckBox* box = MakeTick(panel, *this);
    panel.AddCondition([*this, box] { return box->Checked() ? when : unless; });
    return {{box}};
}

FormLines Kinds::operator()(FilterPanel& panel) const {
    FormLines lines;
    for (const Tick& tick : ticks)
        lines.push_back({MakeTick(panel, tick)});
    const auto chosen = [ticks = ticks, &panel] {
        Conditions conditions;
        for (const Tick& tick : ticks) {
            if (panel.Checked(tick.name))
                conditions << tick.when;
        }
        return conditions;
    };
    panel.AddCondition(
        [chosen, all = std::ssize(ticks)] { return chosen().size() == all ? QString() : AnyOf(chosen()); });
    panel.OnCheck += [chosen, refusal = refusal, &first = panel[ticks.front().name]] {
        if (!refusal.isEmpty() && chosen().isEmpty())
            first.Refuse(refusal);
    };
    return lines;
}

FormLines Number::operator()(FilterPanel& panel) const {
    auto* box = panel.Make<NumberEdit>(name, format);
    if (!format.contains('.'))
        box->SetWhole();
    box->SetNeverEmpty().SetValue(value);
    return {{label, box}};
}

FormLines Text::operator()(FilterPanel& panel) const {
    return {{label, panel.Make<TextEdit>(name)}};
}

FormLines Titled::operator()(FilterPanel& panel) const {
    return {{Group{title, panel.Place(filters)}}};
}

}  // namespace kovra::Filters
