/*
 * Sets up Qt, then either brings forward the instance that is already running or starts the main
 * window and stays in the event loop until it closes.
 */
#include <QApplication>

#include "kovra/shell/startup/notices.h"
#include "kovra/shell/startup/single_instance.h"
#include "kovra/shell/startup/startup.h"

namespace {

void Run() {
    const kovra::SingleInstance instance;
    if (!instance.IsFirst()) {
        kovra::ActivatePrevInstance();
        return;
    }
    if (const auto window = kovra::StartKovra(QApplication::arguments().mid(1))) {
        window->AfterClose += [] { QApplication::exit(); };
        QApplication::exec();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    QApplication::setApplicationName(kovra::kProgramTitle);
    QApplication::setWindowIcon(kovra::ProgramPicture(64));
    // The main window's AfterClose ends the loop instead, so a dialog that closes while no other
    // window is open does not.
    QApplication::setQuitOnLastWindowClosed(false);
    return platform::Guard(Run) ? 0 : 1;
}
