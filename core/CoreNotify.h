// How the core reaches its window: the only way from the simulator thread to the user interface.
//
// Contract (see README.md): PostToWindow is called on the simulator thread and must only queue
// the call for the window's thread and return; the core itself waits until the call has run and
// Stop() releases that wait. OnCoreMessage runs on the window's thread, inside such a call (or
// directly, when the core is already on the window's thread), and may read the core's accessors.
#pragma once

#include <cstdint>
#include <functional>

class CoreNotify {
  public:
    // Queue call to run once on the window's thread; never run it inline and never block. A call
    // may be dropped only when the window is going away (the core is stopped then anyway).
    virtual void PostToWindow(std::function<void()> call) = 0;
    // One message from the core: WM_EMU_CORE_NOTIFY, WM_EMU_LCD_REFRESH, WM_EMU_QR_CODE or
    // WM_PAINT (CoreMessages.h), with its two parameters.
    virtual void OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

  protected:
    ~CoreNotify() = default;
};
