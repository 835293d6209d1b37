// One update-check request: a single HTTP GET, answered on the user-interface thread.
//
// The request owns its network session (a QNetworkAccessManager) and its reply. It is busy from
// Start until the reply has finished or was given up; while busy its owner must keep it alive, and
// destroying it (Close) first cuts every connection from the reply, so no signal can reach a
// request or an owner that is gone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Told once when a started request has ended, on the user-interface thread.
class CPHttpRequestCB {
  public:
    virtual void OnRequestComplete() = 0;

  protected:
    ~CPHttpRequestCB() = default;
};

class CPHttpRequest {
  public:
    // The one read of the answer; a longer answer is no answer.
    static constexpr std::size_t kBodySize = 2048;

    explicit CPHttpRequest(CPHttpRequestCB* owner);
    ~CPHttpRequest();
    CPHttpRequest(const CPHttpRequest&) = delete;
    CPHttpRequest& operator=(const CPHttpRequest&) = delete;

    // Sends the GET for url; true when it is under way (the owner hears of its end), false when
    // nothing could be sent (the request is then no longer busy and nothing is reported).
    bool Start();
    // Gives up the reply and the session without telling the owner.
    void Close();
    bool IsBusy() const { return busy; }

    // The answer's integer: the body read as UTF-16LE text up to its first zero unit, -1 when that
    // text is empty, otherwise its leading integer (0 when it has none), as wide atoi reads it.
    static int ParseResult(const QByteArray& body);

    CPHttpRequestCB* owner;
    QString url;
    QString userAgent = QStringLiteral("WinHTTP Clinet/0.0.0.0");
    // Milliseconds. Name resolution and connection share one limit until the request is sent;
    // sending and receiving give up after that long without any progress.
    int resolveTimeout = 5000;
    int connectTimeout = 5000;
    int sendTimeout = 30000;
    int receiveTimeout = 30000;
    int result = -1;

  private:
    // Only an http or https address with a host is sent.
    bool CrackUrl() const;
    // Takes what has arrived, up to one byte more than the read, so an over-long answer shows.
    void ReadBody();
    void OnReadyRead();
    void OnFinished();

    std::unique_ptr<QNetworkAccessManager> session;
    QNetworkReply* reply = nullptr;
    QTimer connectTimer;
    QByteArray body;
    bool tooLong = false;
    bool ended = false;
    bool busy = false;
};
