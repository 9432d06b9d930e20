#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "platform/forms/grid/grid.h"

namespace platform {

// Lets the user drag the focused row of one grid onto another. Declare it after both.
class RowDrag : public QObject {
public:
    RowDrag(Grid& from, Grid& onto, Action dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOverTarget(const QPoint& place) const;

    Grid& from_;
    Grid& onto_;
    Action dropped_;
    std::optional<QPoint> pressedAt_;
};

}  // namespace platform
