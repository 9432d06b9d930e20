#pragma once

#include <QAbstractScrollArea>
#include <vector>

#include "platform/core/event.h"
#include "platform/report/document.h"

namespace platform::report {

// The sheets of a document, one beneath the other. Sheets count from 0.
class SheetView : public QAbstractScrollArea {
public:
    enum class Fit { None, Width, WholePage };

    SheetView();

    Event<> Scrolled;

    // The document must live until another is shown.
    void Show(const Document& document);
    // `percent` counts only without a fit.
    void SetZoom(Fit fit, int percent = 100);

    int CurrentSheet() const { return current_; }
    void GoTo(int sheet, double top = 0);
    // Scrolls to a box and lights it up.
    void Point(int sheet, const QRectF& box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Arrange();
    QRect SheetRect(int sheet) const;

    const Document* document_ = nullptr;
    Fit fit_ = Fit::None;
    int percent_ = 100;
    double pixelsPerMm_ = 1;
    int contentWidth_ = 0;
    std::vector<int> tops_;
    int current_ = 0;
    int pointedSheet_ = -1;
    QRectF pointedBox_;
};

}  // namespace platform::report
