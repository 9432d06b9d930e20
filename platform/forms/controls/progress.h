#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

class QStatusBar;

namespace platform {

// Shows the progress of work that keeps the event loop waiting. It repaints itself, and lets no input in.
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(const QString& name);

    void Start(int totalParts);
    void Step(int parts = 1);
    void SetPercent(int percent);
    void Reset() { Start(100); }

private:
    void Show(int done);

    int done_ = 0;
    QElapsedTimer sincePaint_;
};

// One pane of a status bar.
class StatusPane : public QLabel {
public:
    // `stretch` is its share of the spare width.
    StatusPane(const QString& name, QStatusBar& bar, int stretch = 0);

    // Shows at once, also in the middle of long work.
    void SetText(const QString& text);
};

}  // namespace platform
