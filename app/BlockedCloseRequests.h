// Qt drops the window manager's close request for a window that a modal dialog blocks: with the
// About box up, the main window's close box, Alt+F4 on it or a task bar's close would do
// nothing. This filter sees the request (WM_DELETE_WINDOW, X11) on its way in and offers it to
// a handler, which says whether it took it; a request it leaves goes on to Qt as before.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class BlockedCloseRequests : public QAbstractNativeEventFilter {
  public:
    // Filters the requests for window, from now until this object goes.
    BlockedCloseRequests(QWidget* window, std::function<bool()> handler);
    ~BlockedCloseRequests() override;
    BlockedCloseRequests(const BlockedCloseRequests&) = delete;
    BlockedCloseRequests& operator=(const BlockedCloseRequests&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window;
    std::function<bool()> handler;
    // The atoms of the request; 0 where the program does not run on X11.
    uint32_t protocolsAtom = 0;
    uint32_t deleteAtom = 0;
};
