#include "U8Control.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "firmware/FirmwareImage.h"
#include "TextConvert.h"
#include "sim/SimU8.h"

namespace {

constexpr const char* kInterruptNames[18] = {
    "WDTINT",     "XI0INT",  "XI1INT",  "XI2INT",  "XI3INT",  "TM0INT",  "L256SINT", "L1024SINT", "L4096SINT",
    "L16384SINT", "SIO0INT", "I2C0INT", "I2C1INT", "BENDINT", "BLOWINT", "RTCINT",   "AL0INT",    "AL1INT",
};

void WriteByte(uint32_t address, uint8_t value) { WriteDataMemory(address, 1, &value); }

}  // namespace

std::array<InterruptTableEntry, 18> MakeInterruptTable() {
    std::array<InterruptTableEntry, 18> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        InterruptTableEntry& entry = table[i];
        entry.vector = 0x08 + 2 * i;
        // Entry 0, the watchdog, is non-maskable: it has no enable bit.
        entry.enableRegister = i == 0 ? 0 : 0xF010 + i / 8;
        entry.enableBit = static_cast<uint8_t>(i == 0 ? 0 : i % 8);
        entry.requestRegister = 0xF014 + i / 8;
        entry.requestBit = static_cast<uint8_t>(i % 8);
        std::strncpy(entry.name, kInterruptNames[i], sizeof entry.name - 1);
    }
    return table;
}

U8Control::~U8Control() {
    Stop();
    // The simulator outlives this object; it must not call back into it.
    if (started) SetCallbackFunc(nullptr, nullptr);
}

void U8Control::Start(CoreNotify* window) {
    notifyWnd = window;
    windowThread = std::this_thread::get_id();
    gate.Open();
    SetMemoryModel(1);
    SetCodeMemorySize(0, 0x3FFFF);
    SetDataMemorySize(0xD000, u8map::kDataEnd);
    SetRomWindowSize(0, 0xCFFF);
    SetCodeMemoryDefaultCode(0);
    const auto table = MakeInterruptTable();
    SetInterruptTable(static_cast<int>(table.size()), table.data());
    SetCallbackFunc(&U8Control::SimCallback, this);
    SetWait(0);
    const std::array<uint8_t, u8map::kMailboxSize> zeros{};
    WriteDataMemory(u8map::kMailbox, u8map::kMailboxSize, zeros.data());
    LoadFirmware();
    WriteByte(u8map::kStartFlag, 0);
    Reset();
    started = true;
    SimStart();
}

void U8Control::LoadFirmware() {
    WriteFirmwareImage1();
    WriteFirmwareImage2();
    WriteFirmwareImage3();
    WriteFirmwareImage4();
    WriteFirmwareImage5();
    WriteFirmwareImage6();
    WriteFirmwareImage7();
    WriteFirmwareImage8();
    WriteFirmwareImage9();
}

void U8Control::Reset() {
    {
        std::lock_guard lock(requestLock);
        ++resetGeneration;
        // The request byte goes back to 0 (a timer request) as well: a reset from inside a key
        // wait would otherwise leave it at 1, and the firmware's start-up waits, which write no
        // code, would be served as key waits that swallow the keys typed meanwhile.
        WriteByte(u8map::kRequestByte, 0);
        WriteByte(u8map::kKeyCode1, 0);
        WriteByte(u8map::kKeyCode2, 0);
        const LcdImage blank{};
        PublishLcd(blank);
        WriteDataMemory(kLcdAddress, kLcdImageSize, blank.data());
        SimReset();
        ClearQrText();
    }
    // A request that sleeps or waits for a key ends now instead of holding the new run back.
    gate.Wake();
    WakeWaiters();
}

void U8Control::ResetFromHost() {
    SendToWindow(WM_EMU_QR_CODE, 0, 0);
    Clear();
    Reset();
}

LcdImage U8Control::ReadLcd() {
    LcdImage image{};
    ReadDataMemory(kLcdAddress, kLcdImageSize, image.data());
    PublishLcd(image);
    return image;
}

void U8Control::RestoreRam(const uint8_t* data) { WriteDataMemory(0xD000, 0x2000, data); }

void U8Control::ReadRam(uint8_t* out) { ReadDataMemory(0xD000, 0x2000, out); }

void U8Control::Stop() {
    gate.Close();
    WakeWaiters();
    // With every wait released the callback returns at once, and the simulator's stop waits for
    // its thread to end: no firmware code runs afterwards, so no sleep is needed after it.
    if (started) SimStop();
}

void U8Control::ReadRomVersion(wchar_t* version, wchar_t* subVersion, wchar_t* check) {
    char text[7] = {};
    ReadDataMemory(u8map::kRomVersion, 6, reinterpret_cast<uint8_t*>(text));
    AnsiToWide(text, version, 7);
    char sub[3] = {};
    ReadDataMemory(u8map::kRomSubVersion, 2, reinterpret_cast<uint8_t*>(sub));
    AnsiToWide(sub, subVersion, 3);
    uint8_t sum[2] = {};
    ReadDataMemory(u8map::kRomChecksum, 2, sum);
    char digits[5];
    std::snprintf(digits, sizeof digits, "%02x%02x", sum[0], sum[1]);
    AnsiToWide(digits, check, 5);
}

LcdImage U8Control::GetLcdImage() const {
    std::lock_guard lock(lcdLock);
    return lcdImage;
}

std::optional<std::string> U8Control::GetQrText() const {
    std::lock_guard lock(qrLock);
    return qrText;
}

int32_t U8Control::GetQrVersion() const {
    std::lock_guard lock(qrLock);
    return qrVersion;
}

void U8Control::PublishLcd(const LcdImage& image) {
    std::lock_guard lock(lcdLock);
    lcdImage = image;
}

void U8Control::ClearQrText() {
    std::lock_guard lock(qrLock);
    qrText.reset();
}

bool U8Control::SendToWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (notifyWnd == nullptr) return !gate.IsClosed();
    if (std::this_thread::get_id() == windowThread) {
        notifyWnd->OnCoreMessage(message, wParam, lParam);
        return true;
    }
    CoreNotify* window = notifyWnd;
    return gate.Call(*window,
                     [window, message, wParam, lParam] { window->OnCoreMessage(message, wParam, lParam); });
}
