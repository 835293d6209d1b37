// Numbers of the windows' own messages to the main window (the tool windows, the update check),
// beside the core's (core/CoreMessages.h) in the same WM_APP range.
#pragma once

#include <cstdint>

#include "core/CoreMessages.h"

enum AppMessage : uint32_t {
    WM_EMU_POPUP_KEY = WM_APP + 100,
    WM_EMU_QR_CLOSED = WM_APP + 106,
    WM_EMU_GET_DISPLAY = WM_APP + 107,
    WM_EMU_POPUP_CLOSED = WM_APP + 108,
    WM_EMU_KEYLOG_CLOSED = WM_APP + 109,
    WM_EMU_KEYLOG_FULL = WM_APP + 110,
    WM_EMU_UPDATE_CHECKED = WM_APP + 200,
};
