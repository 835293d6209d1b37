// A size that the user gives a window by dragging its edge. On X11 it comes from the X server,
// as a window manager's does, so the program learns it from the server and never ahead of it;
// offscreen it is a plain resize.
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

inline void UserResize(QWidget* window, QSize client) {
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (x11 != nullptr) {
        const uint32_t size[] = {static_cast<uint32_t>(client.width()),
                                 static_cast<uint32_t>(client.height())};
        xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(window->winId()),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(x11->connection());
        return;
    }
    window->resize(client);
}
