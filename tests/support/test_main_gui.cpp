// Test main for widget tests. Test discovery runs the binaries at build
// time, so the offscreen platform is chosen before the application exists.
#include "event_loop.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    preferPlainEventLoop();  // the loop the program runs on
    QApplication app(argc, argv);
    forgetPlainEventLoopChoice();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
