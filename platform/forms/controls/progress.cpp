/*
 * Shows progress and status text while long work holds up the event loop. Start, Step and
 * SetPercent all end in Show, which keeps the count and limits how often the bar is painted.
 */
#include "platform/forms/controls/progress.h"

#include <QStatusBar>

namespace platform {

ProgressBar::ProgressBar(const QString& name) {
    setObjectName(name);
    setTextVisible(false);
    setFixedHeight(fontMetrics().height());
    Reset();
}

void ProgressBar::Start(int totalParts) {
    // A range of 0 to 0 would turn Qt's bar into a busy indicator.
    setRange(0, std::max(totalParts, 1));
    sincePaint_.invalidate();
    Show(0);
}

void ProgressBar::Step(int parts) {
    Show(done_ + parts);
}

void ProgressBar::SetPercent(int percent) {
    setRange(0, 100);
    Show(percent);
}

void ProgressBar::Show(int done) {
    constexpr int kPaintInterval = 40;  // milliseconds
    done_ = std::min(done, maximum());
    // A step 10 ms after the last paint is only counted in done_; zero and the maximum are shown
    // regardless.
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kPaintInterval && done_ != 0 && done_ != maximum())
        return;
    setValue(done_);
    sincePaint_.start();
}

StatusPane::StatusPane(const QString& name, QStatusBar& bar, int stretch) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setContentsMargins(8, 0, 8, 0);
    bar.addPermanentWidget(this, stretch);
}

void StatusPane::SetText(const QString& text) {
    setText(text);
    // setText only schedules a paint, which would wait for the event loop.
    repaint();
}

}  // namespace platform
