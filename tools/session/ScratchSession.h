// A scratch user session for the programs that the build and the tests start: their own
// configuration, runtime and temporary folders under root (so the user's profile, saved
// calculator memory and running emulator are never touched, and nothing reaches the network), and on Qt's offscreen platform one
// full-HD screen, since the plain offscreen screen (800 x 600) is too small to size the face in.
// Call before the QApplication is made.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline void PrepareScratchSession(const QString& root) {
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString dir = root + '/' + QLatin1String(var);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toLocal8Bit());
    }
    // Nothing started this way reaches the network: whatever a profile names, an update request to
    // anywhere but this machine goes to a proxy on 127.0.0.1 that does not exist; the tests' own
    // local servers are reached directly.
    for (const char* var : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        qputenv(var, "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    const QString config = root + QStringLiteral("/offscreen.json");
    QFile f(config);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
}
