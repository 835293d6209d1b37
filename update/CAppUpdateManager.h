// The update check: asks the update server in the background whether a newer version of the
// program exists. One check is one GET of checkUrl with the product, model, version and system
// language in its query and the product and system in its user agent; its end reaches the main
// window as the queued message WM_EMU_UPDATE_CHECKED, after which IsUpdateAvailable tells the
// answer. Every failure is silent: the answer is then simply not 1.
//
// Everything runs on the user-interface thread; the network work happens inside Qt Network.
// At most one request exists at a time, and a new check starts nothing while it is busy.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "CPHttpRequest.h"

class CAppUpdateManager final : public CPHttpRequestCB {
  public:
    // How the manager reaches its window: queue a window message (never handle it inline).
    using PostMessageFn = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

    // The path of the check on the update server.
    static constexpr const char* kCheckPath = "/API/check/os_check";

    explicit CAppUpdateManager(PostMessageFn notifyWnd);
    ~CAppUpdateManager();
    CAppUpdateManager(const CAppUpdateManager&) = delete;
    CAppUpdateManager& operator=(const CAppUpdateManager&) = delete;

    // The server as scheme and host with an optional port ("http://127.0.0.1:8123"); the check
    // address is that server with kCheckPath. Anything else (a path, a query, user names, another
    // scheme) leaves the check address empty, and checks then send nothing.
    bool SetServer(const QString& server);
    void SetAppName(const QString& name);
    void SetAppSubName(const QString& name);

    // Starts one check: 0 when the current request is still busy (nothing is started), else 1.
    int CheckUpdate();
    QString BuildRequestUrl() const;
    QString GetUserAgent() const { return userAgent; }
    bool IsUpdateAvailable() const { return result == 1; }
    bool IsBusy() const { return request && request->IsBusy(); }

    void OnRequestComplete() override;

    PostMessageFn notifyWnd;
    QString checkUrl;
    QString requestUrl;
    QString version = QStringLiteral("0.0.0.0");
    QString lang;
    QString app;
    QString os;
    QString license;
    QString userAgent = QStringLiteral("WinHTTP Clinet/0.0.0.0");
    QString appSub;
    int result = -1;
    // Given to every new request; tests shorten them.
    struct Timeouts {
        int resolve = 5000, connect = 5000, send = 30000, receive = 30000;
    } timeouts;

  private:
    int PrepareRequest();
    int RunRequest();

    std::unique_ptr<CPHttpRequest> request;
};

// The ISO 639 name of the system's language ("en", "ja"); empty when the system names none.
QString GetSystemLanguage();

// The operating system as the user agent names it: "Linux 6.1".
struct OsVersion {
    QString name = QStringLiteral("Linux");
    unsigned major = 0;
    unsigned minor = 0;

    // Takes major and minor from the running kernel's release; false (both 0) when unreadable.
    bool Query();
    QString GetDisplayName() const;
    // The program's one record, queried when first asked for.
    static const OsVersion& Current();
};
