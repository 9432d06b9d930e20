#include <gmock/gmock.h>

#include <QApplication>

#include "tests/support/files/private_home.h"
#include "tests/support/files/small_screen.h"

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    const testing_support::SmallScreen screen;
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
