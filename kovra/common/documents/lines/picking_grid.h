#pragma once

#include "kovra/common/documents/document.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// What differs between the grids in which goods are picked for an order and counted in from a purchase order.
struct PickingColumns {
    const char* locationCaption;
    bool locationByName;  // the location's description, shown only where the company has warehouses; else its id
    const char* suppliedCaption;
};

// The lines of a live document, in which only the unit and the quantity supplied can be changed. A line is worked out
// and booked again as it is saved, so another unit takes its booking with it; a quantity supplied above what was
// ordered, or below nothing, is refused.
class PickingGrid : public Grid {
public:
    PickingGrid(Document& document, const PickingColumns& columns);

private:
    void AddColumns(const PickingColumns& columns);
    void SaveThroughRules();
    QString ProductText() const;

    Document& document_;
};

}  // namespace kovra
