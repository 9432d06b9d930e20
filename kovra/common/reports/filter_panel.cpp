/*
 * Makes the filters' controls in a form and answers for what they hold, by control name or as
 * conditions. Where() runs the stored writers anew, so it follows the controls' present state.
 */
#include "kovra/common/reports/filter_panel.h"

#include <algorithm>
#include <cassert>

namespace kovra {

// The name must be that of an editor already made on this panel. With assertions compiled out, an
// unknown name would dereference the end iterator.
Editor& FilterPanel::operator[](const QString& name) const {
    const auto found = std::ranges::find(editors_, name, [](Editor* editor) { return editor->Widget().objectName(); });
    assert(found != editors_.end());
    return **found;
}

QString FilterPanel::Text(const QString& name) const {
    return dynamic_cast<const LineEditor&>((*this)[name]).Text();
}

Value FilterPanel::Shown(const QString& name) const {
    const Editor* editor = &(*this)[name];
    const bool showsText = dynamic_cast<const LineEditor*>(editor) && !dynamic_cast<const NumberEdit*>(editor);
    return showsText ? Value(Text(name)) : editor->GetValue();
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
