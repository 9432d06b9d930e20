#include <gmock/gmock.h>

#include <QApplication>

#include "tests/support/files/private_home.h"

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
