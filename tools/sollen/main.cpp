#include <QApplication>

#include "kovra/procs/setup/version.h"
#include "platform/forms/look/theme.h"
#include "tools/sollen/backup_window.h"

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Kovra Zandor Backup");
    QApplication::setApplicationVersion(kovra::kProgramVersion);
    platform::ApplyScheme(platform::NativeScheme());

    const kovra::Installation installation = kovra::Installation::Current();
    kovra::BackupWindow window(installation);
    // Its Close button hides the window, which Qt does not count as the last window closing: the program ends with it.
    window.AfterClose += [] { QApplication::quit(); };
    return platform::Guard([&] {
        window.ShowAlone();
        window.showMaximized();
    })
               ? QApplication::exec()
               : 1;
}
