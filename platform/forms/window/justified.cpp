/*
 * Makes the line edits placed directly in a finished form fill their columns.
 */
#include "platform/forms/window/justified.h"

#include <QLayout>
#include <QLineEdit>

namespace platform {

Justified::Justified(const Form& form) : LayoutItem(form) {
    for (int i = 0; i < layout_->count(); ++i) {
        QLayoutItem* item = layout_->itemAt(i);
        if (auto* box = qobject_cast<QLineEdit*>(item->widget())) {
            box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // Form aligns fixed-width boxes left; while that alignment stands, a box keeps its own
            // width.
            item->setAlignment({});
        }
    }
}

}  // namespace platform
