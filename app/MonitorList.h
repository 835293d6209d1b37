// The one process-wide list of display monitors with their work areas (screen less panels),
// rebuilt on demand. Windows are placed and clamped against it. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "RectOps.h"

struct MonitorRecord {
    WinRect monitor;  // the screen's rectangle in desktop coordinates
    WinRect work;     // its available area
    bool primary = false;
    QString device;
    friend bool operator==(const MonitorRecord&, const MonitorRecord&) = default;
};

// Where the records come from; the default reads QGuiApplication's screens. Tests install a
// fixed layout; an empty function restores the default.
using MonitorSource = std::function<std::vector<MonitorRecord>()>;
void SetMonitorSource(MonitorSource source);

void RefreshMonitorList();
// The work area of the first monitor holding (x, y), negative coordinates taken as 0. When none
// holds it: the first monitor's work area and false; with no monitor the empty rectangle and false.
bool GetWorkAreaAt(WinRect* out, int x, int y);
// The primary monitor's work area (the first record when none is marked primary).
bool GetPrimaryWorkArea(WinRect* out);
// Rebuilds the list; true when the layout differs from the one before. False with no list yet.
bool MonitorLayoutChanged();
// Shifts the rectangle into the primary work area keeping its size; true when a rule applied.
bool ClampRectToPrimaryWorkArea(WinRect* rect);
// Where a w x h tool window goes beside the owner's window rectangle: to its right with the top
// edges level, or to its left when the primary work area has no room on the right; then shifted
// into that work area like ClampRectToPrimaryWorkArea.
WinRect PlaceBesideWindow(const WinRect& owner, int w, int h);
const MonitorRecord* GetMonitorRecord(int i);
int GetMonitorCount();
void FreeMonitorList();
