// One simulated nX-U8/100 core with its code and data memory. Synchronous and single-threaded:
// tests and tools drive it directly (Step, Run, RunUntil, Call); SimU8.cpp wraps one instance in
// the process-wide, threaded interface of SimU8.h.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace u8sim {

enum class MemoryModel : int { kSmall = 0, kLarge = 1 };

// Why Run, RunUntil or Call returned.
enum class RunResult {
    kBudgetUsed,          // the instruction budget is spent
    kStandby,             // the core entered STOP/HALT, or is in it with no wake-up request
    kReachedStopAddress,  // RunUntil/Call: the next instruction is at the stop address
};

// One interrupt source, as the host's interrupt table describes it.
struct InterruptSource {
    uint32_t vector = 0;          // code address of the vector slot
    uint32_t enableRegister = 0;  // data address; 0 = the source is non-maskable
    uint8_t enableBit = 0;
    uint32_t requestRegister = 0;  // data address
    uint8_t requestBit = 0;
};

// PSW bits.
namespace psw {
inline constexpr uint8_t kC = 0x80;
inline constexpr uint8_t kZ = 0x40;
inline constexpr uint8_t kS = 0x20;
inline constexpr uint8_t kOv = 0x10;
inline constexpr uint8_t kMie = 0x08;
inline constexpr uint8_t kHc = 0x04;
inline constexpr uint8_t kELevel = 0x03;
}  // namespace psw

// Special function register addresses (data segment 0) that the core itself implements.
inline constexpr uint32_t kDsrAddress = 0xF000;
inline constexpr uint32_t kStopAcceptorAddress = 0xF008;
inline constexpr uint32_t kStandbyControlAddress = 0xF009;

// The register file. ELR/ECSR/EPSW index 1..3 is the exception level (index 0 unused: level 0
// uses LR and LCSR and has no EPSW).
struct Registers {
    std::array<uint8_t, 16> r{};
    uint16_t pc = 0;
    uint16_t sp = 0;
    uint16_t ea = 0;
    uint16_t lr = 0;
    uint8_t csr = 0;
    uint8_t lcsr = 0;
    uint8_t psw = 0;
    uint8_t dsr = 0;
    std::array<uint16_t, 4> elr{};
    std::array<uint8_t, 4> ecsr{};
    std::array<uint8_t, 4> epsw{};

    uint16_t Er(int n) const { return Get<uint16_t>(n); }
    void SetEr(int n, uint16_t v) { Set<uint16_t>(n, v); }
    uint32_t Xr(int n) const { return Get<uint32_t>(n); }
    void SetXr(int n, uint32_t v) { Set<uint32_t>(n, v); }
    uint64_t Qr(int n) const { return Get<uint64_t>(n); }
    void SetQr(int n, uint64_t v) { Set<uint64_t>(n, v); }
    // Register groups are little-endian in r[], as on the usual hosts: there one load or store
    // moves the whole group.
    template <typename T>
    T Get(int n) const {
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, &r[n], sizeof v);
        } else {
            for (int k = sizeof(T) - 1; k >= 0; --k) v = static_cast<T>((v << 8) | r[n + k]);
        }
        return v;
    }
    template <typename T>
    void Set(int n, T v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&r[n], &v, sizeof v);
        } else {
            for (size_t k = 0; k < sizeof(T); ++k) r[n + k] = static_cast<uint8_t>(v >> (8 * k));
        }
    }
    uint32_t CodeAddress() const { return (static_cast<uint32_t>(csr & 0xF) << 16) | (pc & 0xFFFE); }
};

class Core {
  public:
    // Called before each instruction (the prefixed instruction of a prefix pair is not reported
    // separately) with its code address and first word.
    using TraceHook = std::function<void(const Core&, uint32_t codeAddress, uint16_t opcode)>;

    static constexpr uint32_t kCodeSpaceSize = 0x100000;  // 16 segments of 64 KiB
    static constexpr uint32_t kDataSpaceSize = 0x1000000;

    // Starts with the calculator's map: large model, code 0..0x3FFFF filled with 0, data
    // 0xD000..0x8FFFF, ROM window 0..0xCFFF, no interrupt sources, registers zero.
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Set-up. The range setters return false (and change nothing) for an empty or too-large range.
    void SetMemoryModel(MemoryModel model) { large_ = model == MemoryModel::kLarge; }
    MemoryModel GetMemoryModel() const { return large_ ? MemoryModel::kLarge : MemoryModel::kSmall; }
    bool SetCodeMemoryRange(uint32_t first, uint32_t last);
    bool SetDataMemoryRange(uint32_t first, uint32_t last);
    bool SetRomWindow(uint32_t first, uint32_t last);
    void SetDefaultCode(uint8_t code);
    void SetInterruptSources(std::vector<InterruptSource> sources);

    // Code memory: writes outside the configured range are refused (false).
    bool WriteCode(uint32_t address, std::span<const uint8_t> bytes);
    uint8_t ReadCode(uint32_t address) const;

    // Data memory as the host sees it: the map (ROM window, code-mapped segments, RAM, DSR at
    // 0xF000) without the core's side effects (a host write to 0xF009 does not stop the core).
    // Unmapped addresses read 0 and ignore writes.
    uint8_t ReadData(uint32_t address) const;
    void WriteData(uint32_t address, uint8_t value);
    void WriteDataBit(uint32_t address, int bit, bool value);

    // Execution.
    void Reset();
    RunResult Step() { return Run(1); }
    RunResult Run(uint64_t maxInstructions);
    // Runs until the next instruction to execute is at codeAddress (checked before each one).
    RunResult RunUntil(uint32_t codeAddress, uint64_t maxInstructions);
    // Calls a routine: LR/LCSR get returnAddress, execution starts at routine and runs until it
    // comes back to returnAddress (RT or POP PC). Registers are whatever the caller set.
    RunResult Call(uint32_t routine, uint32_t returnAddress, uint64_t maxInstructions);

    Registers& Regs() { return regs_; }
    const Registers& Regs() const { return regs_; }

    uint64_t InstructionCount() const { return count_; }
    // Undefined words execute as one-word no-operations; these say how often and the last one.
    uint64_t UndefinedCount() const { return undefinedCount_; }
    uint16_t LastUndefinedWord() const { return lastUndefinedWord_; }
    uint32_t LastUndefinedAddress() const { return lastUndefinedAddress_; }
    // STOP entries since construction (HALT entries are not counted).
    uint64_t StopEntries() const { return stopEntries_; }
    bool InStandby() const { return standby_ != Standby::kNone; }
    bool InStop() const { return standby_ == Standby::kStop; }

    void SetTraceHook(TraceHook hook);

  private:
    struct Exec;  // instruction handlers (U8Execute.cpp)
    friend struct Exec;
    using Handler = void (*)(Core&, uint16_t);
    enum class Standby : uint8_t { kNone, kStop, kHalt };

    // Reasons for leaving the fast path at an instruction boundary.
    static constexpr uint32_t kAttnIrqPoll = 1;  // interrupt state may have changed
    static constexpr uint32_t kAttnShadow = 2;   // take no interrupt before the next instruction
    static constexpr uint32_t kAttnStandby = 4;
    static constexpr uint32_t kAttnStopAt = 8;  // RunUntil/Call: a stop address to watch
    static constexpr uint32_t kAttnCount = 16;  // prefixedCount_ is to be added to the count
    static constexpr uint32_t kAttnTrace = 32;  // a trace hook to call
    // Sets attention bits. The run loop's fast path only compares the count with fastUntil_, so
    // every bit set must also send it to the slow path.
    void Raise(uint32_t bits) {
        attn_ |= bits;
        fastUntil_ = 0;
    }

    static const std::array<Handler, 65536>& Handlers();

    void RebuildPages();
    const uint8_t* LocateRead(uint32_t address) const;
    uint8_t* LocateWrite(uint32_t address);
    uint8_t ReadSlow(uint32_t address) const;
    void WriteSlow(uint32_t address, uint8_t value);
    bool Attend(RunResult& result);
    void PollInterrupts();
    bool WakeRequested() const;
    void EnterException(int level, uint32_t vectorAddress);
    void EnterStandby(Standby kind);
    uint16_t CodeWord(uint32_t address) const { return LittleWord(&code_[address & (kCodeSpaceSize - 2)]); }
    // Every CSR change inside a run goes through here, so that the fetch can use codeSeg_.
    void SetCsr(uint8_t csr) {
        regs_.csr = csr;
        codeSeg_ = code_.data() + (static_cast<uint32_t>(csr & 0xF) << 16);
    }
    static uint16_t LittleWord(const uint8_t* p) {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        } else {
            return static_cast<uint16_t>(p[0] | (p[1] << 8));
        }
    }
    static void StoreLittleWord(uint8_t* p, uint16_t w) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &w, sizeof w);
        } else {
            p[0] = static_cast<uint8_t>(w);
            p[1] = static_cast<uint8_t>(w >> 8);
        }
    }

    Registers regs_;
    bool large_ = true;
    uint32_t seg_ = 0;  // data segment base of the current instruction (set by a prefix)
    uint32_t attn_ = kAttnIrqPoll;
    uint64_t fastUntil_ = 0;  // Run: the budget end while attn_ is 0, else 0
    Standby standby_ = Standby::kNone;
    bool standbyJustEntered_ = false;
    uint8_t acceptor_ = 0;  // STOP acceptor: 0 idle, 1 after 0x5n, 2 armed after 0xAn

    std::vector<uint8_t> code_;         // the whole 1 MiB code space
    const uint8_t* codeSeg_ = nullptr;  // code_ at the segment CSR selects (Run sets it on entry)
    std::vector<bool> codeWritten_;     // bytes that a write covered (the rest hold the default code)
    uint32_t codeFirst_ = 0, codeLast_ = 0x3FFFF;
    uint8_t defaultCode_ = 0;
    std::vector<uint8_t> data_;
    uint32_t dataFirst_ = 0xD000, dataLast_ = 0x8FFFF;
    bool romWindow_ = true;
    uint32_t romFirst_ = 0, romLast_ = 0xCFFF;
    std::vector<InterruptSource> sources_;

    // 256-byte pages of the data space: a pointer to the page's bytes, or null where the page
    // needs the slow path (special registers, mixed mappings).
    std::unique_ptr<std::array<const uint8_t*, 65536>> readPages_;
    std::unique_ptr<std::array<uint8_t*, 65536>> writePages_;
    std::array<uint8_t, 256> sinkPage_{};  // writes to read-only or unmapped pages land here

    uint64_t count_ = 0;
    uint64_t prefixedCount_ = 0;  // instructions run by a prefix handler, not yet in count_
    uint64_t undefinedCount_ = 0;
    uint16_t lastUndefinedWord_ = 0;
    uint32_t lastUndefinedAddress_ = 0;
    uint64_t stopEntries_ = 0;

    bool stopAtEnabled_ = false;
    uint32_t stopAt_ = 0;
    TraceHook trace_;
};

}  // namespace u8sim
