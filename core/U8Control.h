// The processor-simulator host: sets the simulator up with the calculator's memory map and
// interrupt table, writes the firmware image, starts, resets and stops the calculator, serves the
// firmware's host requests on the simulator thread, and keeps the display copy and the QR text.
//
// Threads: Start, RestoreRam, ReadRomVersion and Stop run on the window's thread; the request
// service on the simulator thread; Reset, ResetFromHost, ReadLcd and the accessors on either.
// Every request that changes what the firmware sees holds the request lock while it does, and a
// reset takes the same lock and voids the answer of a request that was in progress.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "CoreMessages.h"
#include "CoreNotify.h"
#include "HostMemoryMap.h"
#include "KeyCodeQD.h"
#include "LcdImage.h"
#include "ModelName.h"
#include "WindowCallGate.h"
#include "sim/SimU8.h"

// The firmware's request codes (the request byte); every other code is a timer request.
enum class FirmwareRequest : uint8_t {
    Timer = 0,
    WaitKey = 1,
    CheckBreak = 2,
    Notify = 3,
    RefreshLcd = 4,
    QrTextVersion11 = 5,
    QrClose = 6,
    QrTextVersion3 = 7,
};

// The 18 interrupt sources handed to the simulator: entry i has vector 0x08 + 2i, enable bit
// i % 8 of 0xF010 + i / 8 (entry 0, the watchdog, none) and request bit i % 8 of 0xF014 + i / 8.
std::array<InterruptTableEntry, 18> MakeInterruptTable();

// How long a timer request sleeps for the timer value (in 1/8 ms): 1 ms for 0, else value / 8
// rounded down; 0 only gives up the time slice.
constexpr std::chrono::milliseconds TimerRequestSleep(uint16_t value) {
    return std::chrono::milliseconds{value == 0 ? 1 : value / 8};
}

class U8Control : public KeyCodeQD {
  public:
    U8Control() = default;
    U8Control(const U8Control&) = delete;
    U8Control& operator=(const U8Control&) = delete;
    ~U8Control();

    // Sets the simulator up, writes the firmware, resets and starts it. window receives every
    // message of the core; the calling thread is the window's thread. window may be null.
    void Start(CoreNotify* window);
    // The nine firmware image writers, in order.
    void LoadFirmware();
    // Resets the calculator: zero key code bytes, blank display memory and copy, processor reset,
    // no QR text.
    void Reset();
    // Closes the QR window (WM_EMU_QR_CODE 0, 0), empties the key queue and resets.
    void ResetFromHost();
    // Copies display memory into the LCD image, publishes it and returns the copy.
    LcdImage ReadLcd();
    // Writes 8192 bytes of calculator RAM to data 0xD000.
    void RestoreRam(const uint8_t* data);
    // Reads the 8192 bytes of calculator RAM at data 0xD000 (for the save, after Stop).
    void ReadRam(uint8_t* out);
    // Ends the firmware: releases every wait of the simulator thread (a synchronous message
    // included), then stops the simulator. A second call does no harm.
    void Stop();
    // The ROM identification: 6 characters, 2 characters, and the 4-digit hexadecimal check,
    // into buffers of 7, 3 and 5 characters.
    void ReadRomVersion(wchar_t* version, wchar_t* subVersion, wchar_t* check);

    // The LCD image as last published (by a request, a reset or ReadLcd).
    LcdImage GetLcdImage() const;
    // The QR text that the firmware handed over, when there is one, and its version (11 or 3).
    std::optional<std::string> GetQrText() const;
    int32_t GetQrVersion() const;

    // The simulator's callback; user is the U8Control.
    static void SimCallback(int reason, void* user);

  private:
    void ServeRequest(int reason);
    void OnRequestWaitKey(uint64_t generation);
    void OnRequestCheckBreak(uint64_t generation);
    void OnRequestNotify(uint64_t generation);
    void OnRequestRefreshLcd(uint64_t generation);
    void OnRequestQrText(uint64_t generation, int32_t version);
    void OnRequestQrClose(uint64_t generation);
    void OnRequestTimer(uint64_t generation);
    // Takes the break key when it is queued (the queue is then emptied) and no other key.
    bool PopBreakKey();

    // Sends a message to the window and returns once it was handled (false when stopped first).
    bool SendToWindow(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Runs answer under the request lock unless a reset came since the request began or the core
    // is stopping; answer writes the reply and raises the interrupt.
    template <typename Answer>
    void AnswerRequest(uint64_t generation, Answer answer);
    uint64_t CurrentGeneration() const { return resetGeneration.load(); }
    // Sleeps on the simulator thread; false when the core stops or a reset voids the request.
    bool SleepFor(uint64_t generation, std::chrono::milliseconds duration);
    void PublishLcd(const LcdImage& image);
    void ClearQrText();

    CoreNotify* notifyWnd = nullptr;
    std::thread::id windowThread;
    bool started = false;
    WindowCallGate gate;

    // Serialises firmware-visible changes of the request service and of resets.
    std::mutex requestLock;
    // Counts resets; changed only under requestLock, read anywhere.
    std::atomic<uint64_t> resetGeneration{0};

    mutable std::mutex lcdLock;
    LcdImage lcdImage{};  // guarded by lcdLock

    mutable std::mutex qrLock;
    std::optional<std::string> qrText;  // guarded by qrLock
    int32_t qrVersion = 3;              // guarded by qrLock
};
