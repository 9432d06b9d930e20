// A plugin that closes a program's window from inside the program, so that a test can see what the program does then.
//
// Started with QT_PLUGIN_PATH naming the folder above this plugin's and QT_QPA_GENERIC_PLUGINS=closebox, the program
// has its first window closed by its close box, just as the desktop closes it, a moment after it is shown; with
// QT_QPA_GENERIC_PLUGINS=closebox:bClose the button of that name is clicked instead. "closed" and the window's title go
// to the standard output once it is done.

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

constexpr int kPollMs = 100;
// How long a window is left on the screen before it is closed: long enough for the program to have settled.
constexpr int kShownForMs = 500;

class Closer : public QObject {
public:
    explicit Closer(QString button) : button_(std::move(button)) {
        timer_.callOnTimeout(this, &Closer::Poll);
        timer_.start(kPollMs);
    }

private:
    void Poll() {
        QWidget* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
                shown = window;
        }
        if (!shown || (waited_ += kPollMs) < kShownForMs)
            return;
        timer_.stop();
        const QString title = shown->windowTitle();
        if (button_.isEmpty()) {
            shown->windowHandle()->close();
        } else if (auto* button = shown->findChild<QAbstractButton*>(button_)) {
            button->click();
        } else {
            std::printf("no button %s\n", qPrintable(button_));
            std::fflush(stdout);
            return;
        }
        std::printf("closed %s\n", qPrintable(title));
        std::fflush(stdout);
    }

    QString button_;
    QTimer timer_;
    int waited_ = 0;
};

}  // namespace

class CloseBoxPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "close_box.json")

public:
    QObject* create(const QString& key, const QString& specification) override {
        return key.compare("closebox", Qt::CaseInsensitive) == 0 ? new Closer(specification) : nullptr;
    }
};

#include "close_box.moc"
