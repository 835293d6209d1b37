// A small HTTP server on 127.0.0.1 for the update-check tests: it records the head of every
// request and gives one fixed answer, or keeps the connection open without a word. It runs on the
// test's own thread, so the test must let events run (QTest::qWaitFor) while a request is out.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class LocalHttpServer {
  public:
    LocalHttpServer() {
        server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { Accept(); });
    }
    bool Listening() const { return server.isListening(); }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    // Every later request gets this status and body.
    void Answer(int status, const QByteArray& answerBody) {
        silent = false;
        code = status;
        body = answerBody;
    }
    // Answers are sent this long after the request has arrived.
    void Delay(int ms) { delayMs = ms; }
    // Every later request is read and left without an answer, its connection open.
    void Silent() { silent = true; }
    // Drops the connections left without an answer.
    void CloseSilent() {
        for (const QPointer<QTcpSocket>& s : waiting)
            if (s) s->abort();
        waiting.clear();
    }

    // The heads of the requests received so far (request line and header lines).
    QList<QByteArray> heads;

  private:
    void Accept() {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Read(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                pending.remove(s);
                s->deleteLater();
            });
        }
    }
    void Read(QTcpSocket* s) {
        QByteArray& in = pending[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        heads.append(in.left(end));
        pending.remove(s);
        if (silent) {
            waiting.append(s);
            return;
        }
        const QByteArray reason = code == 200 ? "OK" : code == 404 ? "Not Found" : "Status";
        const QByteArray answer =
            "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\nContent-Type: text/plain\r\n" +
            "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        const QPointer<QTcpSocket> socket(s);
        QTimer::singleShot(delayMs, s, [socket, answer] {
            if (!socket) return;
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QHash<QTcpSocket*, QByteArray> pending;
    QList<QPointer<QTcpSocket>> waiting;
    bool silent = false;
    int code = 200;
    int delayMs = 0;
    // Last, so it goes first: its connections' last signals still find the members above.
    QTcpServer server;
    QByteArray body = "0";
};

// The address of a local port that nothing listens on: it was free a moment ago. Empty when no
// port could be had.
inline QString AddressWithoutListener() {
    QTcpServer closed;
    if (!closed.listen(QHostAddress(QHostAddress::LocalHost), 0)) return {};
    return QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
}
