/*
 * Turns text such as "R0=7F F:C1" into reads and writes on a simulator core, and runs short
 * instruction cases against it. Tokens splits the text into name and value pairs, and Access maps
 * a name to a register, flag or memory byte for both setting and checking, so the two sides accept
 * the same names. RunCase builds a fresh core, loads vectors and code, applies the before state,
 * runs, and returns the mismatches as text; RunTable reports them to the test. State has to be
 * applied after SetVectors, which resets the core.
 */
#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace u8sim::test {

namespace {

// For a flag the name keeps its prefix, such as "F:C", and the value is 0 or 1.
struct Token {
    std::string name;
    uint64_t value;
};

std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word.rfind("F:", 0) == 0) {
            // One flag word yields a token per letter and digit pair: F:C0Z1 becomes F:C with 0
            // and F:Z with 1.
            for (size_t i = 2; i + 1 < word.size(); i += 2) {
                out.push_back({std::string("F:") + word[i], static_cast<uint64_t>(word[i + 1] - '0')});
            }
            continue;
        }
        // A word without '=' throws, so a typing slip in a table fails the test instead of being
        // skipped.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) throw std::invalid_argument("bad state token " + word);
        out.push_back({word.substr(0, eq), std::stoull(word.substr(eq + 1), nullptr, 16)});
    }
    return out;
}

// Drops the two characters in front and the closing bracket, then reads hexadecimal: B[48E00]
// gives 0x48E00.
uint32_t Bracketed(const std::string& name) {
    return static_cast<uint32_t>(std::stoul(name.substr(2, name.size() - 3), nullptr, 16));
}

// Register numbers are decimal, unlike the values, so ER12 is register 12.
int Index(const std::string& name, size_t prefix) { return std::stoi(name.substr(prefix)); }

uint8_t FlagMask(char f) {
    switch (f) {
        case 'C':
            return psw::kC;
        case 'Z':
            return psw::kZ;
        case 'S':
            return psw::kS;
        case 'V':
            return psw::kOv;
        case 'H':
            return psw::kHc;
        case 'M':
            return psw::kMie;
        default:
            throw std::invalid_argument(std::string("bad flag ") + f);
    }
}

// Reads (and, with `write`, sets) one named item.
uint64_t Access(Core& core, const std::string& n, const uint64_t* write) {
    Registers& r = core.Regs();
    // A null write pointer means read only; otherwise the value is cut to the register's width and
    // stored first. Both helpers return what the register then holds.
    auto rw16 = [&](uint16_t& reg) -> uint64_t {
        if (write) reg = static_cast<uint16_t>(*write);
        return reg;
    };
    auto rw8 = [&](uint8_t& reg) -> uint64_t {
        if (write) reg = static_cast<uint8_t>(*write);
        return reg;
    };
    if (n.rfind("B[", 0) == 0) {
        const uint32_t a = Bracketed(n);
        if (write) core.WriteData(a, static_cast<uint8_t>(*write));
        return core.ReadData(a);
    }
    if (n.rfind("W[", 0) == 0) {
        const uint32_t a = Bracketed(n);
        if (write) {
            core.WriteData(a, static_cast<uint8_t>(*write));
            core.WriteData(a + 1, static_cast<uint8_t>(*write >> 8));
        }
        return core.ReadData(a) | (core.ReadData(a + 1) << 8);
    }
    if (n.rfind("F:", 0) == 0) {
        const uint8_t mask = FlagMask(n[2]);
        if (write) r.psw = static_cast<uint8_t>(*write ? (r.psw | mask) : (r.psw & ~mask));
        // Reduced to 0 or 1 so that it compares equal to the digit in the token, whichever bit the
        // mask selects.
        return (r.psw & mask) ? 1 : 0;
    }
    if (n.rfind("ER", 0) == 0) {
        const int i = Index(n, 2);
        if (write) r.SetEr(i, static_cast<uint16_t>(*write));
        return r.Er(i);
    }
    if (n.rfind("XR", 0) == 0) {
        const int i = Index(n, 2);
        if (write) r.SetXr(i, static_cast<uint32_t>(*write));
        return r.Xr(i);
    }
    if (n.rfind("QR", 0) == 0) {
        const int i = Index(n, 2);
        if (write) r.SetQr(i, *write);
        return r.Qr(i);
    }
    // The number is used directly as the index, so ELR1 is elr[1], matching ELEVEL 1.
    if (n.rfind("ELR", 0) == 0) return rw16(r.elr[Index(n, 3)]);
    if (n.rfind("ECSR", 0) == 0) return rw8(r.ecsr[Index(n, 4)]);
    if (n.rfind("EPSW", 0) == 0) return rw8(r.epsw[Index(n, 4)]);
    if (n == "PC") return rw16(r.pc);
    if (n == "SP") return rw16(r.sp);
    if (n == "EA") return rw16(r.ea);
    if (n == "LR") return rw16(r.lr);
    if (n == "CSR") return rw8(r.csr);
    if (n == "LCSR") return rw8(r.lcsr);
    if (n == "PSW") return rw8(r.psw);
    if (n == "DSR") return rw8(r.dsr);
    if (n.size() >= 2 && n[0] == 'R') return rw8(r.r[Index(n, 1)]);
    throw std::invalid_argument("unknown state item " + n);
}

}  // namespace

void LoadWords(Core& core, uint32_t address, const std::vector<uint16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        // The low byte goes first: 0x1001 is stored as 01, 10.
        const uint8_t bytes[2] = {static_cast<uint8_t>(words[i]), static_cast<uint8_t>(words[i] >> 8)};
        core.WriteCode(address + 2 * static_cast<uint32_t>(i), bytes);
    }
}

void SetVectors(Core& core, uint16_t sp, uint16_t entry) {
    // SP goes to address 0 and the entry to address 2. They must be in place before Reset, which
    // loads SP and PC from them.
    LoadWords(core, 0, {sp, entry});
    core.Reset();
}

void ApplyState(Core& core, const std::string& state) {
    // Tokens apply from left to right, so where two overlap, such as R0 and ER0, the later one
    // wins.
    for (const Token& t : Tokens(state)) Access(core, t.name, &t.value);
}

std::string CheckState(const Core& core, const std::string& expected) {
    std::ostringstream out;
    for (const Token& t : Tokens(expected)) {
        // The cast is needed because Access also serves for writing; with a null pointer it
        // changes no register and calls no WriteData.
        const uint64_t got = Access(const_cast<Core&>(core), t.name, nullptr);
        if (got != t.value) out << t.name << ": expected " << std::hex << t.value << ", got " << got << "\n";
    }
    return out.str();
}

std::string RunCase(const InstructionCase& c) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    LoadWords(core, kCodeBase, c.code);
    ApplyState(core, c.before);
    if (c.steps > 0) {
        core.Run(static_cast<uint64_t>(c.steps));
    } else {
        // Two words of code give 1004 as the end. The limit of 100 stops a case that loops or
        // jumps away, which is then reported as a failure.
        const uint32_t end = kCodeBase + 2 * static_cast<uint32_t>(c.code.size());
        if (core.RunUntil(end, 100) != RunResult::kReachedStopAddress)
            return "did not reach the end of the code\n";
    }
    std::string result = CheckState(core, c.after);
    // Checked separately, because an undefined word might still leave the expected state behind.
    if (core.UndefinedCount() != 0) result += "executed an undefined word\n";
    return result;
}

void RunTable(const std::vector<InstructionCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(RunCase(c), "") << c.name;
}

}  // namespace u8sim::test
