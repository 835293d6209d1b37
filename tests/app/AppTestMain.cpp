// Runs the application tests inside one QApplication. Every run gets its own configuration,
// state, runtime and temporary folders, so no test touches the user's profile or a running emulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tools/session/ScratchSession.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    PrepareScratchSession(home.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrolin-emulator"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
