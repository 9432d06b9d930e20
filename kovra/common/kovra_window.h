#pragma once

#include <memory>
#include <vector>

#include "kovra/common/lookups/list_lookup.h"
#include "kovra/common/office.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/conditions.h"
#include "kovra/schema/tables.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// A window on the open company. Its placement, and what it remembers, are kept under its name in the user's settings.
//
//     class ShadesWindow : public KovraWindow {
//         CompanyTable& tShades = Table(Shades);
//         NumberEdit eInStock{"eInStock", tShades[Shades.InStock]};
class KovraWindow : public Window {
public:
    KovraWindow(Office& office, const QString& name, const QString& caption);

protected:
    // An open table of this window's own, in the order of `index`.
    CompanyTable& Table(const TableIndex& index, const Condition& filter = {});
    // An open table that shows the rows of `master`'s current row: those whose index begins with `masterFields`.
    CompanyTable& DetailTable(const TableIndex& index, Dataset& master, FieldNames masterFields);

    bool May(const Right& right) const { return company_.TestAccess(right); }
    // Restores the grid's layout now, so add its columns first, and saves it when the window closes. It is kept under
    // the window's name, or under `section` where one is given.
    void RememberLayout(Grid& grid, const QString& section = {});

    Office& office_;
    Company& company_;

private:
    std::vector<std::unique_ptr<CompanyTable>> tables_;
};

// Makes the conditions that are not empty the filter of `rows`. Leaves the rows alone when that is their filter
// already.
void FilterRows(Dataset& rows, const Conditions& conditions);

// The condition that `column` holds the id in `box`; empty while the box is.
Condition ConditionOf(const Column<int>& column, const Editor& box);

// Reads the rows afresh: a table is refreshed, a query is run again.
void Reload(Dataset& rows);

}  // namespace kovra
