#include "kovra/common/accounts/date_presets.h"

#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using Span = std::pair<Date, Date>;

constexpr int kSunday = 1;

Span Week(Date sunday) {
    return {sunday, sunday + 6};
}
Span MonthOf(Date day) {
    return {day.StartOfMonth(), day.EndOfMonth()};
}
Span FinancialYearOf(Date day) {
    return {dateBeginOfFinancialYear(day), dateEndOfFinancialYear(day)};
}

struct Preset {
    const char* name;
    const char* caption;
    bool inShort;
    bool separatorAfter;
    Span (*around)(Date today);
};

constexpr Preset kPresets[] = {
    {"pmToday", "Today", true, false,
     [](Date today) {
         return Span{today, today};
     }},
    {"pmThisWeek", "This Week", true, false, [](Date today) { return Week(dateBeginOfWeek(today, kSunday)); }},
    {"pmThisMonth", "This Month", true, false, MonthOf},
    {"pmThisFinancialYear", "This Financial Year", true, true, FinancialYearOf},
    {"pmLastWeek", "Last Week", false, false, [](Date today) { return Week(dateBeginOfWeek(today, kSunday) - 7); }},
    {"pmPreviousWeek", "Previous Week", false, true,
     [](Date today) { return Week(dateBeginOfWeek(today, kSunday) - 14); }},
    {"pmLastMonth", "Last Month", false, false, [](Date today) { return MonthOf(today.StartOfMonth() - 15); }},
    {"pmPreviousMonth", "Previous Month", false, true, [](Date today) { return MonthOf(today.StartOfMonth() - 45); }},
    {"pmLastFinancialYear", "Last Financial Year", false, false,
     [](Date today) { return FinancialYearOf(today - 365); }},
    {"pmPreviousFinancialYear", "Previous Financial Year", false, true,
     [](Date today) { return FinancialYearOf(today - 730); }},
};

}  // namespace

platform::Button* DatePresetButton(platform::DateEdit& from, platform::DateEdit& to, DatePresets offered) {
    platform::Button* button = platform::NewIconButton("bDates", "view-calendar", "Use preset date ranges", {});
    auto* menu = new platform::Menu;
    menu->setParent(button, menu->windowFlags());
    for (const Preset& preset : kPresets) {
        if (offered == DatePresets::Short && !preset.inShort)
            continue;
        menu->Add(preset.name, preset.caption, [&from, &to, &preset] {
            const Span span = preset.around(Today());
            from.SetValue(span.first);
            to.SetValue(span.second);
        });
        if (preset.separatorAfter && offered == DatePresets::Full)
            menu->AddSeparator();
    }
    menu->Add("pmClearDates", offered == DatePresets::Full ? "Clear Dates" : "Clear", [&from, &to] {
        from.Clear();
        to.Clear();
    });
    return &button->SetDropDown(*menu);
}

std::optional<std::pair<Date, Date>> DatePreset(const QString& caption, Date today) {
    for (const Preset& preset : kPresets) {
        if (caption == preset.caption)
            return preset.around(today);
    }
    return std::nullopt;
}

}  // namespace kovra
