#pragma once

#include <QTableView>

#include "platform/forms/editors/lookup_list.h"

namespace platform {

// Shows the top-level `popup` under `anchor`, or over it when the screen ends there.
void ShowBelow(QWidget& popup, QSize size, const QWidget& anchor);

// The list under a box. It never takes the focus: the box goes on getting the keys, and steers it.
class DropDown : public QTableView {
public:
    DropDown(QWidget& box, std::function<void()> clicked);

    void Open(const std::vector<LookupList::Entry>& entries, int current);
    // Null when no row is marked.
    const LookupList::Entry* Current() const;
    void SetCurrent(int row);
    void MoveBy(int rows);

    static constexpr int kVisibleRows = 12;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Model;

    int FitColumns();

    QWidget& box_;
    Model* model_;
};

}  // namespace platform
