// Numbers of the window messages that the core sends (through CoreNotify), every one addressed to
// the main window. The windows' own messages are the application's (app/AppMessages.h).
#pragma once

#include <cstdint>

inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_APP = 0x8000;

enum CoreMessage : uint32_t {
    WM_EMU_CORE_NOTIFY = WM_APP + 103,  // firmware request 3; wParam 0, lParam 0; nothing to do
    WM_EMU_LCD_REFRESH = WM_APP + 104,  // key wait and break check; draw LcdImage with lcdBlank
    WM_EMU_QR_CODE = WM_APP + 105,      // wParam 1: show QR text, lParam its version; 0: close
};
