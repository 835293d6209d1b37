// Numbers of the window messages that the core and the windows exchange. Every one is addressed
// to the main window; the core itself sends WM_EMU_CORE_NOTIFY, WM_EMU_LCD_REFRESH,
// WM_EMU_QR_CODE and WM_PAINT (through CoreNotify), the others are the windows' own.
#pragma once

#include <cstdint>

inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_APP = 0x8000;

enum CoreMessage : uint32_t {
    WM_EMU_POPUP_KEY = WM_APP + 100,
    WM_EMU_CORE_NOTIFY = WM_APP + 103,  // firmware request 3; wParam 0, lParam 0; nothing to do
    WM_EMU_LCD_REFRESH = WM_APP + 104,  // key wait and break check; draw LcdImage with lcdBlank
    WM_EMU_QR_CODE = WM_APP + 105,      // wParam 1: show QR text, lParam its version; 0: close
    WM_EMU_QR_CLOSED = WM_APP + 106,
    WM_EMU_GET_DISPLAY = WM_APP + 107,
    WM_EMU_POPUP_CLOSED = WM_APP + 108,
    WM_EMU_KEYLOG_CLOSED = WM_APP + 109,
    WM_EMU_KEYLOG_FULL = WM_APP + 110,
    WM_EMU_UPDATE_CHECKED = WM_APP + 200,
};
