// tavrolin-idle-cpu: how much processor time the emulator takes while the calculator waits for a
// key. It starts the program (on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise,
// with scratch configuration and temporary folders), lets it boot, and reads the processor time
// its threads used over the measured stretch from /proc.
//
//     tavrolin-idle-cpu [--seconds N] [--program PATH]
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <optional>

namespace {

constexpr int kBootSeconds = 3;

// Processor time of all the process's threads, in nanoseconds: the first field of each thread's
// /proc/PID/task/TID/schedstat (clock ticks of /proc/PID/stat are far too coarse here).
std::optional<long long> ProcessNanoseconds(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) return {};
    long long total = 0;
    for (const QString& tid : threads) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!stat.open(QIODevice::ReadOnly)) continue;  // a thread that just ended
        bool ok = false;
        const long long ns = stat.readAll().split(' ').value(0).trimmed().toLongLong(&ok);
        if (ok) total += ns;
    }
    return total;
}

int Fail(const char* message) {
    std::fprintf(stderr, "tavrolin-idle-cpu: %s\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 20;
    QString program = QStringLiteral(TAVROLIN_EMULATOR_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds") && i + 1 < args.size()) {
            seconds = args[++i].toInt();
        } else if (args[i] == QLatin1String("--program") && i + 1 < args.size()) {
            program = args[++i];
        } else {
            std::fprintf(stderr, "usage: tavrolin-idle-cpu [--seconds N] [--program PATH]\n");
            return 2;
        }
    }
    if (seconds <= 0) return Fail("--seconds needs a positive number");

    QTemporaryDir home;
    if (!home.isValid()) return Fail("no temporary folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString dir = home.path() + '/' + QLatin1String(var);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QLatin1String(var), dir);
    }
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), "offscreen");

    QProcess emulator;
    emulator.setProcessEnvironment(env);
    emulator.setProcessChannelMode(QProcess::ForwardedChannels);
    emulator.start(program, {});
    if (!emulator.waitForStarted()) return Fail("the program does not start");
    const qint64 pid = emulator.processId();

    // The firmware boots and the window settles; then the calculator only waits for a key.
    emulator.waitForFinished(kBootSeconds * 1000);
    const auto before = ProcessNanoseconds(pid);
    emulator.waitForFinished(seconds * 1000);
    const auto after = ProcessNanoseconds(pid);
    if (emulator.state() != QProcess::Running || !before || !after) return Fail("the program ended early");

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!emulator.waitForFinished(10000)) emulator.kill();

    // Threads that end during the stretch take their time with them; the emulator's threads
    // (window, simulator) live as long as the program.
    const double cpuSeconds = static_cast<double>(*after - *before) / 1e9;
    const double percent = 100.0 * cpuSeconds / seconds;
    std::printf("idle for %d s: %.3f s of processor time = %.3f%% of a core (goal: below 0.1%%)\n", seconds,
                cpuSeconds, percent);
    return 0;
}
