#include "MonitorList.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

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

std::vector<MonitorRecord> ReadScreens() {
    std::vector<MonitorRecord> out;
    if (!qGuiApp) return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        MonitorRecord r;
        r.monitor = ToWinRect(s->geometry());
        r.work = ToWinRect(s->availableGeometry());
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
    if (r.right > work.right && owner.left - w >= work.left) r = {owner.left - w, owner.top, owner.left, owner.top + h};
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
