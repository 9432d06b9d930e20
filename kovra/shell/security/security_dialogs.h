#pragma once

#include <optional>
#include <vector>

#include "kovra/procs/company.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/editors/lookup_list.h"

namespace kovra {

// A list in the order of its texts, whose items can be dragged to another.
class AccessList : public ListBox {
public:
    explicit AccessList(const QString& name);

    // Enter or a double click.
    Event<> Activated;
    // The current item of another list was dropped here.
    Event<> Dropped;

    // Keeps to the place of the current item.
    void Fill(Choices items);
    bool HasItem() const { return currentRow() >= 0; }
    int CurrentId() const { return CurrentValue().AsInteger(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The name and number of each row of Users, Groups or Access.
Choices NamesIn(Company& company, const TableColumn<QString>& name, const Column<int>& id);

// Without an id these add one. The first gives the id of the user that it saved last.
std::optional<int> EditUser(Company& company, std::optional<int> id);
void EditGroup(Company& company, std::optional<int> id);

}  // namespace kovra
