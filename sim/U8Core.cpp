// Memory map, reset, the run loop's slow path, interrupts and standby of the core.
#include "U8Core.h"

#include <algorithm>
#include <utility>

namespace u8sim {

namespace {

// Unmapped pages read from here.
constexpr std::array<uint8_t, 256> kZeroPage{};

}  // namespace

Core::Core()
    : code_(kCodeSpaceSize + 2, 0),
      codeWritten_(kCodeSpaceSize, false),
      readPages_(std::make_unique<std::array<const uint8_t*, 65536>>()),
      writePages_(std::make_unique<std::array<uint8_t*, 65536>>()) {
    data_.assign(dataLast_ - dataFirst_ + 1, 0);
    RebuildPages();
    Reset();
}

Core::~Core() = default;

bool Core::SetCodeMemoryRange(uint32_t first, uint32_t last) {
    if (first > last || last >= kCodeSpaceSize) return false;
    codeFirst_ = first;
    codeLast_ = last;
    RebuildPages();
    return true;
}

bool Core::SetDataMemoryRange(uint32_t first, uint32_t last) {
    if (first > last || last >= kDataSpaceSize) return false;
    std::vector<uint8_t> fresh(last - first + 1, 0);
    // Keep what overlaps, so that re-configuring does not lose RAM contents.
    for (uint32_t a = std::max(first, dataFirst_); a <= std::min(last, dataLast_); ++a) {
        fresh[a - first] = data_[a - dataFirst_];
    }
    data_ = std::move(fresh);
    dataFirst_ = first;
    dataLast_ = last;
    RebuildPages();
    return true;
}

bool Core::SetRomWindow(uint32_t first, uint32_t last) {
    if (first > last || last > 0xFFFF) return false;
    romWindow_ = true;
    romFirst_ = first;
    romLast_ = last;
    RebuildPages();
    return true;
}

void Core::SetDefaultCode(uint8_t code) {
    defaultCode_ = code;
    for (uint32_t a = 0; a < kCodeSpaceSize; ++a) {
        if (!codeWritten_[a]) code_[a] = code;
    }
}

void Core::SetInterruptSources(std::vector<InterruptSource> sources) {
    sources_ = std::move(sources);
    for (auto& s : sources_) {
        s.enableBit &= 7;
        s.requestBit &= 7;
        s.vector &= kCodeSpaceSize - 2;
    }
    RebuildPages();
    Raise(kAttnIrqPoll);
}

bool Core::WriteCode(uint32_t address, std::span<const uint8_t> bytes) {
    if (bytes.empty() || address < codeFirst_ || address > codeLast_ ||
        bytes.size() - 1 > codeLast_ - address) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), code_.begin() + address);
    for (uint32_t i = 0; i < bytes.size(); ++i) codeWritten_[address + i] = true;
    return true;
}

uint8_t Core::ReadCode(uint32_t address) const { return address < kCodeSpaceSize ? code_[address] : 0; }

const uint8_t* Core::LocateRead(uint32_t a) const {
    const uint32_t seg = a >> 16;
    if (seg == 0 && romWindow_ && a >= romFirst_ && a <= romLast_) {
        return a >= codeFirst_ && a <= codeLast_ ? &code_[a] : nullptr;
    }
    if (seg >= 1 && seg < 16 && a >= codeFirst_ && a <= codeLast_) return &code_[a];
    if (a >= dataFirst_ && a <= dataLast_) return &data_[a - dataFirst_];
    return nullptr;
}

uint8_t* Core::LocateWrite(uint32_t a) {
    const uint32_t seg = a >> 16;
    if (seg == 0 && romWindow_ && a >= romFirst_ && a <= romLast_) return nullptr;
    if (seg >= 1 && seg < 16 && a >= codeFirst_ && a <= codeLast_) return nullptr;
    if (a >= dataFirst_ && a <= dataLast_) return &data_[a - dataFirst_];
    return nullptr;
}

void Core::RebuildPages() {
    // A page is uniform unless a range boundary falls inside it; uniform pages get a direct
    // pointer so that ordinary loads and stores skip the map lookup.
    const uint32_t bounds[] = {romFirst_, romLast_ + 1, codeFirst_, codeLast_ + 1, dataFirst_, dataLast_ + 1};
    std::vector<bool> slow(65536, false);
    for (uint32_t b : bounds) {
        // All bounds are data addresses: the ROM window lies in segment 0 and code-mapped
        // segments use the code address as the data address.
        if ((b & 0xFF) && b < kDataSpaceSize) slow[b >> 8] = true;
    }
    for (uint32_t a : {kDsrAddress, kStopAcceptorAddress, kStandbyControlAddress}) slow[a >> 8] = true;
    for (const auto& s : sources_) {
        if (s.enableRegister) slow[(s.enableRegister & (kDataSpaceSize - 1)) >> 8] = true;
        slow[(s.requestRegister & (kDataSpaceSize - 1)) >> 8] = true;
    }
    auto& rd = *readPages_;
    auto& wr = *writePages_;
    for (uint32_t p = 0; p < 65536; ++p) {
        if (slow[p]) {
            rd[p] = nullptr;
            wr[p] = nullptr;
            continue;
        }
        const uint32_t base = p << 8;
        const uint8_t* r = LocateRead(base);
        uint8_t* w = LocateWrite(base);
        rd[p] = r ? r : kZeroPage.data();
        wr[p] = w ? w : sinkPage_.data();
    }
}

uint8_t Core::ReadSlow(uint32_t a) const {
    if (a == kDsrAddress) return regs_.dsr;
    const uint8_t* p = LocateRead(a);
    return p ? *p : 0;
}

void Core::WriteSlow(uint32_t a, uint8_t v) {
    if (a == kStopAcceptorAddress) {
        // 0x5n then 0xAn arms the acceptor; anything else starts the sequence over.
        if ((v & 0xF0) == 0x50) {
            acceptor_ = 1;
        } else if ((v & 0xF0) == 0xA0 && acceptor_ == 1) {
            acceptor_ = 2;
        } else {
            acceptor_ = 0;
        }
        return;
    }
    if (a == kStandbyControlAddress) {
        if ((v & 0x02) && acceptor_ == 2) {
            EnterStandby(Standby::kStop);
        } else if (v & 0x01) {
            EnterStandby(Standby::kHalt);
        }
        v &= static_cast<uint8_t>(~0x03);  // the mode bits read back as 0 once the mode ends
    }
    if (a == kDsrAddress) {
        regs_.dsr = v;
        return;
    }
    if (uint8_t* p = LocateWrite(a)) *p = v;
    Raise(kAttnIrqPoll);
}

uint8_t Core::ReadData(uint32_t address) const { return ReadSlow(address & (kDataSpaceSize - 1)); }

void Core::WriteData(uint32_t address, uint8_t value) {
    address &= kDataSpaceSize - 1;
    if (address == kDsrAddress) {
        regs_.dsr = value;
    } else if (uint8_t* p = LocateWrite(address)) {
        *p = value;
    }
    Raise(kAttnIrqPoll);
}

void Core::WriteDataBit(uint32_t address, int bit, bool value) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    const uint8_t old = ReadData(address);
    WriteData(address, value ? (old | mask) : (old & ~mask));
}

void Core::Reset() {
    regs_ = Registers{};
    SetCsr(0);
    regs_.sp = CodeWord(0) & 0xFFFE;
    regs_.pc = CodeWord(2) & 0xFFFE;
    seg_ = 0;
    standby_ = Standby::kNone;
    standbyJustEntered_ = false;
    acceptor_ = 0;
    // BRK may reset right after a prefix: the prefixed instruction must still be counted.
    attn_ = (attn_ & kAttnCount) | (stopAtEnabled_ ? kAttnStopAt : 0) | (trace_ ? kAttnTrace : 0);
    Raise(kAttnIrqPoll);
}

void Core::SetTraceHook(TraceHook hook) {
    trace_ = std::move(hook);
    attn_ &= ~kAttnTrace;
    if (trace_) Raise(kAttnTrace);
}

void Core::EnterStandby(Standby kind) {
    standby_ = kind;
    standbyJustEntered_ = true;
    acceptor_ = 0;
    Raise(kAttnStandby);
    if (kind == Standby::kStop) ++stopEntries_;
}

bool Core::WakeRequested() const {
    for (const auto& s : sources_) {
        if (!((ReadSlow(s.requestRegister) >> s.requestBit) & 1)) continue;
        if (s.enableRegister == 0 || ((ReadSlow(s.enableRegister) >> s.enableBit) & 1)) return true;
    }
    return false;
}

void Core::EnterException(int level, uint32_t vectorAddress) {
    regs_.elr[level] = regs_.pc;
    if (large_) regs_.ecsr[level] = regs_.csr & 0xF;
    regs_.epsw[level] = regs_.psw;
    regs_.psw = static_cast<uint8_t>((regs_.psw & ~(psw::kMie | psw::kELevel)) | level);
    SetCsr(0);
    regs_.pc = CodeWord(vectorAddress & 0xFFFF) & 0xFFFE;
}

void Core::PollInterrupts() {
    attn_ &= ~kAttnIrqPoll;
    if ((regs_.psw & psw::kELevel) > 1) return;
    for (const auto& s : sources_) {
        const uint8_t request = ReadSlow(s.requestRegister);
        if (!((request >> s.requestBit) & 1)) continue;
        int level;
        if (s.enableRegister == 0) {
            level = 2;
        } else {
            if (!(regs_.psw & psw::kMie) || !((ReadSlow(s.enableRegister) >> s.enableBit) & 1)) continue;
            level = 1;
        }
        if (uint8_t* p = LocateWrite(s.requestRegister)) *p = request & ~(1u << s.requestBit);
        EnterException(level, s.vector);
        // A pending non-maskable request may still pre-empt a level-1 entry.
        Raise(kAttnIrqPoll);
        return;
    }
}

bool Core::Attend(RunResult& result) {
    if (attn_ & kAttnStandby) {
        if (standbyJustEntered_ || !WakeRequested()) {
            standbyJustEntered_ = false;
            result = RunResult::kStandby;
            return true;
        }
        standby_ = Standby::kNone;
        attn_ &= ~(kAttnStandby | kAttnShadow);
        Raise(kAttnIrqPoll);
    }
    if (attn_ & kAttnIrqPoll) {
        if (attn_ & kAttnShadow) {
            attn_ &= ~kAttnShadow;
        } else {
            PollInterrupts();
        }
    }
    if (attn_ & (kAttnStopAt | kAttnTrace)) {
        const uint32_t address = regs_.CodeAddress();
        if (stopAtEnabled_ && address == stopAt_) {
            result = RunResult::kReachedStopAddress;
            return true;
        }
        if (trace_) trace_(*this, address, CodeWord(address));
    }
    // Only the host can leave PC odd (handlers keep it even) and the fetch ignores bit 0: drop it
    // here, before the instruction, so that the fast path need not.
    regs_.pc &= 0xFFFE;
    return false;
}

RunResult Core::Run(uint64_t maxInstructions) {
    const Handler* const handlers = Handlers().data();
    SetCsr(regs_.csr);    // the host may have changed CSR
    Raise(kAttnIrqPoll);  // the host may have changed registers or memory since the last call
    // The count stays in a register on the fast path; count_ is brought up to date before
    // Attend (the trace hook may read it) and on return.
    uint64_t count = count_;
    const uint64_t end = count + maxInstructions;
    const auto execute = [&] {
        const uint16_t pc = regs_.pc;
        const uint16_t op = LittleWord(codeSeg_ + pc);
        regs_.pc = static_cast<uint16_t>(pc + 2);
        ++count;
        handlers[op](*this, op);
    };
    RunResult result = RunResult::kBudgetUsed;
    for (;;) {
        // The slow path: the budget is spent or something needs attention.
        if (attn_ == kAttnStopAt) {
            // RunUntil and Call with nothing else to attend to: only the stop address.
            if (count >= end) break;
            if (regs_.CodeAddress() == stopAt_) {
                result = RunResult::kReachedStopAddress;
                break;
            }
        } else {
            count += prefixedCount_;  // instructions that prefix handlers executed
            prefixedCount_ = 0;
            attn_ &= ~kAttnCount;
            count_ = count;
            if (count >= end || (attn_ && Attend(result))) break;
            fastUntil_ = attn_ ? 0 : end;
        }
        execute();
        // The fast path.
        while (count < fastUntil_) execute();
    }
    count_ = count;
    return result;
}

RunResult Core::RunUntil(uint32_t codeAddress, uint64_t maxInstructions) {
    const bool wasEnabled = stopAtEnabled_;
    const uint32_t wasAt = stopAt_;
    stopAtEnabled_ = true;
    stopAt_ = codeAddress & (kCodeSpaceSize - 2);
    Raise(kAttnStopAt);
    const RunResult result = Run(maxInstructions);
    stopAtEnabled_ = wasEnabled;
    stopAt_ = wasAt;
    if (!stopAtEnabled_) attn_ &= ~kAttnStopAt;
    return result;
}

RunResult Core::Call(uint32_t routine, uint32_t returnAddress, uint64_t maxInstructions) {
    regs_.lr = static_cast<uint16_t>(returnAddress & 0xFFFE);
    regs_.lcsr = static_cast<uint8_t>((returnAddress >> 16) & 0xF);
    regs_.csr = static_cast<uint8_t>((routine >> 16) & 0xF);
    regs_.pc = static_cast<uint16_t>(routine & 0xFFFE);
    return RunUntil(returnAddress, maxInstructions);
}

}  // namespace u8sim
