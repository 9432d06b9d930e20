#include "kovra/common/reports/filter_panel.h"

namespace kovra {

QString FilterPanel::Text(const QString& name) const {
    return dynamic_cast<const LineEditor&>((*this)[name]).Text();
}

Conditions FilterPanel::Where() const {
    Conditions conditions;
    for (const auto& write : conditions_)
        conditions << write();
    return conditions;
}

Form FilterPanel::Place(const std::vector<Filter>& filters) {
    Form form;
    for (const Filter& filter : filters) {
        for (const std::vector<LayoutItem>& line : filter(*this))
            form.Add(line);
    }
    return form;
}

}  // namespace kovra
