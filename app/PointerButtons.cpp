#include "PointerButtons.h"

#include <QGuiApplication>

#ifdef U8_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

bool MouseButtonsHeld() {
#ifdef U8_HAVE_XCB
    // The window manager grabs the pointer for a drag: only the X server knows the buttons then.
    auto* x11 = qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (screen != nullptr) {
            xcb_query_pointer_reply_t* reply =
                xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
            if (reply != nullptr) {
                const bool held =
                    (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
                std::free(reply);
                if (held) return true;
            }
        }
    }
#endif
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}
