/*
 * Builds a panel from bound labels, so it needs no refresh code: two columns of configurable facts
 * from tStock and one of quantities from tShades. The document must outlive the panel, since the
 * labels are bound to its fields.
 */
#include "kovra/common/documents/lines/stock_panel.h"

#include "kovra/procs/settings.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

// A slot may name a field that does not exist, and then stays empty.
Form ItemFacts(Document& document, int firstSlot, int lastSlot) {
    Form form;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const InfoSlot info = SystemInfoStr(document.company, slot);
        auto* value = new Label("Field" + QString::number(slot));
        if (Field* field = document.tStock.FindField(info.field))
            value->Bind(*field);
        // The width of the value is ignored in the layout, so a long text cannot widen the panel.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        form.Add({info.label, &value->SetBold()});
    }
    return form;
}

Label* Quantity(Document& document, const Column<double>& column) {
    // The format is set on the dataset's field and not on the label, so it holds wherever that
    // field is displayed.
    return &(new Label('l' + column.Name(), document.tShades[column]->SetDisplayFormat(kTwoDecimals)))->SetBold();
}

}  // namespace

LayoutItem StockPanel(Document& document) {
    // The slots are numbered from 1 and split in half without overlap: 8 would give 1 to 4 and 5
    // to 8, and 7 would give 1 to 3 and 4 to 7.
    return Group{"Stock Item", SideBySide{
                                   ItemFacts(document, 1, kInfoSlots / 2),
                                   ItemFacts(document, kInfoSlots / 2 + 1, kInfoSlots),
                                   Form{
                                       {"Available", Quantity(document, Shades.InStock)},
                                       {"On Hold", Quantity(document, Shades.OnHold)},
                                       {"On Order", Quantity(document, Shades.OnOrder)},
                                   },
                               }};
}

}  // namespace kovra
