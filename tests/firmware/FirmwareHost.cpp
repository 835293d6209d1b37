/*
 * Runs the firmware on the simulated core and answers its standby requests in the calling thread.
 * RunUntil alternates between running the core and Serve: each stop is logged first, then answered
 * by raising an interrupt request bit after any reply has been written to data memory. Keys are
 * queued ahead and taken one per key wait. When no answer is available, waitingForKey_ stays set
 * and the run ends; a later run resumes that same wait once a key is queued. The display is read
 * straight from data memory.
 */
#include "FirmwareHost.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/LcdImage.h"
#include "model/KeyTable.h"
#include "tools/runner/LcdText.h"

namespace fwtest {
namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

LcdImage ImageOf(const std::vector<uint8_t>& lcd) {
    LcdImage image{};
    // The zeroed image keeps blank dots where `lcd` is shorter, and a longer buffer is cut off.
    std::copy_n(lcd.begin(), std::min(lcd.size(), image.size()), image.begin());
    return image;
}

const std::map<std::string, uint32_t>& SymbolMap() {
    // Parsed once on first use and then shared. A name listed twice keeps its last address; an
    // unreadable map leaves the table empty, so Symbol throws.
    static const std::map<std::string, uint32_t> map = [] {
        std::map<std::string, uint32_t> m;
        std::ifstream in(U8_FIRMWARE_MAP);
        std::string name, address;
        while (in >> name >> address) m[name] = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
        return m;
    }();
    return map;
}

}  // namespace

FirmwareHost::FirmwareHost() {
    static const std::vector<uint8_t> image = ReadFile(U8_FIRMWARE_BIN);
    std::vector<u8sim::InterruptSource> sources;
    for (uint32_t i = 0; i < 18; ++i) {
        u8sim::InterruptSource s;
        // Eight sources share a register: i = 9 gives vector 0x1A, enable bit 1 of 0xF011 and
        // request bit 1 of 0xF015.
        s.vector = 0x08 + 2 * i;
        s.enableRegister = i == 0 ? 0 : 0xF010 + i / 8;
        s.enableBit = static_cast<uint8_t>(i % 8);
        s.requestRegister = 0xF014 + i / 8;
        s.requestBit = static_cast<uint8_t>(i % 8);
        sources.push_back(s);
    }
    core_.SetInterruptSources(sources);
    for (uint32_t i = 0; i < u8map::kMailboxSize; ++i) core_.WriteData(u8map::kMailbox + i, 0);
    core_.WriteCode(0, image);
    core_.WriteData(u8map::kStartFlag, 0);
    // Reset comes after the image is written because the reset vector is part of that image.
    core_.Reset();
}

void FirmwareHost::Queue(const std::string& name) {
    const KeyDef* key = FindKeyDef(name);
    if (!key) throw std::invalid_argument("no key named " + name);
    keys_.push_back({static_cast<uint8_t>(key->code1), static_cast<uint8_t>(key->code2)});
}

// The names are queued before anything runs, and the first key answers a wait that is already
// pending. An unknown name throws with the earlier ones still queued.
bool FirmwareHost::Press(const std::string& names) {
    std::istringstream in(names);
    std::string name;
    while (in >> name) Queue(name);
    return RunUntilKeyWait();
}

std::vector<uint8_t> FirmwareHost::Lcd() const {
    std::vector<uint8_t> lcd(2048);
    for (uint32_t i = 0; i < lcd.size(); ++i) lcd[i] = core_.ReadData(kLcdAddress + i);
    return lcd;
}

void FirmwareHost::CopyLcd(Request* entry) {
    lcdCopy_ = Lcd();
    if (entry) entry->lcd = lcdCopy_;
}

bool FirmwareHost::CanAnswerKeyWait() const {
    return !keys_.empty() || (answerTimeouts && timeoutBudget > 0);
}

bool FirmwareHost::RunUntil(const std::function<bool()>& done, uint64_t budget) {
    const uint64_t end = core_.InstructionCount() + budget;
    for (;;) {
        if (done()) return true;
        if (waitingForKey_) {
            if (!CanAnswerKeyWait()) return false;
            // The wait was logged when the firmware entered it, so it resumes without an entry and
            // does not count towards RunRequests.
            Serve(1, nullptr);
            continue;
        }
        // Also keeps the unsigned subtraction below from wrapping.
        if (core_.InstructionCount() >= end) return false;
        const u8sim::RunResult r = core_.Run(end - core_.InstructionCount());
        if (r == u8sim::RunResult::kStandby && core_.InStop()) {
            LogRequest();
            // Serve adds nothing to log_, so the pointer to the newest entry stays valid during
            // the call.
            Serve(log_.back().code, &log_.back());
        } else if (r == u8sim::RunResult::kBudgetUsed) {
            return false;
        }
    }
}

bool FirmwareHost::RunUntilKeyWait(uint64_t budget) {
    // A key queued since the wait began makes it answerable again, so the flag alone would end the
    // run too early.
    return RunUntil([this] { return waitingForKey_ && !CanAnswerKeyWait(); }, budget);
}

bool FirmwareHost::RunRequests(int requests, uint64_t budget) {
    const size_t target = log_.size() + static_cast<size_t>(requests);
    return RunUntil([this, target] { return log_.size() >= target; }, budget);
}

void FirmwareHost::LogRequest() {
    Request r{};
    r.code = core_.ReadData(kRequestByte);
    // Low byte 0x40 and high byte 0x06 give 0x0640, the wait the tests look for after a refused
    // key.
    r.wait =
        static_cast<uint16_t>(core_.ReadData(u8map::kTimerLow) | (core_.ReadData(u8map::kTimerHigh) << 8));
    r.atCount = core_.InstructionCount();
    for (uint32_t i = 0; i < 32; ++i) r.indicators[i] = core_.ReadData(kLcdAddress + i);
    log_.push_back(r);
}

// Answers request `code` the way the core does (without sleeping); `entry` is its new log
// entry, or null when a key wait that had to wait for a key is answered.
void FirmwareHost::Serve(int code, Request* entry) {
    constexpr int kXi0 = 1, kTm0 = 5;
    int bit = kTm0;
    switch (code) {
        case 1:  // WaitKey
            if (entry) CopyLcd(entry);
            if (keys_.empty()) {
                if (!(answerTimeouts && timeoutBudget > 0)) {
                    // No interrupt is raised on this path, so the firmware stays in standby until
                    // RunUntil serves the wait again.
                    waitingForKey_ = true;
                    return;
                }
                --timeoutBudget;
                // A time-out is told from a key twice over: both codes are 0 and the timer bit is
                // raised instead of the key bit.
                core_.WriteData(kKeyCode1, 0);
                core_.WriteData(kKeyCode2, 0);
            } else {
                const KeyPair k = keys_.front();
                keys_.pop_front();
                core_.WriteData(kKeyCode1, k.code1);
                core_.WriteData(kKeyCode2, k.code2);
                bit = kXi0;
            }
            break;
        case 2:  // CheckBreak
            CopyLcd(entry);
            // The answer replaces the request code in the same byte. The check number runs on
            // across HostReset.
            core_.WriteData(kRequestByte, breakAnswer(breakChecks_++));
            break;
        case 3:  // Notify
            break;
        case 4:  // RefreshLcd
            CopyLcd(entry);
            break;
        default:  // Timer
            core_.WriteData(kKeyCode1, 0);
            core_.WriteData(kKeyCode2, 0);
            break;
    }
    waitingForKey_ = false;
    core_.WriteDataBit(u8map::kInterruptRequest0, bit, true);
}

// The key queue, the log and the break check count survive, and nothing runs until the next run
// call.
void FirmwareHost::HostReset() {
    // The request byte goes back to 0 too, so the start-up's waits are timed waits as at the
    // first start (a host may leave it; see LeavesARequestCodeOfTheLastRunUntouched...).
    core_.WriteData(kRequestByte, 0);
    core_.WriteData(kKeyCode1, 0);
    core_.WriteData(kKeyCode2, 0);
    for (uint32_t i = 0; i < 2048; ++i) core_.WriteData(kLcdAddress + i, 0);
    waitingForKey_ = false;
    core_.Reset();
}

std::string FirmwareHost::DataText(uint32_t address, size_t length) const {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += static_cast<char>(Data(address + static_cast<uint32_t>(i)));
    return s;
}

std::vector<uint8_t> FirmwareHost::Ram() const {
    std::vector<uint8_t> ram(0x2000);
    for (uint32_t i = 0; i < ram.size(); ++i) ram[i] = core_.ReadData(0xD000 + i);
    return ram;
}

// A shorter vector leaves the rest of RAM alone; more than 0x2000 bytes would write past 0xEFFF.
void FirmwareHost::SetRam(const std::vector<uint8_t>& ram) {
    for (uint32_t i = 0; i < ram.size(); ++i) core_.WriteData(0xD000 + i, ram[i]);
}

std::string FirmwareHost::TextOf(const std::vector<uint8_t>& lcd, int row) {
    return DecodeTextRows(ImageOf(lcd))[static_cast<size_t>(row)];
}

std::string FirmwareHost::Screen() const {
    const LcdImage image = ImageOf(Lcd());
    std::string out = "indicators:";
    for (int i = 0; i < 24; ++i)
        if (Indicator(i)) out += " " + std::to_string(i);
    out += "\n";
    const std::vector<std::string> text = DecodeTextRows(image);
    for (size_t row = 0; row < text.size(); ++row)
        out += "text " + std::to_string(row) + ": " + text[row] + "\n";
    for (const std::string& dots : DotRows(image)) out += dots + "\n";
    return out;
}

// The call goes straight to the core and not through RunUntil, so host requests made by the
// routine are neither logged nor served.
u8sim::RunResult FirmwareHost::CallRoutine(const std::string& name, uint32_t returnAddress, uint16_t er0) {
    core_.Reset();
    waitingForKey_ = false;
    core_.Regs().SetEr(0, er0);
    return core_.Call(Symbol(name), returnAddress, 100'000);
}

uint32_t FirmwareHost::Symbol(const std::string& name) {
    const auto& map = SymbolMap();
    const auto it = map.find(name);
    if (it == map.end()) throw std::invalid_argument("no firmware symbol " + name);
    return it->second;
}

}  // namespace fwtest
