/*
 * Keeps the instruction set as one constant table in which a row ties a mnemonic and its operand
 * slots to a 16-bit opcode pattern, and answers encoding and decoding questions from it. The bits
 * an operand may vary are derived from its slot, so pattern, mask and operand layout come from one
 * place. Decoding goes through a 65536-entry index, built from the table on first use, that maps a
 * word straight to its row; the form, length and prefix queries on a word build on that lookup.
 * Assembler-side callers get the rows themselves, plus the matching test, prefix encoder and
 * condition-name parser. Apart from that index, which is not changed once built, there is no
 * shared state.
 */
#include "U8Isa.h"

#include <array>
#include <cctype>
#include <string>

namespace u8isa {
namespace {

using S = Slot;
using F = Form;

// Bits of the opcode word that an operand field fills in.
constexpr uint16_t FieldBits(Slot s) {
    switch (s) {
        case S::R8Hi:
        case S::Cond:
        case S::Cadr:
        case S::PushList:
        case S::PopList:
        case S::CRHi:
            return 0x0F00;
        case S::R8Lo:
        case S::CRLo:
        case S::SegReg:
            return 0x00F0;
        // The low bit of a pair's register number is left out of the field, so the pattern fixes
        // it at zero and odd numbers don't match. With PUSH at 0xF05E, 0xF25E is ER2 while 0xF35E
        // decodes to nothing. The XR and QR fields below drop two and three low bits in the same
        // way, leaving multiples of 4 and of 8.
        case S::ERHi:
        case S::CERHi:
            return 0x0E00;
        case S::ERLo:
        case S::MemER:
        case S::MemDisp16:
            return 0x00E0;
        case S::XRHi:
        case S::CXRHi:
            return 0x0C00;
        case S::QRHi:
        case S::CQRHi:
            return 0x0800;
        case S::Imm8:
        case S::SImm8:
        case S::UImm8:
        case S::Radr:
        case S::SegImm:
            return 0x00FF;
        // Bit 7 stays fixed because it tells MOV (0xE000) from ADD (0xE080).
        case S::Imm7:
            return 0x007F;
        case S::SwiNum:
        // Six bits, leaving bits 6 and 7 fixed. In the BP/FP rows those two bits select the base
        // register and load or store, as in 0xD000, 0xD040, 0xD080 and 0xD0C0.
        case S::MemDispBP:
        case S::MemDispFP:
            return 0x003F;
        case S::Width:
        case S::BitDadr:
            return 0x0070;
        // Two separate fields: the register in bits 8-11 and the bit number in bits 4-6. Bit 7 is
        // fixed and separates these rows from the BitDadr ones, such as 0xA000 from 0xA080.
        case S::BitReg:
            return 0x0F70;
        case S::ExtbwER:
            return 0x0FF0;
        // Slots that put nothing in the opcode word land here: None, named registers such as SP
        // and PSW, the EA forms, and MemDadr, whose address sits in the extension word. A new slot
        // that does occupy bits needs a case above, or its bits will be treated as fixed.
        default:
            return 0;
    }
}

// Rules of a field beyond its bits.
constexpr bool FieldAccepts(Slot s, uint16_t word) {
    switch (s) {
        case S::PushList:
        case S::PopList:
            // An empty register list is not an instruction, so 0xF0CE and 0xF08E stay undecoded.
            return (word & 0x0F00) != 0;
        case S::ExtbwER: {
            const int hi = (word >> 8) & 0xF, lo = (word >> 4) & 0xF;
            // The two nibbles must name the odd and even halves of one register pair: 0x810F (hi
            // 1, lo 0) passes and 0x800F does not. Requiring an even lo also keeps this row off
            // 0x801F, 0x803F and 0x805F, which belong to DAA, DAS and NEG.
            return lo % 2 == 0 && hi == lo + 1;
        }
        case S::Cond:
            // Condition codes run from 0 to 14, matching kConditions; 15 has no meaning.
            return ((word >> 8) & 0xF) != 0xF;
        default:
            return true;
    }
}

// Builds a row and derives its mask, the complement of both operand fields. For ADD with R8Hi and
// R8Lo the fields are 0x0F00 and 0x00F0, so the mask is 0xF00F; the word 0x8231 masks to 0x8001
// and is ADD R2, R3.
constexpr Row R(std::string_view mnemonic, uint16_t pattern, Slot a, Slot b, Form form, uint8_t flags = 0) {
    return Row{mnemonic, pattern, static_cast<uint16_t>(~(FieldBits(a) | FieldBits(b))), {a, b}, form, flags};
}

// Order matters twice: the assembler takes the first row whose operands fit (so the one-word
// BP/FP forms come before the Disp16 forms), and decoding skips the kAsmOnly aliases.
constexpr Row kRows[] = {
    // 8-bit arithmetic and logic, register and immediate forms
    R("MOV", 0x8000, S::R8Hi, S::R8Lo, F::kMovReg),
    R("MOV", 0x0000, S::R8Hi, S::Imm8, F::kMovImm),
    R("ADD", 0x8001, S::R8Hi, S::R8Lo, F::kAddReg),
    R("ADD", 0x1000, S::R8Hi, S::Imm8, F::kAddImm),
    R("AND", 0x8002, S::R8Hi, S::R8Lo, F::kAndReg),
    R("AND", 0x2000, S::R8Hi, S::Imm8, F::kAndImm),
    R("OR", 0x8003, S::R8Hi, S::R8Lo, F::kOrReg),
    R("OR", 0x3000, S::R8Hi, S::Imm8, F::kOrImm),
    R("XOR", 0x8004, S::R8Hi, S::R8Lo, F::kXorReg),
    R("XOR", 0x4000, S::R8Hi, S::Imm8, F::kXorImm),
    R("CMPC", 0x8005, S::R8Hi, S::R8Lo, F::kCmpcReg),
    R("CMPC", 0x5000, S::R8Hi, S::Imm8, F::kCmpcImm),
    R("ADDC", 0x8006, S::R8Hi, S::R8Lo, F::kAddcReg),
    R("ADDC", 0x6000, S::R8Hi, S::Imm8, F::kAddcImm),
    R("CMP", 0x8007, S::R8Hi, S::R8Lo, F::kCmpReg),
    R("CMP", 0x7000, S::R8Hi, S::Imm8, F::kCmpImm),
    R("SUB", 0x8008, S::R8Hi, S::R8Lo, F::kSubReg),
    R("SUBC", 0x8009, S::R8Hi, S::R8Lo, F::kSubcReg),
    // shifts
    R("SLL", 0x800A, S::R8Hi, S::R8Lo, F::kSllReg),
    R("SLL", 0x900A, S::R8Hi, S::Width, F::kSllImm),
    R("SLLC", 0x800B, S::R8Hi, S::R8Lo, F::kSllcReg),
    R("SLLC", 0x900B, S::R8Hi, S::Width, F::kSllcImm),
    R("SRL", 0x800C, S::R8Hi, S::R8Lo, F::kSrlReg),
    R("SRL", 0x900C, S::R8Hi, S::Width, F::kSrlImm),
    R("SRLC", 0x800D, S::R8Hi, S::R8Lo, F::kSrlcReg),
    R("SRLC", 0x900D, S::R8Hi, S::Width, F::kSrlcImm),
    R("SRA", 0x800E, S::R8Hi, S::R8Lo, F::kSraReg),
    R("SRA", 0x900E, S::R8Hi, S::Width, F::kSraImm),
    // 16-bit
    R("MOV", 0xF005, S::ERHi, S::ERLo, F::kMovErEr),
    R("ADD", 0xF006, S::ERHi, S::ERLo, F::kAddErEr),
    R("CMP", 0xF007, S::ERHi, S::ERLo, F::kCmpErEr),
    R("MOV", 0xE000, S::ERHi, S::Imm7, F::kMovErImm7),
    R("ADD", 0xE080, S::ERHi, S::Imm7, F::kAddErImm7),
    R("ADD", 0xE100, S::SP, S::SImm8, F::kAddSpImm),
    // other ALU
    R("DAA", 0x801F, S::R8Hi, S::None, F::kDaa),
    R("DAS", 0x803F, S::R8Hi, S::None, F::kDas),
    R("NEG", 0x805F, S::R8Hi, S::None, F::kNeg),
    R("EXTBW", 0x800F, S::ExtbwER, S::None, F::kExtbw),
    // byte loads and stores
    R("L", 0x9000, S::R8Hi, S::MemER, F::kLdRErm),
    R("L", 0xD000, S::R8Hi, S::MemDispBP, F::kLdRBp),
    R("L", 0xD040, S::R8Hi, S::MemDispFP, F::kLdRFp),
    R("L", 0x9008, S::R8Hi, S::MemDisp16, F::kLdRD16),
    R("L", 0x9010, S::R8Hi, S::MemDadr, F::kLdRDadr),
    R("L", 0x9030, S::R8Hi, S::MemEA, F::kLdREa),
    R("L", 0x9050, S::R8Hi, S::MemEAInc, F::kLdREaInc),
    R("ST", 0x9001, S::R8Hi, S::MemER, F::kStRErm),
    R("ST", 0xD080, S::R8Hi, S::MemDispBP, F::kStRBp),
    R("ST", 0xD0C0, S::R8Hi, S::MemDispFP, F::kStRFp),
    R("ST", 0x9009, S::R8Hi, S::MemDisp16, F::kStRD16),
    R("ST", 0x9011, S::R8Hi, S::MemDadr, F::kStRDadr),
    R("ST", 0x9031, S::R8Hi, S::MemEA, F::kStREa),
    R("ST", 0x9051, S::R8Hi, S::MemEAInc, F::kStREaInc),
    // word loads and stores
    R("L", 0x9002, S::ERHi, S::MemER, F::kLdErErm),
    R("L", 0xB000, S::ERHi, S::MemDispBP, F::kLdErBp),
    R("L", 0xB040, S::ERHi, S::MemDispFP, F::kLdErFp),
    R("L", 0xA008, S::ERHi, S::MemDisp16, F::kLdErD16),
    R("L", 0x9012, S::ERHi, S::MemDadr, F::kLdErDadr),
    R("L", 0x9032, S::ERHi, S::MemEA, F::kLdErEa),
    R("L", 0x9052, S::ERHi, S::MemEAInc, F::kLdErEaInc),
    R("ST", 0x9003, S::ERHi, S::MemER, F::kStErErm),
    R("ST", 0xB080, S::ERHi, S::MemDispBP, F::kStErBp),
    R("ST", 0xB0C0, S::ERHi, S::MemDispFP, F::kStErFp),
    R("ST", 0xA009, S::ERHi, S::MemDisp16, F::kStErD16),
    R("ST", 0x9013, S::ERHi, S::MemDadr, F::kStErDadr),
    R("ST", 0x9033, S::ERHi, S::MemEA, F::kStErEa),
    R("ST", 0x9053, S::ERHi, S::MemEAInc, F::kStErEaInc),
    // double and quad words, through EA only
    R("L", 0x9034, S::XRHi, S::MemEA, F::kLdXrEa),
    R("L", 0x9054, S::XRHi, S::MemEAInc, F::kLdXrEaInc),
    R("ST", 0x9035, S::XRHi, S::MemEA, F::kStXrEa),
    R("ST", 0x9055, S::XRHi, S::MemEAInc, F::kStXrEaInc),
    R("L", 0x9036, S::QRHi, S::MemEA, F::kLdQrEa),
    R("L", 0x9056, S::QRHi, S::MemEAInc, F::kLdQrEaInc),
    R("ST", 0x9037, S::QRHi, S::MemEA, F::kStQrEa),
    R("ST", 0x9057, S::QRHi, S::MemEAInc, F::kStQrEaInc),
    // EA
    R("LEA", 0xF00A, S::MemER, S::None, F::kLeaEr, kNoPrefix),
    R("LEA", 0xF00B, S::MemDisp16, S::None, F::kLeaD16, kNoPrefix),
    R("LEA", 0xF00C, S::MemDadr, S::None, F::kLeaDadr, kNoPrefix),
    R("INC", 0xFE2F, S::MemEA, S::None, F::kIncEa),
    R("DEC", 0xFE3F, S::MemEA, S::None, F::kDecEa),
    // stack
    R("PUSH", 0xF04E, S::R8Hi, S::None, F::kPushR),
    R("PUSH", 0xF05E, S::ERHi, S::None, F::kPushEr),
    R("PUSH", 0xF06E, S::XRHi, S::None, F::kPushXr),
    R("PUSH", 0xF07E, S::QRHi, S::None, F::kPushQr),
    R("PUSH", 0xF0CE, S::PushList, S::None, F::kPushList),
    R("POP", 0xF00E, S::R8Hi, S::None, F::kPopR),
    R("POP", 0xF01E, S::ERHi, S::None, F::kPopEr),
    R("POP", 0xF02E, S::XRHi, S::None, F::kPopXr),
    R("POP", 0xF03E, S::QRHi, S::None, F::kPopQr),
    R("POP", 0xF08E, S::PopList, S::None, F::kPopList),
    // control registers
    R("MOV", 0xA00B, S::PSW, S::R8Lo, F::kMovPswR),
    R("MOV", 0xE900, S::PSW, S::UImm8, F::kMovPswImm),
    R("MOV", 0xA003, S::R8Hi, S::PSW, F::kMovRPsw),
    R("MOV", 0xA00C, S::EPSW, S::R8Lo, F::kMovEpswR),
    R("MOV", 0xA004, S::R8Hi, S::EPSW, F::kMovREpsw),
    R("MOV", 0xA00D, S::ELR, S::ERHi, F::kMovElrEr),
    R("MOV", 0xA005, S::ERHi, S::ELR, F::kMovErElr),
    R("MOV", 0xA00F, S::ECSR, S::R8Lo, F::kMovEcsrR),
    R("MOV", 0xA007, S::R8Hi, S::ECSR, F::kMovREcsr),
    R("MOV", 0xA10A, S::SP, S::ERLo, F::kMovSpEr),
    R("MOV", 0xA01A, S::ERHi, S::SP, F::kMovErSp),
    // PSW bits
    R("EI", 0xED08, S::None, S::None, F::kEi),
    R("DI", 0xEBF7, S::None, S::None, F::kDi),
    R("SC", 0xED80, S::None, S::None, F::kSc),
    R("RC", 0xEB7F, S::None, S::None, F::kRc),
    R("CPLC", 0xFECF, S::None, S::None, F::kCplc),
    // bit operations
    R("SB", 0xA000, S::BitReg, S::None, F::kSbR),
    R("TB", 0xA001, S::BitReg, S::None, F::kTbR),
    R("RB", 0xA002, S::BitReg, S::None, F::kRbR),
    R("SB", 0xA080, S::BitDadr, S::None, F::kSbDadr),
    R("TB", 0xA081, S::BitDadr, S::None, F::kTbDadr),
    R("RB", 0xA082, S::BitDadr, S::None, F::kRbDadr),
    // conditional branches: main spellings, then aliases, then BC cond,radr
    R("BGE", 0xC000, S::Radr, S::None, F::kBc),
    R("BLT", 0xC100, S::Radr, S::None, F::kBc),
    R("BGT", 0xC200, S::Radr, S::None, F::kBc),
    R("BLE", 0xC300, S::Radr, S::None, F::kBc),
    R("BGES", 0xC400, S::Radr, S::None, F::kBc),
    R("BLTS", 0xC500, S::Radr, S::None, F::kBc),
    R("BGTS", 0xC600, S::Radr, S::None, F::kBc),
    R("BLES", 0xC700, S::Radr, S::None, F::kBc),
    R("BNE", 0xC800, S::Radr, S::None, F::kBc),
    R("BEQ", 0xC900, S::Radr, S::None, F::kBc),
    R("BNV", 0xCA00, S::Radr, S::None, F::kBc),
    R("BOV", 0xCB00, S::Radr, S::None, F::kBc),
    R("BPS", 0xCC00, S::Radr, S::None, F::kBc),
    R("BNS", 0xCD00, S::Radr, S::None, F::kBc),
    R("BAL", 0xCE00, S::Radr, S::None, F::kBc),
    R("BNC", 0xC000, S::Radr, S::None, F::kBc, kAsmOnly),
    R("BCY", 0xC100, S::Radr, S::None, F::kBc, kAsmOnly),
    R("BNZ", 0xC800, S::Radr, S::None, F::kBc, kAsmOnly),
    R("BZF", 0xC900, S::Radr, S::None, F::kBc, kAsmOnly),
    R("BC", 0xC000, S::Cond, S::Radr, F::kBc, kAsmOnly),
    // jumps, calls, returns, exceptions
    R("B", 0xF000, S::Cadr, S::None, F::kBCadr),
    R("BL", 0xF001, S::Cadr, S::None, F::kBlCadr),
    R("B", 0xF002, S::ERLo, S::None, F::kBEr),
    R("BL", 0xF003, S::ERLo, S::None, F::kBlEr),
    R("RT", 0xFE1F, S::None, S::None, F::kRt),
    R("RTI", 0xFE0F, S::None, S::None, F::kRti),
    R("NOP", 0xFE8F, S::None, S::None, F::kNop),
    R("BRK", 0xFFFF, S::None, S::None, F::kBrk),
    R("SWI", 0xE500, S::SwiNum, S::None, F::kSwi),
    // multiply and divide
    R("MUL", 0xF004, S::ERHi, S::R8Lo, F::kMul),
    R("DIV", 0xF009, S::ERHi, S::R8Lo, F::kDiv),
    // coprocessor transfers
    R("MOV", 0xA00E, S::CRHi, S::R8Lo, F::kMovCrR),
    R("MOV", 0xA006, S::R8Hi, S::CRLo, F::kMovRCr),
    R("MOV", 0xF00D, S::CRHi, S::MemEA, F::kCopMem),
    R("MOV", 0xF01D, S::CRHi, S::MemEAInc, F::kCopMem),
    R("MOV", 0xF02D, S::CERHi, S::MemEA, F::kCopMem),
    R("MOV", 0xF03D, S::CERHi, S::MemEAInc, F::kCopMem),
    R("MOV", 0xF04D, S::CXRHi, S::MemEA, F::kCopMem),
    R("MOV", 0xF05D, S::CXRHi, S::MemEAInc, F::kCopMem),
    R("MOV", 0xF06D, S::CQRHi, S::MemEA, F::kCopMem),
    R("MOV", 0xF07D, S::CQRHi, S::MemEAInc, F::kCopMem),
    R("MOV", 0xF08D, S::MemEA, S::CRHi, F::kCopMem),
    R("MOV", 0xF09D, S::MemEAInc, S::CRHi, F::kCopMem),
    R("MOV", 0xF0AD, S::MemEA, S::CERHi, F::kCopMem),
    R("MOV", 0xF0BD, S::MemEAInc, S::CERHi, F::kCopMem),
    R("MOV", 0xF0CD, S::MemEA, S::CXRHi, F::kCopMem),
    R("MOV", 0xF0DD, S::MemEAInc, S::CXRHi, F::kCopMem),
    R("MOV", 0xF0ED, S::MemEA, S::CQRHi, F::kCopMem),
    R("MOV", 0xF0FD, S::MemEAInc, S::CQRHi, F::kCopMem),

    // data-segment prefixes
    R("", 0xE300, S::SegImm, S::None, F::kPrefixImm, kPrefix),
    R("", 0x900F, S::SegReg, S::None, F::kPrefixReg, kPrefix),
    R("", 0xFE9F, S::None, S::None, F::kPrefixDsr, kPrefix),
};

// Matches compares the masked word with the whole pattern, so a pattern bit inside an operand
// field would leave a row that no word could match. Checking at compile time turns such a typing
// slip in the table into a build error.
constexpr bool FixedBitsOnly() {
    for (const Row& r : kRows) {
        if (r.pattern & ~r.mask) return false;
    }
    return true;
}
static_assert(FixedBitsOnly(), "a row's pattern sets bits of its operand fields");

// Marks a word without a row. The assertion below keeps real row numbers under this value, so
// growing the table past 254 rows means widening the index type too.
constexpr uint8_t kNoRow = 0xFF;
static_assert(std::size(kRows) < kNoRow, "row numbers are bytes");

// Row number by word. Each row visits only the words that share its fixed bits.
const std::array<uint8_t, 65536>& RowOfWord() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe. The first decode therefore pays for the whole build and later ones are a single
    // array read.
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t;
        t.fill(kNoRow);
        for (size_t i = 0; i < std::size(kRows); ++i) {
            const Row& r = kRows[i];
            // Aliases share words with a main spelling, so 0xC100 must come back as BLT and not
            // BCY, wherever the alias stands in the table.
            if (r.flags & kAsmOnly) continue;
            const auto fields = static_cast<uint16_t>(~r.mask);
            uint16_t sub = 0;
            do {
                const auto w = static_cast<uint16_t>(r.pattern | sub);
                // The earliest row in the table keeps a word that several could claim. The mask
                // half of Matches already holds for w; the call is there for the extra field
                // rules, which reject combinations such as an empty push list.
                if (t[w] == kNoRow && Matches(r, w)) t[w] = static_cast<uint8_t>(i);
                // Steps to the next subset of the field bits: the subtraction carries across the
                // fixed-bit gaps and the AND clears them. With fields 0x00E0, sub goes 0x00, 0x20,
                // 0x40 and so on to 0xE0, then wraps to 0 and ends the loop. A row without operand
                // bits has fields 0, which is why the test comes last: its one word is still
                // visited.
                sub = static_cast<uint16_t>((sub - fields) & fields);
            } while (sub != 0);
        }
        return t;
    }();
    return table;
}

// The position is the condition code held in bits 8-11 of a branch word, so the order must agree
// with the branch rows: EQ is entry 9 and BEQ is 0xC900.
constexpr std::array<std::string_view, 15> kConditions = {"GE", "LT", "GT", "LE", "GES", "LTS", "GTS", "LES",
                                                          "NE", "EQ", "NV", "OV", "PS",  "NS",  "AL"};

}  // namespace

std::span<const Row> Rows() { return kRows; }

// Tests the fixed bits first, then the extra rules of both slots; an unused slot accepts anything.
// Alias rows can match here even though Decode does not return them.
bool Matches(const Row& row, uint16_t word) {
    return (word & row.mask) == row.pattern && FieldAccepts(row.slots[0], word) &&
           FieldAccepts(row.slots[1], word);
}

// Returns null for an undefined word. Otherwise the pointer refers to the constant table, so it
// stays valid and must not be freed.
const Row* Decode(uint16_t word) {
    const uint8_t i = RowOfWord()[word];
    return i == kNoRow ? nullptr : &kRows[i];
}

// Some forms cover several rows: kBc serves all the conditional branches and kCopMem the
// coprocessor memory transfers. Code that needs the operand slots has to use Decode instead.
Form FormOf(uint16_t word) {
    const Row* r = Decode(word);
    return r ? r->form : Form::kUndefined;
}

bool HasExtensionWord(const Row& row) {
    for (Slot s : row.slots) {
        // These operands carry an address or displacement too wide for the opcode word, so a
        // second word follows. Cadr is split: four of its bits sit in the opcode word as well.
        if (s == S::MemDisp16 || s == S::MemDadr || s == S::BitDadr || s == S::Cadr) return true;
    }
    return false;
}

bool TakesDataPrefix(const Row& row) {
    // The LEA rows have memory operands but opt out through kNoPrefix, so the flags must be tested
    // before the slots.
    if (row.flags & (kNoPrefix | kPrefix)) return false;
    for (Slot s : row.slots) {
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

int OperandCount(const Row& row) {
    return (row.slots[0] != S::None ? 1 : 0) + (row.slots[1] != S::None ? 1 : 0);
}

// Length in 16-bit words, with 0 for an undefined word; a caller stepping through code must handle
// that 0 or it will not advance. A prefix counts as one word by itself, without the instruction it
// precedes.
int InstructionWords(uint16_t word) {
    const Row* r = Decode(word);
    if (!r) return 0;
    return HasExtensionWord(*r) ? 2 : 1;
}

// Inverse of EncodePrefix: 0xE312 gives Imm with value 0x12, and 0x905F gives Reg with value 5.
// The Dsr form has no operand, so its value is 0.
PrefixWord DecodePrefix(uint16_t word) {
    switch (FormOf(word)) {
        case F::kPrefixImm:
            return {PrefixKind::Imm, word & 0xFF};
        case F::kPrefixReg:
            return {PrefixKind::Reg, (word >> 4) & 0xF};
        case F::kPrefixDsr:
            return {PrefixKind::Dsr, 0};
        default:
            return {};
    }
}

uint16_t EncodePrefix(PrefixKind kind, int value) {
    const Form form = kind == PrefixKind::Imm   ? F::kPrefixImm
                      : kind == PrefixKind::Reg ? F::kPrefixReg
                                                : F::kPrefixDsr;
    // The selection above sends None to the Dsr form, so without this exit None would encode as
    // 0xFE9F. The 0 means no prefix to emit; as an opcode, 0x0000 is a MOV immediate.
    if (kind == PrefixKind::None) return 0;
    for (const Row& r : kRows) {
        if (r.form != form) continue;
        const int shift = r.slots[0] == S::SegReg ? 4 : 0;
        // Bits of value that don't fit the field are dropped, not reported, so range checks belong
        // to the caller. Reg 5 shifts to 0x50 and gives 0x905F; for Dsr the field is empty and
        // value has no effect.
        return static_cast<uint16_t>(r.pattern | ((value << shift) & ~r.mask));
    }
    return 0;
}

bool IsPrefixWord(uint16_t word) {
    const Row* r = Decode(word);
    return r && (r->flags & kPrefix);
}

// Turns a condition name, in either case, into its 0-14 code, or -1 if it is unknown or empty.
// Check for -1 before shifting the result into an opcode.
int ConditionCode(std::string_view name) {
    std::string upper;
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < kConditions.size(); ++i) {
        if (upper == kConditions[i]) return static_cast<int>(i);
    }
    // Alternative names for codes already in kConditions; they must stay in step with the BNC,
    // BCY, BNZ and BZF alias rows, whose patterns carry 0, 1, 8 and 9 in bits 8-11.
    if (upper == "NC") return 0;
    if (upper == "CY") return 1;
    if (upper == "NZ") return 8;
    if (upper == "ZF") return 9;
    return -1;
}

}  // namespace u8isa
