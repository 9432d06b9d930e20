#include <QApplication>

#include "kovra/procs/setup/version.h"
#include "platform/forms/look/theme.h"
#include "tools/kovradb/update_window.h"

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Kovra Zandor Database Update");
    QApplication::setApplicationVersion(kovra::kProgramFileVersion);
    platform::ApplyScheme(platform::NativeScheme());

    kovra::UpdateWindow window(QApplication::arguments().mid(1));
    return platform::Guard([&] { window.ShowAlone(); }) ? QApplication::exec() : 1;
}
