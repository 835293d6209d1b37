// The program's connection to the X server, for the few things that Qt does not tell: null on
// any other platform (offscreen, Wayland).
#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>

inline xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}
