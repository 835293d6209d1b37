/*
 * Turns U8 machine code into text lines, each with an address, a word count and a flag that tells
 * an instruction from data. DisassembleBytes pairs bytes into little-endian words and repeatedly
 * hands the rest to DisassembleOne, advancing by the word count it gets back. DisassembleOne folds
 * in a data prefix, looks the opcode up through u8isa and has OperandText render each slot.
 * Whatever cannot be decoded becomes a dw or db line, so no input byte is dropped.
 */
#include <cstdio>

#include "U8Disasm.h"
#include "sim/U8Isa.h"

namespace u8asm {
namespace {

using u8isa::Slot;

// Both values are passed as long long, so each conversion in fmt needs the ll modifier. A format
// with one conversion simply ignores b. Text beyond 47 characters is cut.
std::string Format(const char* fmt, long long a, long long b = 0) {
    char buf[48];
    snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

int Field(uint16_t w, int shift) { return (w >> shift) & 0xF; }
// Sign-extends a field already masked to bits. With 7 bits, 0x7F has bit 6 set and gives 127 - 128
// = -1, while 0x3F stays 63.
int Signed(int value, int bits) { return value & (1 << (bits - 1)) ? value - (1 << bits) : value; }

// Renders one operand from the opcode word w and, for the slots that need it, the extension word
// ext. The address must be that of the opcode word itself, not of a prefix before it, because
// branch targets are computed from it. The prefix text is empty or ends in a colon and is put only
// before memory operands.
std::string OperandText(Slot slot, uint16_t w, uint16_t ext, uint32_t address, const std::string& prefix) {
    switch (slot) {
        case Slot::R8Hi:
            return Format("R%lld", Field(w, 8));
        case Slot::R8Lo:
            return Format("R%lld", Field(w, 4));
        case Slot::ERHi:
            return Format("ER%lld", Field(w, 8));
        case Slot::ERLo:
            return Format("ER%lld", Field(w, 4));
        case Slot::XRHi:
            return Format("XR%lld", Field(w, 8));
        case Slot::QRHi:
            return Format("QR%lld", Field(w, 8));
        case Slot::CRHi:
            return Format("CR%lld", Field(w, 8));
        case Slot::CRLo:
            return Format("CR%lld", Field(w, 4));
        case Slot::CERHi:
            return Format("CER%lld", Field(w, 8));
        case Slot::CXRHi:
            return Format("CXR%lld", Field(w, 8));
        case Slot::CQRHi:
            return Format("CQR%lld", Field(w, 8));
        case Slot::ExtbwER:
            return Format("ER%lld", Field(w, 4));
        case Slot::Imm8:
        case Slot::UImm8:
            return Format("#0x%02llX", w & 0xFF);
        case Slot::Imm7:
            return Format("#%lld", Signed(w & 0x7F, 7));
        case Slot::SImm8:
            return Format("#%lld", Signed(w & 0xFF, 8));
        case Slot::SwiNum:
            return Format("#%lld", w & 0x3F);
        case Slot::Width:
            return Format("#%lld", (w >> 4) & 7);
        case Slot::MemER:
            return prefix + Format("[ER%lld]", Field(w, 4));
        case Slot::MemDisp16:
            return prefix + Format("0x%04llX[ER%lld]", ext, Field(w, 4));
        case Slot::MemDispBP:
            return prefix + Format("%lld[BP]", Signed(w & 0x3F, 6));
        case Slot::MemDispFP:
            return prefix + Format("%lld[FP]", Signed(w & 0x3F, 6));
        case Slot::MemDadr:
            return prefix + Format("0x%04llX", ext);
        case Slot::MemEA:
            return prefix + "[EA]";
        case Slot::MemEAInc:
            return prefix + "[EA+]";
        case Slot::BitReg:
            return Format("R%lld.%lld", Field(w, 8), (w >> 4) & 7);
        case Slot::BitDadr:
            return prefix + Format("0x%04llX.%lld", ext, (w >> 4) & 7);
        case Slot::Radr: {
            // The displacement counts words from the following instruction and wraps within the
            // 64K segment. At 0x1FFFE a displacement of 1 gives next = 0x0000 and target 0x10002;
            // at 0x00100 a displacement of -1 gives 0x00100, a branch to itself.
            const uint32_t next = (address + 2) & 0xFFFF;
            const uint32_t target = (address & 0xF0000) | ((next + 2 * Signed(w & 0xFF, 8)) & 0xFFFF);
            return Format("0x%05llX", target);
        }
        case Slot::Cadr:
            // Bits 8 to 11 supply the segment: 0xF201 followed by 0x1234 gives 0x21234.
            return Format("0x%05llX", (static_cast<uint32_t>(Field(w, 8)) << 16) | ext);
        case Slot::PSW:
            return "PSW";
        case Slot::EPSW:
            return "EPSW";
        case Slot::ELR:
            return "ELR";
        case Slot::ECSR:
            return "ECSR";
        case Slot::SP:
            return "SP";
        case Slot::PushList:
        case Slot::PopList: {
            // Listed in transfer order.
            const bool push = slot == Slot::PushList;
            // The same bit has a different name by direction. List bits 0xA00 read "ELR, LR" for a
            // push and "LR, PC" for a pop.
            static const int kPushOrder[] = {0x200, 0x400, 0x800, 0x100};
            static const int kPopOrder[] = {0x100, 0x800, 0x400, 0x200};
            std::string text;
            for (int bit : push ? kPushOrder : kPopOrder) {
                if (!(w & bit)) continue;
                const char* name = bit == 0x100   ? "EA"
                                   : bit == 0x800 ? "LR"
                                   : bit == 0x200 ? (push ? "ELR" : "PC")
                                                  : (push ? "EPSW" : "PSW");
                text += (text.empty() ? "" : ", ") + std::string(name);
            }
            return text;
        }
        default:
            return "";
    }
}

DisasmLine Data(uint16_t word, uint32_t address) {
    return DisasmLine{address, 1, false, Format("dw 0x%04llX", word)};
}

}  // namespace

int InstructionWords(uint16_t word) { return u8isa::InstructionWords(word); }

// Decodes the instruction at the front of words. The result covers one to three words, or zero
// only when words is empty. Every failure returns just the first word as data, so the caller
// resumes at the very next word.
DisasmLine DisassembleOne(std::span<const uint16_t> words, uint32_t address) {
    if (words.empty()) return DisasmLine{address, 0, false, ""};
    size_t at = 0;
    std::string prefix;
    const u8isa::PrefixWord p = u8isa::DecodePrefix(words[0]);
    if (p.kind != u8isa::PrefixKind::None) {
        // A prefix counts only when the next word is an instruction that can use it. Otherwise it
        // is listed as data, and the following word gets its own chance to decode.
        const u8isa::Row* next = words.size() > 1 ? u8isa::Decode(words[1]) : nullptr;
        if (!next || !u8isa::TakesDataPrefix(*next)) return Data(words[0], address);
        at = 1;
        prefix = p.kind == u8isa::PrefixKind::Imm   ? Format("0x%02llX:", p.value)
                 : p.kind == u8isa::PrefixKind::Reg ? Format("R%lld:", p.value)
                                                    : "DSR:";
    }
    const uint16_t w = words[at];
    const u8isa::Row* form = u8isa::Decode(w);
    if (!form) return Data(words[0], address);
    const bool hasExt = u8isa::HasExtensionWord(*form);
    // The image ends before the extension word, so nothing past the span is read.
    if (hasExt && words.size() <= at + 1) return Data(words[0], address);
    const uint16_t ext = hasExt ? words[at + 1] : 0;
    // With a prefix the opcode sits two bytes later, and relative targets must start from there.
    const uint32_t opAddress = address + 2 * static_cast<uint32_t>(at);

    DisasmLine line{address, static_cast<int>(at + 1 + (hasExt ? 1 : 0)), true, std::string(form->mnemonic)};
    for (int i = 0; i < u8isa::OperandCount(*form); ++i) {
        line.text += i == 0 ? " " : ", ";
        line.text += OperandText(form->slots[i], w, ext, opAddress, prefix);
    }
    return line;
}

std::vector<DisasmLine> DisassembleBytes(std::span<const uint8_t> bytes, uint32_t address) {
    std::vector<DisasmLine> lines;
    size_t i = 0;
    // Words lie on even addresses, so a leading byte at an odd one is listed alone. Four bytes at
    // 0x101 give a db at 0x101, a word at 0x102 and a db at 0x104.
    if (address & 1 && !bytes.empty()) {
        lines.push_back(DisasmLine{address, 0, false, Format("db 0x%02llX", bytes[0])});
        i = 1;
    }
    std::vector<uint16_t> words;
    for (size_t k = i; k + 1 < bytes.size(); k += 2)
        words.push_back(static_cast<uint16_t>(bytes[k] | bytes[k + 1] << 8));
    for (size_t k = 0; k < words.size();) {
        DisasmLine line = DisassembleOne(std::span<const uint16_t>(words).subspan(k),
                                         address + static_cast<uint32_t>(i + 2 * k));
        // The span passed is never empty here, so line.words is at least 1 and the loop ends.
        k += static_cast<size_t>(line.words);
        lines.push_back(std::move(line));
    }
    if ((bytes.size() - i) % 2 == 1) {
        lines.push_back(DisasmLine{address + static_cast<uint32_t>(bytes.size() - 1), 0, false,
                                   Format("db 0x%02llX", bytes.back())});
    }
    return lines;
}

}  // namespace u8asm
