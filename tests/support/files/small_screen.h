#pragma once

#include <QString>
#include <QtGlobal>
#include <iostream>

#include "tests/support/files/temp_folder.h"

namespace testing_support {

// Made before the application, it has the windows drawn offscreen, on the smallest screen that the program must fit.
class SmallScreen {
public:
    SmallScreen() {
        WriteFile(folder_.File("screen.json"), R"({"screens": [{"name": "main", "x": 0, "y": 0,
            "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder_.File("screen.json")).c_str());
        qInstallMessageHandler(PrintUnlessAboutOffscreen);
    }

private:
    static void PrintUnlessAboutOffscreen(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith("This plugin does not support"))
            std::cerr << message.toStdString() << '\n';
    }

    TempFolder folder_;
};

}  // namespace testing_support
