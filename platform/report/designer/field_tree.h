#pragma once

#include <QTreeWidget>
#include <optional>

#include "platform/report/report.h"

namespace platform::report {

// The fields and variables that a design may name. Each entry stands for a ready item, to be dragged onto a band.
class FieldTree : public QTreeWidget {
public:
    explicit FieldTree(const Report& report);

    // Of the current entry; nothing for a folder.
    std::optional<Item> CurrentItem() const;

private:
    void Offer(QTreeWidgetItem& folder, const QString& caption, const QString& name, FieldType type);

    std::vector<Item> items_;
};

}  // namespace platform::report
