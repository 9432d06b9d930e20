#pragma once

#include <functional>
#include <span>
#include <vector>

#include "kovra/common/office.h"
#include "kovra/procs/conditions.h"
#include "platform/forms/forms.h"

namespace kovra {

class FilterPanel;

// Makes its controls on a panel, and gives the lines of the form that hold them. The kinds are in filters.h.
using FormLines = std::vector<std::vector<LayoutItem>>;
using Filter = std::function<FormLines(FilterPanel&)>;

// The filters of one open report window: what the user has chosen, and the conditions that come of it.
class FilterPanel {
public:
    FilterPanel(Office& office, Window& window) : office_(office), window_(window) {}

    // Before any rows are read. A handler refuses by throwing.
    Event<> OnCheck;
    // A filter is (false) or is no longer (true) in the middle of something that must end before the report can run.
    Event<bool> OnReady;

    // What was chosen, by the name of the control.
    Editor& operator[](const QString& name) const;
    bool Checked(const QString& name) const { return (*this)[name].GetValue().AsBoolean(); }
    QString Text(const QString& name) const;  // as its box shows it
    // For a design: the value of a tick or a number, and the text of any other box.
    Value Shown(const QString& name) const;
    Conditions Where() const;

    // For the filters.
    Office& GetOffice() const { return office_; }
    Window& GetWindow() const { return window_; }
    std::span<Editor* const> Editors() const { return editors_; }  // in the order of their making
    Form Place(const std::vector<Filter>& filters);
    // An editor that passes to the window once it is in a line.
    template <std::derived_from<Editor> E, typename... Args>
    E* Make(const QString& name, Args&&... args) {
        auto* editor = new E(name, std::forward<Args>(args)...);
        editors_.push_back(editor);
        return editor;
    }
    void AddCondition(std::function<Condition()> write) { conditions_.push_back(std::move(write)); }

private:
    Office& office_;
    Window& window_;
    std::vector<Editor*> editors_;
    std::vector<std::function<Condition()>> conditions_;
};

}  // namespace kovra
