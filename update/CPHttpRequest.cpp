#include "CPHttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <string>

namespace {

// The user's proxy configuration (environment, desktop settings, auto-configuration), asked for
// each request of this session only, so the rest of the program keeps Qt's default.
class SystemProxyFactory : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

bool IsWideSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

CPHttpRequest::CPHttpRequest(CPHttpRequestCB* requestOwner) : owner(requestOwner) {
    connectTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, [this] {
        if (reply && !ended) reply->abort();
    });
}

CPHttpRequest::~CPHttpRequest() {
    owner = nullptr;
    Close();
}

void CPHttpRequest::Close() {
    connectTimer.stop();
    if (reply) {
        // Cut the reply off first: aborting it must not call back into this request.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        if (!ended) reply->abort();
        delete reply;
        reply = nullptr;
    }
    session.reset();
    body.clear();
    tooLong = false;
    ended = false;
}

bool CPHttpRequest::CrackUrl() const {
    if (url.isEmpty()) return false;
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool CPHttpRequest::Start() {
    Close();
    busy = false;
    if (!CrackUrl()) return false;

    session = std::make_unique<QNetworkAccessManager>();
    session->setProxyFactory(new SystemProxyFactory);
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setTransferTimeout(std::max(sendTimeout, receiveTimeout));
    reply = session->get(request);
    if (!reply) {
        session.reset();
        return false;
    }
    busy = true;
    // The session is the context of these connections: they go with it, and it goes with this request.
    QObject::connect(reply, &QNetworkReply::requestSent, session.get(), [this] { connectTimer.stop(); });
    QObject::connect(reply, &QNetworkReply::readyRead, session.get(), [this] { OnReadyRead(); });
    QObject::connect(reply, &QNetworkReply::finished, session.get(), [this] { OnFinished(); });
    connectTimer.start(resolveTimeout + connectTimeout);
    return true;
}

void CPHttpRequest::ReadBody() {
    if (!reply || tooLong || !reply->isOpen()) return;
    const qint64 room = static_cast<qint64>(kBodySize) + 1 - body.size();
    body += reply->read(room);
    tooLong = body.size() > static_cast<qsizetype>(kBodySize);
}

void CPHttpRequest::OnReadyRead() {
    if (ended) return;
    ReadBody();
    // No reason to fetch the rest of an answer that is no answer.
    if (tooLong) reply->abort();
}

void CPHttpRequest::OnFinished() {
    if (ended || !reply) return;
    ended = true;
    connectTimer.stop();
    ReadBody();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = reply->error() == QNetworkReply::NoError && status == 200 && !tooLong;
    result = answered ? ParseResult(body) : -1;
    if (owner) owner->OnRequestComplete();
    busy = false;
}

int CPHttpRequest::ParseResult(const QByteArray& answer) {
    // The read buffer is zero-filled and ends in a zero unit, so an odd last byte pairs with zero.
    std::u16string text;
    const qsizetype n = std::min<qsizetype>(answer.size(), static_cast<qsizetype>(kBodySize));
    for (qsizetype i = 0; i < n; i += 2) {
        const auto lo = static_cast<unsigned char>(answer[i]);
        const auto hi = i + 1 < n ? static_cast<unsigned char>(answer[i + 1]) : 0u;
        const auto unit = static_cast<char16_t>(lo | (hi << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    if (text.empty()) return -1;

    std::size_t i = 0;
    while (i < text.size() && IsWideSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // saturates below
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
