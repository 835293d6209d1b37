// Single instance: a named lock file in the user's state folder stands for each named instance
// lock; the copy that holds the lock also listens on a per-user local socket, and a copy that
// finds the lock taken asks the running one, through that socket, to bring its window to the front.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class InstanceMutex {
  public:
    // The lock lives in folder, the user's state folder (made when missing) unless given.
    explicit InstanceMutex(const QString& name, const QString& folder = QString());
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // True when this process took the lock. False when another copy holds it (after asking that
    // copy to raise its window) or when the lock cannot be taken (after the error box).
    bool Acquire();
    void Release();
    bool IsHeld() const { return held_; }

    static QString LockPath(const QString& name, const QString& folder = QString());

  private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// The running copy's end of the raise request. Listens on the per-user socket; each connection
// that sends exactly the raise request calls onRaise once.
class InstanceServer : public QObject {
    Q_OBJECT
  public:
    explicit InstanceServer(std::function<void()> onRaise, QObject* parent = nullptr);
    bool Listen();
    static QString SocketPath();
    // Asks the running copy to raise its window; false when no copy answers.
    static bool SendRaise();

  private:
    void OnNewConnection();
    QLocalServer* server_;
    std::function<void()> onRaise_;
};
