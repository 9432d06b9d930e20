#include "kovra/reports/sales/sales_filters.h"

#include "kovra/common/lookups/list_lookup.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

void Fill(CheckList& list, Company& company, const char* kind, bool ticked) {
    list.Clear();
    for (const Records& code : company.Range(Codes.iTypeDesc, {QString(kind)})) {
        list.Add(code.Get(Codes.Description), code.Get(Codes.CodeId), ticked);
    }
}

}  // namespace

FormLines CodeTicks::operator()(FilterPanel& panel) const {
    auto* list = new CheckList(name);
    list->setMinimumHeight(5 * list->fontMetrics().height());
    Company& company = panel.GetOffice().Books();
    Fill(*list, company, kind, ticked);
    panel.GetWindow().AfterShow +=
        [list, &company, kind = kind, ticked = ticked] { Fill(*list, company, kind, ticked); };

    Stack content{list};
    if (!allHint.isEmpty()) {
        content.Add(Buttons{NewIconButton("bAll", "edit-select-all", allHint, [list] { list->CheckAll(true); }),
                            NewIconButton("bNone", "edit-select-none", noneHint, [list] { list->CheckAll(false); }),
                            Stretch});
    }
    return {{Group{title, content}}};
}

CheckList& CodeList(const FilterPanel& panel, const QString& name) {
    return dynamic_cast<CheckList&>(*panel.GetWindow().findChild<QListWidget*>(name));
}

std::vector<TickedCode> TickedCodes(const FilterPanel& panel, const QString& name) {
    const CheckList& list = CodeList(panel, name);
    std::vector<TickedCode> ticked;
    for (int row = 0; row < list.count(); ++row) {
        if (list.Checked(row))
            ticked.push_back({list.ValueAt(row).AsInteger(), list.item(row)->text()});
    }
    return ticked;
}

Filter PlainDates(bool required) {
    return [required](FilterPanel& panel) {
        auto* from = panel.Make<DateEdit>("eFrom");
        auto* to = panel.Make<DateEdit>("eTo");
        if (required) {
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
        FormLines lines = Filters::Month({})(panel);
        panel["eMonth"].SetValue(month.Month());
        for (auto& line : Filters::Number{"eYear", "Year", "0;-0", static_cast<double>(month.Year())}(panel))
            lines.push_back(line);
        return lines;
    };
}

Filter Product(const QString& name, const QString& label) {
    return [=](FilterPanel& panel) {
        Office& office = panel.GetOffice();
        auto* box = panel.Make<ListLookup>(name, office, Lists::StockItems);
        box->SetSearch([&office]() -> std::optional<Value> {
            if (const std::optional<FoundStock> found = office.Ask(Windows::StockSearch, {.manCodeId = 0}))
                return Value(found->stockId);
            return std::nullopt;
        });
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
        exclude(first, second);
        exclude(second, first);
        return FormLines{};
    };
}

}  // namespace kovra
