#include "InstanceMutex.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

#include "AppIds.h"
#include "ErrorBox.h"
#include "core/UserFolders.h"

namespace {

constexpr char kRaiseRequest[] = "RAISE\n";
constexpr int kSocketTimeoutMs = 1000;

// The locks and the socket live in the user's state folder, which every copy of the user finds
// the same way. The runtime folder would not do: a copy started without XDG_RUNTIME_DIR (from
// su, ssh or cron) would look in another place and run beside the first.
QString LockFolder() {
    const std::string folder = UserStateFolder();
    MakePrivateFolders(folder);
    return QFile::decodeName(folder.c_str());
}

// A lock or socket name reduced to a plain file name.
QString FileNameFor(const QString& name) {
    QString out;
    for (QChar c : name) out += (c.isLetterOrNumber() || c == '-' || c == '.') ? c : QChar('_');
    return out;
}

}  // namespace

InstanceMutex::InstanceMutex(const QString& name, const QString& folder) : path_(LockPath(name, folder)) {}

InstanceMutex::~InstanceMutex() { Release(); }

QString InstanceMutex::LockPath(const QString& name, const QString& folder) {
    return QDir(folder.isEmpty() ? LockFolder() : folder)
        .filePath(FileNameFor(name) + QStringLiteral(".lock"));
}

bool InstanceMutex::Acquire() {
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose owner process has died is stale; age alone never is.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        held_ = true;
        return true;
    }
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error == QLockFile::LockFailedError) {
        InstanceServer::SendRaise();
        return false;
    }
    if (error == QLockFile::PermissionError)
        ShowErrorCode(7, EACCES);
    else
        ShowErrorCode(8, 0);
    return false;
}

void InstanceMutex::Release() {
    if (lock_ && held_) lock_->unlock();
    held_ = false;
    lock_.reset();
}

InstanceServer::InstanceServer(std::function<void()> onRaise, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onRaise_(std::move(onRaise)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
}

QString InstanceServer::SocketPath() {
    return QDir(LockFolder())
        .filePath(FileNameFor(QLatin1String(apptext::kLocalInstanceName)) + QStringLiteral(".sock"));
}

bool InstanceServer::Listen() {
    // Called only while this process holds the instance lock, so a socket file left behind is
    // from a copy that crashed.
    QLocalServer::removeServer(SocketPath());
    return server_->listen(SocketPath());
}

void InstanceServer::OnNewConnection() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // Only the one fixed request is understood; anything else closes the connection.
            const qsizetype need = static_cast<qsizetype>(sizeof(kRaiseRequest) - 1);
            if (s->bytesAvailable() < need) return;
            const QByteArray got = s->read(need);
            if (got == QByteArray(kRaiseRequest) && onRaise_) onRaise_();
            s->disconnectFromServer();
        });
    }
}

bool InstanceServer::SendRaise() {
    QLocalSocket s;
    s.connectToServer(SocketPath());
    if (!s.waitForConnected(kSocketTimeoutMs)) return false;
    s.write(kRaiseRequest, static_cast<qint64>(sizeof(kRaiseRequest) - 1));
    const bool ok = s.waitForBytesWritten(kSocketTimeoutMs);
    s.disconnectFromServer();
    return ok;
}
