// The program takes no command-line options; the application name is the executable's base name.
// SIGTERM and SIGINT (a session logging out, Ctrl+C in a terminal) end it like the close box,
// so the calculator's memory and the options are saved.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <csignal>

#include "CTavrolinEmulatorApp.h"
#include "core/ModelName.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnQuitSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the byte and quits.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void RouteQuitSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Under Wayland a program cannot place its windows; XWayland keeps the stored positions.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // Qt would take the whole file name: a link named "Emu.x" must give "Emu", as the record of
    // the saved memory and the settings file name expect.
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(
        ApplicationNameFromPath(argc > 0 && argv[0] != nullptr ? argv[0] : "", "tavrolin-emulator")));
    app.setWindowIcon(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")));
    RouteQuitSignals(app);
    CTavrolinEmulatorApp theApp;
    return theApp.InitInstance();
}
