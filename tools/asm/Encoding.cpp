/*
 * Describes the U8 instruction set as a table of forms, each with a mnemonic, an opcode and up to
 * two operand slots, and answers queries about 16-bit words from it. The slot kinds decide
 * everything else: which opcode bits vary, whether an extension word follows and whether a data
 * prefix may apply. Matches tests a word against one form, and Decode reads a lookup table that is
 * built from those tests on first use. Prefix words have no form of their own, so they are
 * recognised and built separately, and InstructionWords checks for them first.
 */
#include "Encoding.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace u8asm::enc {
namespace {

using S = Slot;

// Order matters twice: the assembler takes the first form whose operands fit (so the one-word
// BP/FP forms come before the Disp16 forms), and the disassembler the first form that matches
// a word (so main spellings come before kAsmOnly aliases).
constexpr Form kForms[] = {
    // 8-bit arithmetic and logic, register and immediate forms
    {"MOV", 0x8000, {S::R8Hi, S::R8Lo}, 0},
    {"MOV", 0x0000, {S::R8Hi, S::Imm8}, 0},
    {"ADD", 0x8001, {S::R8Hi, S::R8Lo}, 0},
    {"ADD", 0x1000, {S::R8Hi, S::Imm8}, 0},
    {"AND", 0x8002, {S::R8Hi, S::R8Lo}, 0},
    {"AND", 0x2000, {S::R8Hi, S::Imm8}, 0},
    {"OR", 0x8003, {S::R8Hi, S::R8Lo}, 0},
    {"OR", 0x3000, {S::R8Hi, S::Imm8}, 0},
    {"XOR", 0x8004, {S::R8Hi, S::R8Lo}, 0},
    {"XOR", 0x4000, {S::R8Hi, S::Imm8}, 0},
    {"CMPC", 0x8005, {S::R8Hi, S::R8Lo}, 0},
    {"CMPC", 0x5000, {S::R8Hi, S::Imm8}, 0},
    {"ADDC", 0x8006, {S::R8Hi, S::R8Lo}, 0},
    {"ADDC", 0x6000, {S::R8Hi, S::Imm8}, 0},
    {"CMP", 0x8007, {S::R8Hi, S::R8Lo}, 0},
    {"CMP", 0x7000, {S::R8Hi, S::Imm8}, 0},
    {"SUB", 0x8008, {S::R8Hi, S::R8Lo}, 0},
    {"SUBC", 0x8009, {S::R8Hi, S::R8Lo}, 0},
    // shifts
    {"SLL", 0x800A, {S::R8Hi, S::R8Lo}, 0},
    {"SLL", 0x900A, {S::R8Hi, S::Width}, 0},
    {"SLLC", 0x800B, {S::R8Hi, S::R8Lo}, 0},
    {"SLLC", 0x900B, {S::R8Hi, S::Width}, 0},
    {"SRL", 0x800C, {S::R8Hi, S::R8Lo}, 0},
    {"SRL", 0x900C, {S::R8Hi, S::Width}, 0},
    {"SRLC", 0x800D, {S::R8Hi, S::R8Lo}, 0},
    {"SRLC", 0x900D, {S::R8Hi, S::Width}, 0},
    {"SRA", 0x800E, {S::R8Hi, S::R8Lo}, 0},
    {"SRA", 0x900E, {S::R8Hi, S::Width}, 0},
    // 16-bit
    {"MOV", 0xF005, {S::ERHi, S::ERLo}, 0},
    {"ADD", 0xF006, {S::ERHi, S::ERLo}, 0},
    {"CMP", 0xF007, {S::ERHi, S::ERLo}, 0},
    {"MOV", 0xE000, {S::ERHi, S::Imm7}, 0},
    {"ADD", 0xE080, {S::ERHi, S::Imm7}, 0},
    {"ADD", 0xE100, {S::SP, S::SImm8}, 0},
    // other ALU
    {"DAA", 0x801F, {S::R8Hi, S::None}, 0},
    {"DAS", 0x803F, {S::R8Hi, S::None}, 0},
    {"NEG", 0x805F, {S::R8Hi, S::None}, 0},
    {"EXTBW", 0x800F, {S::ExtbwER, S::None}, 0},
    // byte loads and stores
    {"L", 0x9000, {S::R8Hi, S::MemER}, 0},
    {"L", 0xD000, {S::R8Hi, S::MemDispBP}, 0},
    {"L", 0xD040, {S::R8Hi, S::MemDispFP}, 0},
    {"L", 0x9008, {S::R8Hi, S::MemDisp16}, 0},
    {"L", 0x9010, {S::R8Hi, S::MemDadr}, 0},
    {"L", 0x9030, {S::R8Hi, S::MemEA}, 0},
    {"L", 0x9050, {S::R8Hi, S::MemEAInc}, 0},
    {"ST", 0x9001, {S::R8Hi, S::MemER}, 0},
    {"ST", 0xD080, {S::R8Hi, S::MemDispBP}, 0},
    {"ST", 0xD0C0, {S::R8Hi, S::MemDispFP}, 0},
    {"ST", 0x9009, {S::R8Hi, S::MemDisp16}, 0},
    {"ST", 0x9011, {S::R8Hi, S::MemDadr}, 0},
    {"ST", 0x9031, {S::R8Hi, S::MemEA}, 0},
    {"ST", 0x9051, {S::R8Hi, S::MemEAInc}, 0},
    // word loads and stores
    {"L", 0x9002, {S::ERHi, S::MemER}, 0},
    {"L", 0xB000, {S::ERHi, S::MemDispBP}, 0},
    {"L", 0xB040, {S::ERHi, S::MemDispFP}, 0},
    {"L", 0xA008, {S::ERHi, S::MemDisp16}, 0},
    {"L", 0x9012, {S::ERHi, S::MemDadr}, 0},
    {"L", 0x9032, {S::ERHi, S::MemEA}, 0},
    {"L", 0x9052, {S::ERHi, S::MemEAInc}, 0},
    {"ST", 0x9003, {S::ERHi, S::MemER}, 0},
    {"ST", 0xB080, {S::ERHi, S::MemDispBP}, 0},
    {"ST", 0xB0C0, {S::ERHi, S::MemDispFP}, 0},
    {"ST", 0xA009, {S::ERHi, S::MemDisp16}, 0},
    {"ST", 0x9013, {S::ERHi, S::MemDadr}, 0},
    {"ST", 0x9033, {S::ERHi, S::MemEA}, 0},
    {"ST", 0x9053, {S::ERHi, S::MemEAInc}, 0},
    // double and quad words, through EA only
    {"L", 0x9034, {S::XRHi, S::MemEA}, 0},
    {"L", 0x9054, {S::XRHi, S::MemEAInc}, 0},
    {"ST", 0x9035, {S::XRHi, S::MemEA}, 0},
    {"ST", 0x9055, {S::XRHi, S::MemEAInc}, 0},
    {"L", 0x9036, {S::QRHi, S::MemEA}, 0},
    {"L", 0x9056, {S::QRHi, S::MemEAInc}, 0},
    {"ST", 0x9037, {S::QRHi, S::MemEA}, 0},
    {"ST", 0x9057, {S::QRHi, S::MemEAInc}, 0},
    // EA
    {"LEA", 0xF00A, {S::MemER, S::None}, kNoPrefix},
    {"LEA", 0xF00B, {S::MemDisp16, S::None}, kNoPrefix},
    {"LEA", 0xF00C, {S::MemDadr, S::None}, kNoPrefix},
    {"INC", 0xFE2F, {S::MemEA, S::None}, 0},
    {"DEC", 0xFE3F, {S::MemEA, S::None}, 0},
    // stack
    {"PUSH", 0xF04E, {S::R8Hi, S::None}, 0},
    {"PUSH", 0xF05E, {S::ERHi, S::None}, 0},
    {"PUSH", 0xF06E, {S::XRHi, S::None}, 0},
    {"PUSH", 0xF07E, {S::QRHi, S::None}, 0},
    {"PUSH", 0xF0CE, {S::PushList, S::None}, 0},
    {"POP", 0xF00E, {S::R8Hi, S::None}, 0},
    {"POP", 0xF01E, {S::ERHi, S::None}, 0},
    {"POP", 0xF02E, {S::XRHi, S::None}, 0},
    {"POP", 0xF03E, {S::QRHi, S::None}, 0},
    {"POP", 0xF08E, {S::PopList, S::None}, 0},
    // control registers
    {"MOV", 0xA00B, {S::PSW, S::R8Lo}, 0},
    {"MOV", 0xE900, {S::PSW, S::UImm8}, 0},
    {"MOV", 0xA003, {S::R8Hi, S::PSW}, 0},
    {"MOV", 0xA00C, {S::EPSW, S::R8Lo}, 0},
    {"MOV", 0xA004, {S::R8Hi, S::EPSW}, 0},
    {"MOV", 0xA00D, {S::ELR, S::ERHi}, 0},
    {"MOV", 0xA005, {S::ERHi, S::ELR}, 0},
    {"MOV", 0xA00F, {S::ECSR, S::R8Lo}, 0},
    {"MOV", 0xA007, {S::R8Hi, S::ECSR}, 0},
    {"MOV", 0xA10A, {S::SP, S::ERLo}, 0},
    {"MOV", 0xA01A, {S::ERHi, S::SP}, 0},
    // PSW bits
    {"EI", 0xED08, {S::None, S::None}, 0},
    {"DI", 0xEBF7, {S::None, S::None}, 0},
    {"SC", 0xED80, {S::None, S::None}, 0},
    {"RC", 0xEB7F, {S::None, S::None}, 0},
    {"CPLC", 0xFECF, {S::None, S::None}, 0},
    // bit operations
    {"SB", 0xA000, {S::BitReg, S::None}, 0},
    {"TB", 0xA001, {S::BitReg, S::None}, 0},
    {"RB", 0xA002, {S::BitReg, S::None}, 0},
    {"SB", 0xA080, {S::BitDadr, S::None}, 0},
    {"TB", 0xA081, {S::BitDadr, S::None}, 0},
    {"RB", 0xA082, {S::BitDadr, S::None}, 0},
    // conditional branches: main spellings, then aliases, then BC cond,radr
    {"BGE", 0xC000, {S::Radr, S::None}, 0},
    {"BLT", 0xC100, {S::Radr, S::None}, 0},
    {"BGT", 0xC200, {S::Radr, S::None}, 0},
    {"BLE", 0xC300, {S::Radr, S::None}, 0},
    {"BGES", 0xC400, {S::Radr, S::None}, 0},
    {"BLTS", 0xC500, {S::Radr, S::None}, 0},
    {"BGTS", 0xC600, {S::Radr, S::None}, 0},
    {"BLES", 0xC700, {S::Radr, S::None}, 0},
    {"BNE", 0xC800, {S::Radr, S::None}, 0},
    {"BEQ", 0xC900, {S::Radr, S::None}, 0},
    {"BNV", 0xCA00, {S::Radr, S::None}, 0},
    {"BOV", 0xCB00, {S::Radr, S::None}, 0},
    {"BPS", 0xCC00, {S::Radr, S::None}, 0},
    {"BNS", 0xCD00, {S::Radr, S::None}, 0},
    {"BAL", 0xCE00, {S::Radr, S::None}, 0},
    {"BNC", 0xC000, {S::Radr, S::None}, kAsmOnly},
    {"BCY", 0xC100, {S::Radr, S::None}, kAsmOnly},
    {"BNZ", 0xC800, {S::Radr, S::None}, kAsmOnly},
    {"BZF", 0xC900, {S::Radr, S::None}, kAsmOnly},
    {"BC", 0xC000, {S::Cond, S::Radr}, kAsmOnly},
    // jumps, calls, returns, exceptions
    {"B", 0xF000, {S::Cadr, S::None}, 0},
    {"BL", 0xF001, {S::Cadr, S::None}, 0},
    {"B", 0xF002, {S::ERLo, S::None}, 0},
    {"BL", 0xF003, {S::ERLo, S::None}, 0},
    {"RT", 0xFE1F, {S::None, S::None}, 0},
    {"RTI", 0xFE0F, {S::None, S::None}, 0},
    {"NOP", 0xFE8F, {S::None, S::None}, 0},
    {"BRK", 0xFFFF, {S::None, S::None}, 0},
    {"SWI", 0xE500, {S::SwiNum, S::None}, 0},
    // multiply and divide
    {"MUL", 0xF004, {S::ERHi, S::R8Lo}, 0},
    {"DIV", 0xF009, {S::ERHi, S::R8Lo}, 0},
    // coprocessor transfers
    {"MOV", 0xA00E, {S::CRHi, S::R8Lo}, 0},
    {"MOV", 0xA006, {S::R8Hi, S::CRLo}, 0},
    {"MOV", 0xF00D, {S::CRHi, S::MemEA}, 0},
    {"MOV", 0xF01D, {S::CRHi, S::MemEAInc}, 0},
    {"MOV", 0xF02D, {S::CERHi, S::MemEA}, 0},
    {"MOV", 0xF03D, {S::CERHi, S::MemEAInc}, 0},
    {"MOV", 0xF04D, {S::CXRHi, S::MemEA}, 0},
    {"MOV", 0xF05D, {S::CXRHi, S::MemEAInc}, 0},
    {"MOV", 0xF06D, {S::CQRHi, S::MemEA}, 0},
    {"MOV", 0xF07D, {S::CQRHi, S::MemEAInc}, 0},
    {"MOV", 0xF08D, {S::MemEA, S::CRHi}, 0},
    {"MOV", 0xF09D, {S::MemEAInc, S::CRHi}, 0},
    {"MOV", 0xF0AD, {S::MemEA, S::CERHi}, 0},
    {"MOV", 0xF0BD, {S::MemEAInc, S::CERHi}, 0},
    {"MOV", 0xF0CD, {S::MemEA, S::CXRHi}, 0},
    {"MOV", 0xF0DD, {S::MemEAInc, S::CXRHi}, 0},
    {"MOV", 0xF0ED, {S::MemEA, S::CQRHi}, 0},
    {"MOV", 0xF0FD, {S::MemEAInc, S::CQRHi}, 0},
};

// Gives the opcode bits an operand occupies; the bits left over must equal the form's opcode.
// Slots that hold their value in the extension word add no bits for it here, and fixed operands
// such as PSW or SP return 0.
uint16_t SlotBits(Slot s) {
    switch (s) {
        case S::R8Hi:
            return 0x0F00;
        case S::R8Lo:
            return 0x00F0;
        case S::ERHi:
            // Bit 8 is left out, so it stays fixed at zero and an odd register number does not
            // match. The same idea limits the XR slot to multiples of four and the QR slot to 0
            // and 8.
            return 0x0E00;
        case S::ERLo:
            return 0x00E0;
        case S::XRHi:
            return 0x0C00;
        case S::QRHi:
            return 0x0800;
        case S::Imm8:
        case S::SImm8:
        case S::UImm8:
            return 0x00FF;
        case S::Imm7:
            return 0x007F;
        case S::SwiNum:
            return 0x003F;
        case S::Width:
            return 0x0070;
        case S::MemER:
        // Only the base register is in the opcode word; the displacement is in the extension word.
        case S::MemDisp16:
            return 0x00E0;
        case S::MemDispBP:
        case S::MemDispFP:
            return 0x003F;
        case S::BitReg:
            // Register number in bits 8 to 11 and bit number in bits 4 to 6, leaving bit 7 fixed.
            // That bit separates these rows from the BitDadr ones, which have it set.
            return 0x0F70;
        case S::BitDadr:
            return 0x0070;
        case S::Radr:
            return 0x00FF;
        case S::Cond:
            return 0x0F00;
        case S::Cadr:
            return 0x0F00;
        case S::PushList:
        case S::PopList:
            return 0x0F00;
        case S::CRHi:
            return 0x0F00;
        case S::CRLo:
            return 0x00F0;
        case S::CERHi:
            return 0x0E00;
        case S::CXRHi:
            return 0x0C00;
        case S::CQRHi:
            return 0x0800;
        case S::ExtbwER:
            // Both register fields vary here, and SlotAccepts then ties them together.
            return 0x0FF0;
        default:
            return 0;
    }
}

// Extra rules beyond the fixed bits.
bool SlotAccepts(Slot s, uint16_t word) {
    switch (s) {
        case S::PushList:
        case S::PopList:
            // An empty register list is not an instruction, so 0xF0CE by itself decodes to
            // nothing.
            return (word & 0x0F00) != 0;
        case S::ExtbwER: {
            const int hi = (word >> 8) & 0xF, lo = (word >> 4) & 0xF;
            // The two fields must name the odd and even halves of one pair: 0x832F has lo = 2 and
            // hi = 3 and is EXTBW ER2. Since lo must be even, 0x801F, 0x803F and 0x805F stay free
            // for DAA, DAS and NEG.
            return lo % 2 == 0 && hi == lo + 1;
        }
        case S::Cond:
            // There are 15 conditions, 0 to 14, so code 15 is refused.
            return ((word >> 8) & 0xF) != 0xF;
        default:
            return true;
    }
}

// Maps every possible 16-bit word to its form, or to null when none matches. The entries point
// into kForms, which has static storage, so they stay valid for the whole run.
struct DecodeTable {
    std::vector<const Form*> byWord;
    DecodeTable() : byWord(0x10000, nullptr) {
        for (uint32_t w = 0; w < 0x10000; ++w) {
            for (const Form& f : kForms) {
                // Aliases are skipped so that a word has one spelling: 0xC005 is found as BGE and
                // not as BNC, which has the same opcode.
                if (f.flags & kAsmOnly || !Matches(f, static_cast<uint16_t>(w))) continue;
                byWord[w] = &f;
                // The first match wins, so moving rows in kForms can change the result if two
                // forms ever overlap.
                break;
            }
        }
    }
};

// Built on the first call and then shared. C++ guarantees that a local static is initialised once
// even if several threads arrive together.
const DecodeTable& Table() {
    static const DecodeTable table;
    return table;
}

// The index is the condition code found in bits 8 to 11 of a branch, so the order is fixed: EQ is
// entry 9 and BEQ is 0xC900.
constexpr std::array<std::string_view, 15> kConditions = {"GE", "LT", "GT", "LE", "GES", "LTS", "GTS", "LES",
                                                          "NE", "EQ", "NV", "OV", "PS",  "NS",  "AL"};

}  // namespace

// The span keeps the table order, which callers choosing the first fitting form depend on, and it
// includes the aliases.
std::span<const Form> Forms() { return kForms; }

// For MOV with R8Hi and Imm8 this is 0x0F00 | 0x00FF = 0x0FFF, leaving only the top four bits to
// identify the form.
uint16_t VariableBits(const Form& form) { return SlotBits(form.slots[0]) | SlotBits(form.slots[1]); }

// These four slot kinds need a 16-bit address or displacement. A new slot kind that does must be
// added here, or the instruction length comes out one word short.
bool HasExtensionWord(const Form& form) {
    for (Slot s : form.slots) {
        if (s == S::MemDisp16 || s == S::MemDadr || s == S::BitDadr || s == S::Cadr) return true;
    }
    return false;
}

bool TakesDataPrefix(const Form& form) {
    // This has to come before the slot test: the LEA rows have memory slots and would otherwise
    // return true.
    if (form.flags & kNoPrefix) return false;
    for (Slot s : form.slots) {
        switch (s) {
            case S::MemER:
            case S::MemDisp16:
            case S::MemDispBP:
            case S::MemDispFP:
            case S::MemDadr:
            case S::MemEA:
            case S::MemEAInc:
            case S::BitDadr:
                return true;
            default:
                break;
        }
    }
    return false;
}

// The rows fill slot 0 before slot 1, so the count also serves as the upper bound for walking the
// slots.
int OperandCount(const Form& form) {
    return (form.slots[0] != S::None ? 1 : 0) + (form.slots[1] != S::None ? 1 : 0);
}

// Ignores case and returns the code to place in bits 8 to 11, or -1 for an unknown name.
int ConditionCode(std::string_view name) {
    std::string upper;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < kConditions.size(); ++i) {
        if (upper == kConditions[i]) return static_cast<int>(i);
    }
    // Second names for codes already in kConditions, in step with the alias rows: NC is 0 like GE,
    // and NZ is 8 like NE.
    if (upper == "NC") return 0;
    if (upper == "CY") return 1;
    if (upper == "NZ") return 8;
    if (upper == "ZF") return 9;
    return -1;
}

// Returns an empty view for a code outside 0 to 14. An alias does not survive a round trip: NC
// becomes 0, which comes back as GE.
std::string_view ConditionName(int code) {
    return code >= 0 && code < static_cast<int>(kConditions.size()) ? kConditions[code] : "";
}

PrefixWord DecodePrefix(uint16_t word) {
    if ((word & 0xFF00) == 0xE300) return {PrefixKind::Imm, word & 0xFF};
    // The register number sits in bits 4 to 7, so 0x903F is a prefix naming R3.
    if ((word & 0xFF0F) == 0x900F) return {PrefixKind::Reg, (word >> 4) & 0xF};
    if (word == 0xFE9F) return {PrefixKind::Dsr, 0};
    return {};
}

// The reverse of DecodePrefix. Values are masked to their field without an error, so an immediate
// of 0x1FF becomes 0xE3FF; range checks are up to the caller.
uint16_t EncodePrefix(PrefixKind kind, int value) {
    switch (kind) {
        case PrefixKind::Imm:
            return static_cast<uint16_t>(0xE300 | (value & 0xFF));
        case PrefixKind::Reg:
            return static_cast<uint16_t>(0x900F | ((value & 0xF) << 4));
        case PrefixKind::Dsr:
            return 0xFE9F;
        default:
            // Zero is no prefix but the encoding of MOV R0, #0, so it must not be emitted as one.
            return 0;
    }
}

bool Matches(const Form& form, uint16_t word) {
    // The comparison works only if an opcode in kForms has zeros wherever its slots have bits; a
    // row with a one there could never match. For 0x0312 and the immediate MOV, the mask 0xF000
    // leaves 0x0000, which equals the opcode, and the operands are R3 and 0x12.
    const auto fixed = static_cast<uint16_t>(~VariableBits(form));
    return (word & fixed) == form.opcode && SlotAccepts(form.slots[0], word) &&
           SlotAccepts(form.slots[1], word);
}

// Any 16-bit value is a valid index, since the table has 0x10000 entries. The result is null for
// words without a form, prefixes among them.
const Form* Decode(uint16_t word) { return Table().byWord[word]; }

// Counts the opcode word and its extension word, with 0 meaning unknown. A prefix counts as one
// word by itself, so a prefixed load with a 16-bit displacement takes 1 + 2 words over two calls.
int InstructionWords(uint16_t word) {
    // Without this check a prefix would fall through to Decode, find no form and be reported as
    // unknown.
    if (DecodePrefix(word).kind != PrefixKind::None) return 1;
    const Form* f = Decode(word);
    if (!f) return 0;
    return HasExtensionWord(*f) ? 2 : 1;
}

}  // namespace u8asm::enc
