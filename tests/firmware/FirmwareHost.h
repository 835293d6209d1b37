// A synchronous stand-in for the emulator core: runs the built firmware image on one simulator
// instance and serves its host requests in the same thread, without sleeping, logging each
// request. Keys are queued by name (the model's key table) or as raw code pairs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/HostMemoryMap.h"
#include "core/LcdImage.h"
#include "sim/U8Core.h"

namespace fwtest {

// The service mailbox and the registers the requests use, as the core has them.
using u8map::kKeyCode1;
using u8map::kKeyCode2;
using u8map::kRequestByte;

struct Request {
    int code;                  // the request byte at the standby entry
    uint16_t wait;             // 0xF020/0xF021 at the standby entry
    uint64_t atCount;          // instructions executed before it
    uint8_t indicators[32];    // the LCD buffer's indicator row at the standby entry
    std::vector<uint8_t> lcd;  // the host's copy of the LCD buffer, for the requests that copy it
};

struct KeyPair {
    uint8_t code1, code2;
};

class FirmwareHost {
  public:
    // Loads the image into a fresh simulator as the core does: mailbox zeroed, image written,
    // 0xF050 = 0, reset. Nothing runs yet.
    FirmwareHost();

    u8sim::Core& Core() { return core_; }
    // Calls firmware routine `name` with the registers as set, returning to `returnAddress`;
    // the processor is reset first so no standby of the running firmware is in the way.
    u8sim::RunResult CallRoutine(const std::string& name, uint32_t returnAddress, uint16_t er0 = 0);

    // Runs until the firmware waits for a key while no key is queued. Returns false when the
    // instruction budget runs out first (a hang).
    bool RunUntilKeyWait(uint64_t budget = 40'000'000);
    // Runs until `requests` more requests have been served (or the budget runs out).
    bool RunRequests(int requests, uint64_t budget = 40'000'000);

    // Queues keys; they are handed over one per key wait.
    void Queue(KeyPair pair) { keys_.push_back(pair); }
    void Queue(const std::string& name);
    // Queues the named keys (space separated) and runs until the firmware waits again.
    bool Press(const std::string& names);

    // A reset by the host: request and key code bytes and LCD buffer zeroed, processor restarted.
    void HostReset();

    // How the host answers a key wait without a key: by default it does not (the run stops);
    // with answerTimeouts set it answers each as a time-out, at most timeoutBudget times.
    bool answerTimeouts = false;
    int timeoutBudget = 0;
    // The CheckBreak answer; called for each break check with its number (0, 1, ...).
    std::function<uint8_t(int)> breakAnswer = [](int) { return uint8_t{0}; };

    const std::vector<Request>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The LCD buffer as the host copied it at the last key wait, break check or refresh.
    const std::vector<uint8_t>& LastLcdCopy() const { return lcdCopy_; }
    // The current LCD buffer (2048 bytes).
    std::vector<uint8_t> Lcd() const;

    uint8_t Data(uint32_t address) const { return core_.ReadData(address); }
    uint16_t Word(uint32_t address) const {
        return static_cast<uint16_t>(Data(address) | (Data(address + 1) << 8));
    }
    // `length` bytes from `address` as characters.
    std::string DataText(uint32_t address, size_t length) const;
    void SetData(uint32_t address, uint8_t value) { core_.WriteData(address, value); }
    std::vector<uint8_t> Ram() const;  // 0xD000-0xEFFF
    void SetRam(const std::vector<uint8_t>& ram);

    // The text of text row `row` (0-6) of the LCD buffer, decoded with the firmware's font
    // (tools/runner/LcdText: trailing blanks removed; an unknown cell reads as '?').
    std::string Text(int row) const { return TextOf(Lcd(), row); }
    static std::string TextOf(const std::vector<uint8_t>& lcd, int row);
    // Whether indicator byte `index` (0-31) of the LCD buffer is lit.
    bool Indicator(int index) const {
        return (core_.ReadData(kLcdAddress + static_cast<uint32_t>(index)) & 1) != 0;
    }
    // The display as text rows and a dot picture, for failure messages.
    std::string Screen() const;

    // Symbol address from the firmware's map.
    static uint32_t Symbol(const std::string& name);

  private:
    bool RunUntil(const std::function<bool()>& done, uint64_t budget);
    bool CanAnswerKeyWait() const;
    void Serve(int code, Request* entry);
    void CopyLcd(Request* entry);
    void LogRequest();

    u8sim::Core core_;
    std::deque<KeyPair> keys_;
    std::vector<Request> log_;
    std::vector<uint8_t> lcdCopy_;
    bool waitingForKey_ = false;
    int breakChecks_ = 0;
};

// A fixture whose firmware has started and waits for the first key.
class BootedFirmware : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(host.RunUntilKeyWait()) << host.Screen(); }
    FirmwareHost host;
};

}  // namespace fwtest
