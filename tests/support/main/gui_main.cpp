#include <gmock/gmock.h>

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <QDir>
#include <QLibraryInfo>
#endif

#include "tests/support/files/private_home.h"
#include "tests/support/files/small_screen.h"

namespace {

// Under the leak checker the image plugins, and the libraries that they load, stay loaded until the process ends: what
// one of those libraries leaves behind is then named by its library, as the suppressions name it, and not by a module
// that was unloaded before the check.
void KeepImagePluginsLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats");
    for (const QString& name : plugins.entryList({"*.so"}, QDir::Files)) {
        // One that cannot be loaded is left to Qt, which says why where it matters.
        dlopen(plugins.filePath(name).toLocal8Bit().constData(), RTLD_NOW | RTLD_NODELETE);
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    const testing_support::SmallScreen screen;
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    KeepImagePluginsLoaded();
    return RUN_ALL_TESTS();
}
