/*
 * Runs the tests under a QCoreApplication, with the PrivateHome made first and destroyed last.
 */
#include <gmock/gmock.h>

#include <QCoreApplication>

#include "tests/support/files/private_home.h"

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
