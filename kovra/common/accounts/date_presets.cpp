/*
 * Turns a named stretch of time into a first and a last day, and offers such stretches on a button
 * that fills two date boxes. One table holds each preset's caption, the menus that show it and the
 * function that works out its days. The button builds its menu from that table, and the lookup by
 * caption reads the same rows, so a change to a row reaches both. The days are reckoned from a
 * date passed in, which for the menu is the day of the click.
 */
#include "kovra/common/accounts/date_presets.h"

#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using Span = std::pair<Date, Date>;

constexpr int kSunday = 1;

// Both ends count as part of the span. The argument must already be a Sunday: 12 May gives 12 to
// 18 May.
Span Week(Date sunday) {
    return {sunday, sunday + 6};
}
Span MonthOf(Date day) {
    return {day.StartOfMonth(), day.EndOfMonth()};
}
Span FinancialYearOf(Date day) {
    return {dateBeginOfFinancialYear(day), dateEndOfFinancialYear(day)};
}

// Which menus offer a preset.
constexpr unsigned kShort = 1U << static_cast<unsigned>(DatePresets::Short);
constexpr unsigned kFull = 1U << static_cast<unsigned>(DatePresets::Full);
constexpr unsigned kClosed = 1U << static_cast<unsigned>(DatePresets::Closed);

struct Preset {
    const char* name;
    const char* caption;
    // One bit for each kind of menu. Short, Full and Closed are 0, 1 and 2, so their bits are 1, 2
    // and 4, and kFull | kClosed is 6.
    unsigned offeredIn;
    bool separatorAfter;  // in the full menu
    Span (*around)(Date today);
};

// Integer division finds the first month of the current quarter, and three months are then taken
// off. For May, (5 - 1) / 3 * 3 + 1 is 4, so 1 April becomes 1 January and the span ends on 31
// March. In January the step back reaches 1 October of the year before.
Span QuarterBefore(Date today) {
    const Date first = Date(today.Year(), (today.Month() - 1) / 3 * 3 + 1, 1).AddMonths(-3);
    return {first, first.AddMonths(2).EndOfMonth()};
}

// Menu items appear in this order. The month presets step back from the first of the month into
// the middle of the month they want, so that its length does not matter: from 1 May, 15 days back
// is 16 April and 45 days back is 17 March.
constexpr Preset kPresets[] = {
    {"pmToday", "Today", kShort | kFull, false,
     [](Date today) {
         return Span{today, today};
     }},
    {"pmThisWeek", "This Week", kShort | kFull, false,
     [](Date today) { return Week(dateBeginOfWeek(today, kSunday)); }},
    {"pmThisMonth", "This Month", kShort | kFull, false, MonthOf},
    {"pmThisFinancialYear", "This Financial Year", kShort | kFull, true, FinancialYearOf},
    {"pmLastWeek", "Last Week", kFull, false, [](Date today) { return Week(dateBeginOfWeek(today, kSunday) - 7); }},
    {"pmPreviousWeek", "Previous Week", kFull, true,
     [](Date today) { return Week(dateBeginOfWeek(today, kSunday) - 14); }},
    {"pmLastMonth", "Last Month", kFull | kClosed, false,
     [](Date today) { return MonthOf(today.StartOfMonth() - 15); }},
    {"pmPreviousMonth", "Previous Month", kFull, true, [](Date today) { return MonthOf(today.StartOfMonth() - 45); }},
    {"pmLastQuarter", "Last Quarter", kClosed, false, QuarterBefore},
    {"pmLastFinancialYear", "Last Financial Year", kFull | kClosed, false,
     [](Date today) { return FinancialYearOf(today - 365); }},
    {"pmPreviousFinancialYear", "Previous Financial Year", kFull, true,
     [](Date today) { return FinancialYearOf(today - 730); }},
};

}  // namespace

platform::Button* DatePresetButton(platform::DateEdit& from, platform::DateEdit& to, DatePresets offered) {
    platform::Button* button = platform::NewIconButton("bDates", "view-calendar", "Use preset date ranges", {});
    auto* menu = new platform::Menu;
    // The button becomes the menu's parent and so deletes it. Passing the flags again keeps the
    // menu a popup, since setParent would otherwise reset them.
    menu->setParent(button, menu->windowFlags());
    for (const Preset& preset : kPresets) {
        if ((preset.offeredIn & (1U << static_cast<unsigned>(offered))) == 0)
            continue;
        // The boxes are held by reference and must last as long as the menu can be used. The
        // preset may be held so because the table is static.
        menu->Add(preset.name, preset.caption, [&from, &to, &preset] {
            const Span span = preset.around(Today());
            from.SetValue(span.first);
            to.SetValue(span.second);
        });
        if (preset.separatorAfter && offered == DatePresets::Full)
            menu->AddSeparator();
    }
    if (offered == DatePresets::Closed)
        return &button->SetDropDown(*menu);
    menu->Add("pmClearDates", offered == DatePresets::Full ? "Clear Dates" : "Clear", [&from, &to] {
        from.Clear();
        to.Clear();
    });
    return &button->SetDropDown(*menu);
}

// Looks through the whole table, whichever menu offers the preset. An unknown caption gives
// nothing, just as "Clear" does.
std::optional<std::pair<Date, Date>> DatePreset(const QString& caption, Date today) {
    for (const Preset& preset : kPresets) {
        if (caption == preset.caption)
            return preset.around(today);
    }
    return std::nullopt;
}

}  // namespace kovra
