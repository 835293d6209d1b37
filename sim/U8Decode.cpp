// Decoding follows the instruction-set reference's bit patterns exactly: a word whose "must be
// zero" bits or register-alignment bits do not match any pattern is undefined.
#include "U8Decode.h"

namespace u8sim {

namespace {

// The low nibble picks the operation, except at 0xF, where the m nibble picks a one-register
// operation instead. Worked example: 0x8121 gives n = 1, m = 2, lo = 1 and so kAddReg, while
// 0x810F has lo = 0xF, n = 1, m = 0 and ends as kExtbw.
Form ClassifyGroup8(unsigned n, unsigned m, unsigned lo) {
    // The first eight entries follow the same order as the immediate groups 0x0 to 0x7 in
    // Classify; the last two, subtract and subtract with borrow, exist only as register forms.
    static constexpr Form kAlu[10] = {Form::kMovReg, Form::kAddReg,  Form::kAndReg,  Form::kOrReg,
                                      Form::kXorReg, Form::kCmpcReg, Form::kAddcReg, Form::kCmpReg,
                                      Form::kSubReg, Form::kSubcReg};
    static constexpr Form kShift[5] = {Form::kSllReg, Form::kSllcReg, Form::kSrlReg, Form::kSrlcReg,
                                       Form::kSraReg};
    if (lo <= 9) return kAlu[lo];
    if (lo <= 0xE) return kShift[lo - 0xA];
    // From here on lo is 0xF. The three tests take odd m, whereas the sign-extension test needs
    // odd n with m = n - 1, which is even, so the order of these checks does not matter.
    if (m == 1) return Form::kDaa;
    if (m == 3) return Form::kDas;
    if (m == 5) return Form::kNeg;
    // EXTBW ERn: the high nibble names R(n+1), the next one Rn.
    if ((n & 1) && m == n - 1) return Form::kExtbw;
    return Form::kUndefined;
}

// For lo 0 to 7 the pair of low nibbles gives the width (1, 2, 4 or 8 bytes) and m the addressing
// mode: even m names a base register pair, while 1, 3 and 5 stand for direct address, EA and EA
// with increment. A destination group that is not aligned to its width is undefined.
Form ClassifyGroup9(unsigned n, unsigned m, unsigned lo) {
    static constexpr Form kShift[5] = {Form::kSllImm, Form::kSllcImm, Form::kSrlImm, Form::kSrlcImm,
                                       Form::kSraImm};
    // Bit 0 of lo separates store from load in cases 0x0 to 0x9; the shift and prefix cases ignore
    // it.
    const bool store = lo & 1;
    switch (lo) {
        case 0x0:
        case 0x1:
            if (!(m & 1)) return store ? Form::kStRErm : Form::kLdRErm;
            if (m == 1) return store ? Form::kStRDadr : Form::kLdRDadr;
            if (m == 3) return store ? Form::kStREa : Form::kLdREa;
            if (m == 5) return store ? Form::kStREaInc : Form::kLdREaInc;
            return Form::kUndefined;
        case 0x2:
        case 0x3:
            if (n & 1) return Form::kUndefined;
            if (!(m & 1)) return store ? Form::kStErErm : Form::kLdErErm;
            if (m == 1) return store ? Form::kStErDadr : Form::kLdErDadr;
            if (m == 3) return store ? Form::kStErEa : Form::kLdErEa;
            if (m == 5) return store ? Form::kStErEaInc : Form::kLdErEaInc;
            return Form::kUndefined;
        case 0x4:
        case 0x5:
            // Four-byte groups may start at register 0, 4, 8 or 12, and the eight-byte groups
            // below at 0 or 8. Both widths exist only with EA addressing, so even m and m = 1 are
            // undefined here.
            if (n & 3) return Form::kUndefined;
            if (m == 3) return store ? Form::kStXrEa : Form::kLdXrEa;
            if (m == 5) return store ? Form::kStXrEaInc : Form::kLdXrEaInc;
            return Form::kUndefined;
        case 0x6:
        case 0x7:
            if (n & 7) return Form::kUndefined;
            if (m == 3) return store ? Form::kStQrEa : Form::kLdQrEa;
            if (m == 5) return store ? Form::kStQrEaInc : Form::kLdQrEaInc;
            return Form::kUndefined;
        case 0x8:
        case 0x9:
            // The base pair must be even, but n may be any register because this form moves a
            // single byte. The displacement follows in a second word.
            if (m & 1) return Form::kUndefined;
            return store ? Form::kStRD16 : Form::kLdRD16;
        case 0xF:
            return n == 0 ? Form::kPrefixReg : Form::kUndefined;
        default:
            // Only lo 0xA to 0xE arrive here, so the index stays within 0 to 4. The shift count
            // has three bits, hence bit 3 of m must be clear: 0x935A shifts R3 left by 5.
            return (m & 8) ? Form::kUndefined : kShift[lo - 0xA];
    }
}

Form ClassifyGroupA(unsigned n, unsigned m, unsigned lo) {
    switch (lo) {
        case 0x0:
        case 0x1:
        case 0x2: {
            static constexpr Form kReg[3] = {Form::kSbR, Form::kTbR, Form::kRbR};
            static constexpr Form kMem[3] = {Form::kSbDadr, Form::kTbDadr, Form::kRbDadr};
            // Bit 3 of m separates the register form from the memory form, and its low three bits
            // number the bit. In the memory form n has no meaning and must be 0: 0xA0B0 sets bit 3
            // of the byte at a direct address.
            if (!(m & 8)) return kReg[lo];
            return n == 0 ? kMem[lo] : Form::kUndefined;
        }
        case 0x3:
            return m == 0 ? Form::kMovRPsw : Form::kUndefined;
        case 0x4:
            return m == 0 ? Form::kMovREpsw : Form::kUndefined;
        case 0x5:
            return (m == 0 && !(n & 1)) ? Form::kMovErElr : Form::kUndefined;
        case 0x6:
            return Form::kMovRCr;
        case 0x7:
            return m == 0 ? Form::kMovREcsr : Form::kUndefined;
        case 0x8:
        case 0x9:
            if ((n & 1) || (m & 1)) return Form::kUndefined;
            return lo == 8 ? Form::kLdErD16 : Form::kStErD16;
        case 0xA:
            // The two SP moves cannot both match, since the first needs an even m and the second m
            // = 1. Thus 0xA12A loads SP from ER2, 0xA21A copies SP to ER2, and 0xA11A is
            // undefined.
            if (n == 1 && !(m & 1)) return Form::kMovSpEr;
            if (m == 1 && !(n & 1)) return Form::kMovErSp;
            return Form::kUndefined;
        case 0xB:
            return n == 0 ? Form::kMovPswR : Form::kUndefined;
        case 0xC:
            return n == 0 ? Form::kMovEpswR : Form::kUndefined;
        case 0xD:
            return (m == 0 && !(n & 1)) ? Form::kMovElrEr : Form::kUndefined;
        case 0xE:
            return Form::kMovCrR;
        default:
            return n == 0 ? Form::kMovEcsrR : Form::kUndefined;
    }
}

Form ClassifyGroupE(uint16_t op, unsigned n) {
    // An even n names a register pair and leaves seven bits for the immediate, with bit 7 choosing
    // add over move: 0xE285 adds 5 to ER2. The odd values of n are thereby free for the unrelated
    // instructions below.
    if (!(n & 1)) return (op & 0x80) ? Form::kAddErImm7 : Form::kMovErImm7;
    switch (n) {
        case 0x1:
            return Form::kAddSpImm;
        case 0x3:
            return Form::kPrefixImm;
        case 0x5:
            return (op & 0xC0) ? Form::kUndefined : Form::kSwi;
        case 0x9:
            return Form::kMovPswImm;
        case 0xB:
            // The flag instructions are accepted as whole words only, so 0xEB00 is undefined
            // although it shares the upper byte.
            return op == 0xEB7F ? Form::kRc : op == 0xEBF7 ? Form::kDi : Form::kUndefined;
        case 0xD:
            return op == 0xED08 ? Form::kEi : op == 0xED80 ? Form::kSc : Form::kUndefined;
        default:
            return Form::kUndefined;
    }
}

// Bit 2 of m tells push from pop for single groups, and n names the first register. 0xF83E (n = 8,
// m = 3) pops eight bytes into R8 to R15, but 0xF23E is undefined because 2 is not a multiple of
// 8.
Form ClassifyStack(unsigned n, unsigned m) {
    // Register-group width by the low two bits of m; the field must name an aligned group.
    static constexpr unsigned kAlign[4] = {0, 1, 3, 7};
    static constexpr Form kPop[4] = {Form::kPopR, Form::kPopEr, Form::kPopXr, Form::kPopQr};
    static constexpr Form kPush[4] = {Form::kPushR, Form::kPushEr, Form::kPushXr, Form::kPushQr};
    if (m < 8) {
        if (n & kAlign[m & 3]) return Form::kUndefined;
        return m < 4 ? kPop[m] : kPush[m - 4];
    }
    // For the list forms n is a bit mask of control registers rather than a register number, so an
    // empty list is undefined.
    if (m == 0x8) return n ? Form::kPopList : Form::kUndefined;
    if (m == 0xC) return n ? Form::kPushList : Form::kUndefined;
    return Form::kUndefined;
}

Form ClassifyGroupF(uint16_t op, unsigned n, unsigned m, unsigned lo) {
    switch (lo) {
        case 0x0:
            // Here n carries the code segment of the target, so it may take any value; only m has
            // to be 0.
            return m == 0 ? Form::kBCadr : Form::kUndefined;
        case 0x1:
            return m == 0 ? Form::kBlCadr : Form::kUndefined;
        case 0x2:
            return (n == 0 && !(m & 1)) ? Form::kBEr : Form::kUndefined;
        case 0x3:
            return (n == 0 && !(m & 1)) ? Form::kBlEr : Form::kUndefined;
        case 0x4:
            // The 16-bit product lands in a register pair, which is why n must be even; m names a
            // single byte register and is unrestricted. Division below follows the same rule for
            // its dividend.
            return (n & 1) ? Form::kUndefined : Form::kMul;
        case 0x5:
        case 0x6:
        case 0x7: {
            static constexpr Form kEr[3] = {Form::kMovErEr, Form::kAddErEr, Form::kCmpErEr};
            return ((n & 1) || (m & 1)) ? Form::kUndefined : kEr[lo - 5];
        }
        case 0x9:
            return (n & 1) ? Form::kUndefined : Form::kDiv;
        case 0xA:
            return (n == 0 && !(m & 1)) ? Form::kLeaEr : Form::kUndefined;
        case 0xB:
            return (n == 0 && !(m & 1)) ? Form::kLeaD16 : Form::kUndefined;
        case 0xC:
            return op == 0xF00C ? Form::kLeaDadr : Form::kUndefined;
        case 0xD: {
            static constexpr unsigned kAlign[4] = {0, 1, 3, 7};
            // Bits 2 and 1 of m give the transfer width as a power of two. Bit 0, which selects
            // the incrementing form, and bit 3 are both accepted with either value.
            return (n & kAlign[(m >> 1) & 3]) ? Form::kUndefined : Form::kCopMem;
        }
        case 0xE:
            return ClassifyStack(n, m);
        case 0xF:
            switch (op) {
                case 0xFE0F:
                    return Form::kRti;
                case 0xFE1F:
                    return Form::kRt;
                case 0xFE2F:
                    return Form::kIncEa;
                case 0xFE3F:
                    return Form::kDecEa;
                case 0xFE8F:
                    return Form::kNop;
                case 0xFE9F:
                    return Form::kPrefixDsr;
                case 0xFECF:
                    return Form::kCplc;
                case 0xFFFF:
                    return Form::kBrk;
                default:
                    return Form::kUndefined;
            }
        default:
            return Form::kUndefined;
    }
}

}  // namespace

// Groups 0x0 to 0x7 use all remaining bits as register and immediate, so no word in them can be
// undefined; the other groups are checked further.
Form Classify(uint16_t op) {
    const unsigned hi = op >> 12;
    const unsigned n = (op >> 8) & 0xF;
    const unsigned m = (op >> 4) & 0xF;
    const unsigned lo = op & 0xF;
    switch (hi) {
        case 0x0:
            return Form::kMovImm;
        case 0x1:
            return Form::kAddImm;
        case 0x2:
            return Form::kAndImm;
        case 0x3:
            return Form::kOrImm;
        case 0x4:
            return Form::kXorImm;
        case 0x5:
            return Form::kCmpcImm;
        case 0x6:
            return Form::kAddcImm;
        case 0x7:
            return Form::kCmpImm;
        case 0x8:
            return ClassifyGroup8(n, m, lo);
        case 0x9:
            return ClassifyGroup9(n, m, lo);
        case 0xA:
            return ClassifyGroupA(n, m, lo);
        case 0xB: {
            // Bit 7 tells store from load and bit 6 FP from BP, leaving six bits of displacement.
            // 0xB245 therefore loads ER2 from FP + 5.
            static constexpr Form kModes[4] = {Form::kLdErBp, Form::kLdErFp, Form::kStErBp, Form::kStErFp};
            return (n & 1) ? Form::kUndefined : kModes[(op >> 6) & 3];
        }
        case 0xC:
            return n == 0xF ? Form::kUndefined : Form::kBc;
        case 0xD: {
            static constexpr Form kModes[4] = {Form::kLdRBp, Form::kLdRFp, Form::kStRBp, Form::kStRFp};
            return kModes[(op >> 6) & 3];
        }
        case 0xE:
            return ClassifyGroupE(op, n);
        default:
            return ClassifyGroupF(op, n, m, lo);
    }
}

// The forms listed as two words are those whose handlers fetch an extension word. A form added to
// one side must be added to the other, or a listing will fall out of step with execution.
int InstructionWords(uint16_t opcode) {
    switch (Classify(opcode)) {
        case Form::kUndefined:
            return 0;
        case Form::kLdRDadr:
        case Form::kStRDadr:
        case Form::kLdErDadr:
        case Form::kStErDadr:
        case Form::kLdRD16:
        case Form::kStRD16:
        case Form::kLdErD16:
        case Form::kStErD16:
        case Form::kSbDadr:
        case Form::kTbDadr:
        case Form::kRbDadr:
        case Form::kLeaD16:
        case Form::kLeaDadr:
        case Form::kBCadr:
        case Form::kBlCadr:
            return 2;
        default:
            return 1;
    }
}

}  // namespace u8sim
