/*
 * For the fields of the report's datasets, its variables and the system names, this prepares an
 * item that can be put on a band and lists it in a tree. The items lie in one vector, and each
 * entry carries the index of its own. The tree is filled once, in the constructor, so it shows the
 * datasets as they were then.
 */
#include "platform/report/designer/field_tree.h"

#include "platform/report/builders/look.h"
#include "platform/report/expression/compiler.h"

namespace platform::report {
namespace {

// A tick takes the bare name, while the other items take it in brackets within their text.
Item ItemShowing(const QString& name, FieldType type) {
    if (type == FieldType::Boolean)
        return look::Tick({0, 0, 6, look::kRowHeight}, name);
    if (type == FieldType::Blob || type == FieldType::Graphic)
        return {.kind = ItemKind::Picture, .box = {0, 0, 40, 20}, .text = '[' + name + ']'};
    if (type == FieldType::Memo)
        return look::Paragraph({0, 0, 60, look::kRowHeight}, '[' + name + ']');
    Item item = look::Text({0, 0, IsText(type) ? 35.0 : 22.0, look::kRowHeight}, '[' + name + ']');
    if (IsNumber(type))
        item.style.align = Align::Right;
    if (type == FieldType::Float)
        item.format = "#,##0.00";
    return item;
}

}  // namespace

FieldTree::FieldTree(const Report& report) {
    setObjectName("Fields");
    setHeaderLabel("Drag a field onto a band");
    setDragEnabled(true);
    for (const auto& [name, dataset] : report.Datasets()) {
        auto* folder = new QTreeWidgetItem(this, {name});
        for (const Field* field : dataset->Fields())
            Offer(*folder, field->Name(), name + '.' + field->Name(), field->Type());
        // Sorting moves the entries only; the index that each one carries still leads to its item.
        folder->sortChildren(0, Qt::AscendingOrder);
    }
    auto* variables = new QTreeWidgetItem(this, {"Variables"});
    for (const auto& [name, value] : report.Variables())
        Offer(*variables, name, name, value.IsNumber() ? FieldType::Float : FieldType::String);
    for (const QString& name : SystemNames())
        Offer(*variables, name, name, FieldType::String);
}

std::optional<Item> FieldTree::CurrentItem() const {
    // Folders have no parent and carry no index.
    if (!currentItem() || !currentItem()->parent())
        return std::nullopt;
    return items_[currentItem()->data(0, Qt::UserRole).toUInt()];
}

void FieldTree::Offer(QTreeWidgetItem& folder, const QString& caption, const QString& name, FieldType type) {
    (new QTreeWidgetItem(&folder, {caption}))->setData(0, Qt::UserRole, static_cast<uint>(items_.size()));
    // This must come after the entry is made, which takes the size before the push as the item's
    // index.
    items_.push_back(ItemShowing(name, type));
}

}  // namespace platform::report
