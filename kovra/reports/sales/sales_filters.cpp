/*
 * Builds the filters that several sales reports share. Each function only returns a callable; the
 * boxes, checks and conditions come into being when that is run on a panel, and the form lines it
 * returns place the boxes on the form. Boxes are found again by name, so a filter that refers to
 * another's box has to run after it.
 */
#include "kovra/reports/sales/sales_filters.h"

#include "kovra/common/lookups/list_lookup.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/schema/tables.h"

namespace kovra {

Filter PlainDates(bool required) {
    return [required](FilterPanel& panel) {
        auto* from = panel.Make<DateEdit>("eFrom");
        auto* to = panel.Make<DateEdit>("eTo");
        if (required) {
            // The pointers are captured by value, as the check runs long after this function has
            // returned.
            panel.OnCheck += [from, to] {
                if (from->IsEmpty())
                    from->Refuse("Please enter a date from.");
                if (to->IsEmpty())
                    to->Refuse("Please enter a date to.");
            };
        }
        return FormLines{{"Date From", from}, {"Date To", to}};
    };
}

Filter LedgerMonthBoxes() {
    return [](FilterPanel& panel) {
        const Date month = LedgerMonth(panel.GetOffice().Books(), kCustomers);
        // Makes eMonth, which the next line fills.
        FormLines lines = Filters::Month({})(panel);
        panel["eMonth"].SetValue(month.Month());
        for (auto& line : Filters::Number{"eYear", "Year", "0;-0", static_cast<double>(month.Year())}(panel))
            lines.push_back(line);
        return lines;
    };
}

Filter Product(const QString& column, const QString& name, const QString& label) {
    return [=](FilterPanel& panel) {
        Office& office = panel.GetOffice();
        auto* box = panel.Make<ListLookup>(name, office, Lists::StockItems);
        box->SetSearch([&office]() -> std::optional<Value> {
            if (const std::optional<FoundStock> found = office.Ask(Windows::StockSearch, {.manCodeId = 0}))
                return Value(found->stockId);
            return std::nullopt;
        });
        // The condition reads the box when it is asked for, not now, and an empty box gives an
        // empty condition.
        if (!column.isEmpty())
            panel.AddCondition(
                [column, box] { return box->IsEmpty() ? Condition() : Equals(column, box->GetValue()); });
        return FormLines{{label, box}};
    };
}

Filter EachExcludes(const QString& one, const QString& other) {
    return [=](FilterPanel& panel) {
        Editor& first = panel[one];
        Editor& second = panel[other];
        const auto exclude = [](Editor& left, Editor& excluded) {
            left.Exit += [&left, &excluded] {
                if (!left.IsEmpty())
                    excluded.Clear();
                excluded.Widget().setEnabled(left.IsEmpty());
            };
        };
        // Tied both ways, so either box can shut out the other.
        exclude(first, second);
        exclude(second, first);
        return FormLines{};
    };
}

}  // namespace kovra
