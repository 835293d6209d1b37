#include "PointerButtons.h"

#include <QGuiApplication>
#include <utility>

#include "X11Connection.h"

#include <cstdlib>

bool MouseButtonsHeld() {
    // The window manager grabs the pointer for a drag: only the X server knows the buttons then.
    if (xcb_connection_t* connection = X11Connection()) {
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
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

namespace {
// While a drag is under way, how often the mouse buttons are looked at for the release.
constexpr int kDragCheckMs = 30;
}  // namespace

DragEndWatch::DragEndWatch(std::function<void()> endedCall, QObject* parent)
    : QObject(parent), ended(std::move(endedCall)) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &DragEndWatch::Check);
}

void DragEndWatch::Changed() {
    if (!timer.isActive()) timer.start(0);
}

void DragEndWatch::Stop() { timer.stop(); }

void DragEndWatch::Check() {
    if (MouseButtonsHeld()) {
        timer.start(kDragCheckMs);
        return;
    }
    if (ended) ended();
}
