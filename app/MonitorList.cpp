#include "MonitorList.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

struct MonitorList {
    // nullopt before the first rebuild and after the list is freed.
    std::optional<std::vector<MonitorRecord>> records;
    MonitorSource source;
};

MonitorList& List() {
    static MonitorList list;
    return list;
}

// The desktop's work area, the whole screen less the panels, as the window manager publishes it
// on X11 (_NET_WORKAREA of the current desktop), in device pixels; nullopt elsewhere.
std::optional<QRect> DesktopWorkArea() {
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return std::nullopt;
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::char_traits<char>::length(name)), name),
            nullptr);
        const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    };
    // Reads up to n CARDINALs of a root window property, from the index-th on.
    const auto cardinals = [&](xcb_atom_t property, uint32_t index, uint32_t n) {
        std::vector<uint32_t> out;
        if (property == XCB_ATOM_NONE) return out;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, property, XCB_ATOM_CARDINAL, index, n), nullptr);
        if (r != nullptr && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    };
    const std::vector<uint32_t> desktop = cardinals(atom("_NET_CURRENT_DESKTOP"), 0, 1);
    const uint32_t index = desktop.empty() ? 0 : desktop[0];
    const std::vector<uint32_t> area = cardinals(atom("_NET_WORKAREA"), 4 * index, 4);
    if (area.size() < 4 || area[2] == 0 || area[3] == 0) return std::nullopt;
    return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                 static_cast<int>(area[3]));
}

// A monitor's work area: its rectangle less the panels. Qt's available geometry is that with one
// monitor, but the whole monitor with several on X11, where the desktop publishes one work area
// for the whole screen: the monitor's share of it is taken.
QRect MonitorWorkArea(const QScreen* s, const std::optional<QRect>& desktop) {
    if (!desktop) return s->availableGeometry();
    // The desktop's area is in device pixels; a scaled screen keeps its origin and scales the
    // rest, so the area is taken inwards to whole logical pixels.
    const QRect logical = s->geometry();
    const double scale = s->devicePixelRatio();
    const QRect device(logical.topLeft(), QSize(static_cast<int>(std::lround(logical.width() * scale)),
                                                static_cast<int>(std::lround(logical.height() * scale))));
    const QRect work = device.intersected(*desktop);
    if (work.isEmpty()) return s->availableGeometry();
    const auto inwards = [&](int v, int origin, bool up) {
        const double l = origin + (v - origin) / scale;
        return static_cast<int>(up ? std::ceil(l - 1e-9) : std::floor(l + 1e-9));
    };
    const int left = inwards(work.left(), logical.left(), true);
    const int top = inwards(work.top(), logical.top(), true);
    const int right = inwards(work.left() + work.width(), logical.left(), false);
    const int bottom = inwards(work.top() + work.height(), logical.top(), false);
    // The frame's borders are whole device pixels: on a screen scaled by a fraction a window's
    // frame in logical pixels may come out one pixel larger than its parts add up to, so a
    // window fitted to the area keeps that pixel free.
    const int slack = scale != std::floor(scale) ? 1 : 0;
    return QRect(QPoint(left, top), QPoint(right - 1 - slack, bottom - 1 - slack)).intersected(logical);
}

std::vector<MonitorRecord> ReadScreens() {
    std::vector<MonitorRecord> out;
    if (!qGuiApp) return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const std::optional<QRect> desktop = DesktopWorkArea();
    for (const QScreen* s : QGuiApplication::screens()) {
        MonitorRecord r;
        r.monitor = ToWinRect(s->geometry());
        r.work = ToWinRect(MonitorWorkArea(s, desktop));
        r.primary = s == primary;
        r.device = s->name();
        out.push_back(r);
    }
    return out;
}

}  // namespace

void SetMonitorSource(MonitorSource source) { List().source = std::move(source); }

void RefreshMonitorList() {
    MonitorList& l = List();
    l.records = l.source ? l.source() : ReadScreens();
}

bool GetWorkAreaAt(WinRect* out, int x, int y) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    const MonitorList& l = List();
    if (!l.records || l.records->empty()) {
        *out = WinRect{};
        return false;
    }
    for (const MonitorRecord& r : *l.records) {
        if (RectContains(r.monitor, x, y)) {
            *out = r.work;
            return true;
        }
    }
    *out = l.records->front().work;
    return false;
}

bool GetPrimaryWorkArea(WinRect* out) {
    const MonitorList& l = List();
    if (!l.records || l.records->empty()) {
        *out = WinRect{};
        return false;
    }
    for (const MonitorRecord& r : *l.records) {
        if (r.primary) {
            *out = r.work;
            return true;
        }
    }
    *out = l.records->front().work;
    return true;
}

bool MonitorLayoutChanged() {
    MonitorList& l = List();
    if (!l.records || l.records->empty()) return false;
    const std::vector<MonitorRecord> before = *l.records;
    RefreshMonitorList();
    return *l.records != before;
}

bool ClampRectToPrimaryWorkArea(WinRect* rect) {
    if (!List().records) RefreshMonitorList();
    WinRect work;
    if (!GetPrimaryWorkArea(&work)) return false;
    bool moved = false;
    if (rect->right >= work.right) {
        OffsetRect(*rect, work.right - rect->right, 0);
        moved = true;
    }
    if (rect->left < work.left) {
        OffsetRect(*rect, work.left - rect->left, 0);
        moved = true;
    }
    if (rect->bottom >= work.bottom) {
        OffsetRect(*rect, 0, work.bottom - rect->bottom);
        moved = true;
    }
    if (rect->top < work.top) {
        OffsetRect(*rect, 0, work.top - rect->top);
        moved = true;
    }
    return moved;
}

WinRect PlaceBesideWindow(const WinRect& owner, int w, int h) {
    if (!List().records) RefreshMonitorList();
    WinRect work;
    GetPrimaryWorkArea(&work);
    WinRect r{owner.right, owner.top, owner.right + w, owner.top + h};
    if (r.right > work.right && owner.left - w >= work.left)
        r = {owner.left - w, owner.top, owner.left, owner.top + h};
    ClampRectToPrimaryWorkArea(&r);
    return r;
}

const MonitorRecord* GetMonitorRecord(int i) {
    const MonitorList& l = List();
    if (!l.records || i < 0 || i >= static_cast<int>(l.records->size())) return nullptr;
    return &(*l.records)[static_cast<size_t>(i)];
}

int GetMonitorCount() {
    const MonitorList& l = List();
    return l.records ? static_cast<int>(l.records->size()) : 0;
}

void FreeMonitorList() { List().records.reset(); }
