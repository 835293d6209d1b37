// The firmware request service: the firmware puts a request code into the request byte and enters
// STOP mode; the simulator calls SimCallback on its thread, and the handler answers (as a rule)
// with exactly one interrupt request, which the firmware takes when the callback returns.
#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "U8Control.h"
#include "model/ModelLibrary.h"
#include "sim/SimU8.h"

namespace {

using std::chrono::milliseconds;

// How long a key wait waits for a key before it answers "no key": the 36 polls of 15 ms that
// the firmware's timing was made for.
constexpr milliseconds kKeyWaitTimeout{36 * 15};
constexpr uint32_t kQrChunkSize = 4096;

uint8_t ReadByte(uint32_t address) {
    uint8_t value = 0;
    ReadDataMemory(address, 1, &value);
    return value;
}

void WriteByte(uint32_t address, uint8_t value) { WriteDataMemory(address, 1, &value); }

void RaiseInterrupt(int bit) { WriteBitDataMemory(u8map::kInterruptRequest0, bit, 1); }

// The text at the QR area up to its zero byte, read in chunks and never past the end of data
// memory: a text without a zero byte ends there.
std::string ReadQrArea() {
    std::string text;
    std::array<uint8_t, kQrChunkSize> chunk;
    for (uint32_t address = u8map::kQrText; address <= u8map::kDataEnd; address += kQrChunkSize) {
        const uint32_t length = std::min<uint32_t>(kQrChunkSize, u8map::kDataEnd - address + 1);
        ReadDataMemory(address, length, chunk.data());
        const auto end = std::find(chunk.begin(), chunk.begin() + length, uint8_t{0});
        text.append(chunk.begin(), end);
        if (end != chunk.begin() + length) break;
    }
    return text;
}

}  // namespace

void U8Control::SimCallback(int reason, void* user) {
    if (user != nullptr) static_cast<U8Control*>(user)->ServeRequest(reason);
}

void U8Control::ServeRequest(int reason) {
    SetLcdBlank(false);
    // A stopping core leaves the firmware in STOP mode: it then stays still until the simulator
    // stops.
    if (reason != SimCallbackServiceRequest || gate.IsClosed()) return;
    uint64_t generation;
    {
        // A reset from the window's thread that the simulator has not carried out yet ends the
        // run that made this request. Serving it would hand that run a key meant for the next
        // one; the reset takes the same lock, so it is either seen here or comes after.
        std::lock_guard lock(requestLock);
        if (SimResetPending()) return;
        generation = CurrentGeneration();
    }
    switch (const uint8_t code = ReadByte(u8map::kRequestByte); static_cast<FirmwareRequest>(code)) {
        case FirmwareRequest::WaitKey:
            OnRequestWaitKey(generation);
            break;
        case FirmwareRequest::CheckBreak:
            OnRequestCheckBreak(generation);
            break;
        case FirmwareRequest::Notify:
            OnRequestNotify(generation);
            break;
        case FirmwareRequest::RefreshLcd:
            OnRequestRefreshLcd(generation);
            break;
        case FirmwareRequest::QrTextVersion11:
            OnRequestQrText(generation, 11);
            break;
        case FirmwareRequest::QrClose:
            OnRequestQrClose(generation);
            break;
        case FirmwareRequest::QrTextVersion3:
            OnRequestQrText(generation, 3);
            break;
        default:
            OnRequestTimer(generation);
            break;
    }
}

bool U8Control::SleepFor(uint64_t generation, milliseconds duration) {
    return gate.WaitFor(duration, [&] { return resetGeneration.load() != generation; });
}

template <typename Answer>
void U8Control::AnswerRequest(uint64_t generation, Answer answer) {
    std::lock_guard lock(requestLock);
    // After a reset the processor starts over: an answer meant for the old run would reach the new
    // one as a stray interrupt.
    if (generation != resetGeneration || gate.IsClosed()) return;
    answer();
}

void U8Control::OnRequestWaitKey(uint64_t generation) {
    ReadLcd();
    if (const auto text = GetQrText()) {
        if (!SendToWindow(WM_EMU_QR_CODE, 1, GetQrVersion())) return;
    }
    if (!SendToWindow(WM_EMU_LCD_REFRESH, 0, 0)) return;
    // The wait blocks on the queue: a key is taken the moment it is pushed, and an idle
    // calculator does not wake in between.
    const auto deadline = std::chrono::steady_clock::now() + kKeyWaitTimeout;
    const auto voided = [&] { return gate.IsClosed() || CurrentGeneration() != generation; };
    do {
        // A reset while the window handled the refresh voids this wait: a key pushed meanwhile
        // stays queued for the new run instead of being taken and dropped here.
        if (voided()) return;
        int32_t code1, code2;
        if (Pop(code1, code2)) {
            if (IsResetKey(code1, code2) != 0) {
                // The reset answers nothing: the processor starts over.
                ResetFromHost();
                return;
            }
            AnswerRequest(generation, [&] {
                WriteByte(u8map::kKeyCode1, static_cast<uint8_t>(code1));
                WriteByte(u8map::kKeyCode2, static_cast<uint8_t>(code2));
                RaiseInterrupt(u8map::kXi0IntBit);
            });
            return;
        }
    } while (WaitForKey(deadline, voided));
    AnswerRequest(generation, [] {
        WriteByte(u8map::kKeyCode1, 0);
        WriteByte(u8map::kKeyCode2, 0);
        RaiseInterrupt(u8map::kTm0IntBit);
    });
}

bool U8Control::PopBreakKey() {
    // Only the break key is taken: the keys typed while a calculation runs stay queued, in order,
    // for the key waits after it. The break key counts wherever it stands in the queue.
    int32_t code1, code2;
    if (!TakeFirst([](int32_t c1, int32_t c2) { return IsBreakKey(c1, c2) != 0; }, code1, code2)) return false;
    SetLcdBlank(false);
    Clear();
    return true;
}

void U8Control::OnRequestCheckBreak(uint64_t generation) {
    ReadLcd();
    SetLcdBlank(true);
    if (!SendToWindow(WM_EMU_LCD_REFRESH, 0, 0)) return;
    const uint8_t answer = PopBreakKey() ? 1 : 0;
    AnswerRequest(generation, [&] {
        WriteByte(u8map::kRequestByte, answer);
        RaiseInterrupt(u8map::kTm0IntBit);
    });
}

void U8Control::OnRequestNotify(uint64_t generation) {
    if (!SendToWindow(WM_EMU_CORE_NOTIFY, 0, 0)) return;
    AnswerRequest(generation, [] { RaiseInterrupt(u8map::kTm0IntBit); });
}

void U8Control::OnRequestRefreshLcd(uint64_t generation) {
    ReadLcd();
    if (!SendToWindow(WM_PAINT, 0, 0)) return;
    AnswerRequest(generation, [] { RaiseInterrupt(u8map::kTm0IntBit); });
}

void U8Control::OnRequestQrText(uint64_t generation, int32_t version) {
    AnswerRequest(generation, [&] {
        std::string text = ReadQrArea();
        {
            std::lock_guard lock(qrLock);
            qrVersion = version;
            // An empty text keeps the previous one.
            if (!text.empty()) qrText = std::move(text);
        }
        RaiseInterrupt(u8map::kTm0IntBit);
    });
}

void U8Control::OnRequestQrClose(uint64_t generation) {
    ClearQrText();
    if (!SendToWindow(WM_EMU_QR_CODE, 0, 0)) return;
    AnswerRequest(generation, [] { RaiseInterrupt(u8map::kTm0IntBit); });
}

void U8Control::OnRequestTimer(uint64_t generation) {
    const auto value = static_cast<uint16_t>(ReadByte(u8map::kTimerHigh) << 8 | ReadByte(u8map::kTimerLow));
    const milliseconds sleep = TimerRequestSleep(value);
    if (sleep.count() == 0) {
        std::this_thread::yield();
    } else if (!SleepFor(generation, sleep)) {
        return;
    }
    AnswerRequest(generation, [] {
        RaiseInterrupt(u8map::kTm0IntBit);
        WriteByte(u8map::kKeyCode1, 0);
        WriteByte(u8map::kKeyCode2, 0);
    });
}
