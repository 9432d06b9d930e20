#include <gmock/gmock.h>

#include <QApplication>
#include <iostream>

#include "tests/support/files/private_home.h"

namespace {

void PrintUnlessAboutOffscreen(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith("This plugin does not support"))
        std::cerr << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    // The smallest screen that the program must fit.
    const testing_support::TempFolder folder;
    testing_support::WriteFile(folder.File("screen.json"), R"({"screens": [{"name": "main", "x": 0, "y": 0,
        "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder.File("screen.json")).c_str());
    qInstallMessageHandler(PrintUnlessAboutOffscreen);
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
