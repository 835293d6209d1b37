/*
 * Turns a server address and a set of product values into one background GET and keeps the number
 * that comes back. SetServer has to accept an address before a check can send anything;
 * CheckUpdate then makes a fresh request, builds its address from the fields as they stand and
 * starts it. At its end the request calls OnRequestComplete, which stores the result and posts the
 * window message. The helpers for system language and kernel release stand apart from that path.
 */
#include "CAppUpdateManager.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include "app/AppMessages.h"

namespace {

QString Underscored(QString name) {
    name.replace(' ', '_');
    name.replace('/', '_');
    return name;
}

QString Encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

CAppUpdateManager::CAppUpdateManager(PostMessageFn notify) : notifyWnd(std::move(notify)) {}

CAppUpdateManager::~CAppUpdateManager() { request.reset(); }

bool CAppUpdateManager::SetServer(const QString& server) {
    checkUrl.clear();
    const QUrl url(server.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return false;
    QUrl check = url.adjusted(QUrl::RemovePath);
    check.setPath(QLatin1String(kCheckPath));
    checkUrl = check.toString(QUrl::FullyEncoded);
    return true;
}

void CAppUpdateManager::SetAppName(const QString& name) { app = Underscored(name); }
void CAppUpdateManager::SetAppSubName(const QString& name) { appSub = Underscored(name); }

QString CAppUpdateManager::BuildRequestUrl() const {
    // The values go out percent-encoded: whatever the model name or the system language hold,
    // they stay values and never change the address.
    return checkUrl + QStringLiteral("?version=") + Encoded(version) + QStringLiteral("&app=") +
           Encoded(app) + QStringLiteral("&appsub=") + Encoded(appSub) + QStringLiteral("&lang=") +
           Encoded(lang) + QStringLiteral("&os=") + Encoded(os) + QStringLiteral("&license=") +
           Encoded(license) + QStringLiteral("&key=");
}

int CAppUpdateManager::PrepareRequest() {
    // A finished request is dropped here and not in OnRequestComplete, because it still writes its
    // own busy flag after that callback returns. For the same reason a check started inside the
    // callback gets 0.
    if (request && !request->IsBusy()) request.reset();
    if (request) return 0;
    request = std::make_unique<CPHttpRequest>(this);
    request->resolveTimeout = timeouts.resolve;
    request->connectTimeout = timeouts.connect;
    request->sendTimeout = timeouts.send;
    request->receiveTimeout = timeouts.receive;
    return 1;
}

int CAppUpdateManager::CheckUpdate() {
    if (!PrepareRequest()) return 0;
    requestUrl = BuildRequestUrl();
    request->userAgent = GetUserAgent();
    RunRequest();
    return 1;
}

// A request that cannot be sent ends here, not busy and without a word.
int CAppUpdateManager::RunRequest() {
    request->url = requestUrl;
    return request->Start() ? 1 : 0;
}

void CAppUpdateManager::OnRequestComplete() {
    // Stored before the message is posted, so that its handler reads the new answer.
    result = request ? request->result : -1;
    if (notifyWnd) notifyWnd(WM_EMU_UPDATE_CHECKED, 0, 0);
}

QString GetSystemLanguage() {
    const QLocale::Language language = QLocale::system().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage) return {};
    QString code = QLocale::languageToCode(language, QLocale::ISO639Part1);
    // Some languages, such as Filipino, have no two-letter code; they get a longer one.
    if (code.isEmpty()) code = QLocale::languageToCode(language);
    return code;
}

bool OsVersion::Query() {
    major = minor = 0;
    // Only the first two numbers count: "6.1.0-13-amd64" gives 6 and 1.
    static const QRegularExpression release(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = release.match(QSysInfo::kernelVersion());
    if (!m.hasMatch()) return false;
    major = m.captured(1).toUInt();
    minor = m.captured(2).toUInt();
    return true;
}

QString OsVersion::GetDisplayName() const {
    return QStringLiteral("%1 %2.%3").arg(name).arg(major).arg(minor);
}

const OsVersion& OsVersion::Current() {
    // Queried once, on the first call; a release that cannot be read stays 0.0 from then on.
    static const OsVersion current = [] {
        OsVersion v;
        v.Query();
        return v;
    }();
    return current;
}
