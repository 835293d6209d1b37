/*
 * Picks a window manager's close request for one window out of the native X11 events and passes it
 * to a handler. The constructor looks up the two atoms and installs the filter only if the delete
 * atom was found; the destructor tests the same atom. nativeEventFilter checks kind, content and
 * target before it asks the handler.
 */
#include "BlockedCloseRequests.h"

#include <QCoreApplication>
#include <utility>

#include "X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace {
uint32_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) return 0;
    const uint32_t atom = reply->atom;
    // xcb allocates the reply with malloc and leaves it to the caller to free.
    std::free(reply);
    return atom;
}
}  // namespace

BlockedCloseRequests::BlockedCloseRequests(QWidget* w, std::function<bool()> h)
    : window(w), handler(std::move(h)) {
    if (xcb_connection_t* connection = X11Connection()) {
        protocolsAtom = Atom(connection, "WM_PROTOCOLS");
        deleteAtom = Atom(connection, "WM_DELETE_WINDOW");
    }
    if (deleteAtom != 0) QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseRequests::~BlockedCloseRequests() {
    if (deleteAtom != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedCloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || window == nullptr || !handler) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as close requests are: 0xA1 & 0x7F gives
    // 0x21, which is XCB_CLIENT_MESSAGE (33).
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    // WM_PROTOCOLS messages carry other protocols too; the first data word tells which.
    if (request->format != 32 || request->type != protocolsAtom || request->data.data32[0] != deleteAtom)
        return false;
    // Only a window that exists natively can be the one asked; internalWinId makes none.
    const WId id = window->internalWinId();
    if (id == 0 || request->window != static_cast<xcb_window_t>(id)) return false;
    return handler();
}
