// Test main of the window tests: the program's own application object, so
// that exceptions leaving window events reach the application's handler as
// they do in the program.
#include "AplicacionQuillane.h"
#include "event_loop.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    preferPlainEventLoop();  // the loop the program runs on
    TAplicacionQuillane aplicacion(argc, argv);
    forgetPlainEventLoopChoice();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
