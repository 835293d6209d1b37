// Instruction handlers and the decode-once dispatch table (one handler per instruction form,
// indexed by the 16-bit opcode word). Flags are computed in Add/Sub/SetZs, once per width.
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "U8Core.h"
#include "U8Isa.h"

namespace u8sim {

using u8isa::Form;

namespace {

// Flags of additions and subtractions by table (see SetArithFlags). C, Z and S of a byte
// result by its low 9 bits (bit 8 = carry or borrow out).
constexpr std::array<uint8_t, 512> kCzs = [] {
    std::array<uint8_t, 512> t{};
    for (unsigned w = 0; w < 512; ++w) {
        // The index is the result with its ninth bit. For 0xFF + 0x01 it is 0x100, which gives C
        // and Z; for 0x00 - 0x01 it is 0x1FF, which gives C and S.
        t[w] = static_cast<uint8_t>(((w & 0x100) ? psw::kC : 0) | ((w & 0xFF) == 0 ? psw::kZ : 0) |
                                    ((w & 0x80) ? psw::kS : 0));
    }
    return t;
}();
// OV and HC by five carry bits starting at the half carry: index bit 0 is the carry out of bit
// 3 (bit 11 for words), bit 3 the carry into the top bit, bit 4 the carry out of it.
constexpr std::array<uint8_t, 32> kOvHc = [] {
    std::array<uint8_t, 32> t{};
    for (unsigned k = 0; k < 32; ++k) {
        // For 0x7F + 0x01 = 0x80 the carry bits are 0x7F ^ 0x01 ^ 0x80 = 0xFE, and bits 4 to 8
        // form the index 0x0F. Bit 0 is set, so HC; bits 3 and 4 differ, so OV.
        t[k] = static_cast<uint8_t>(((k & 1) ? psw::kHc : 0) | ((((k >> 3) ^ (k >> 4)) & 1) ? psw::kOv : 0));
    }
    return t;
}();

}  // namespace

// The handlers hold no state of their own: each takes the core and its opcode word, and being
// nested in Core gives them access to its members. They rely on PC already pointing past the
// opcode, and on seg_ being 0 unless a prefix has set it for this one instruction.
struct Core::Exec {
    // ---- operand fields
    static unsigned N(uint16_t op) { return (op >> 8) & 0xF; }
    static unsigned M(uint16_t op) { return (op >> 4) & 0xF; }
    // The low 6 or 7 bits, sign-extended (shifted to the top, then arithmetically back).
    static uint16_t Sext6(uint16_t op) { return static_cast<uint16_t>(static_cast<int16_t>(op << 10) >> 10); }
    // 0x7F moves up to 0xFE00 and comes back as 0xFFFF, that is -1. The cast to 16 bits drops the
    // opcode's upper bits, so the caller need not mask them.
    static uint16_t Sext7(uint16_t op) { return static_cast<uint16_t>(static_cast<int16_t>(op << 9) >> 9); }
    // The masked bits are used unshifted, as an index into the elr, ecsr and epsw banks and as a
    // number compared with 2 in Brk.
    static uint8_t Level(const Core& c) { return c.regs_.psw & psw::kELevel; }

    // The word after the opcode. PC is even while a handler runs (the fetch cleared bit 0).
    static uint16_t FetchExt(Core& c) {
        const uint16_t w = LittleWord(c.codeSeg_ + c.regs_.pc);
        // The advance matters to callers that save PC as a return address, and it wraps within the
        // segment: after an opcode at 0xFFFE the extension word is read from offset 0 of the same
        // segment.
        c.regs_.pc = static_cast<uint16_t>(c.regs_.pc + 2);
        return w;
    }
    // Used after changes to PSW that may enable interrupts or alter the level, and by a prefix
    // that stands before another prefix. Rti raises only the poll flag, and Di raises neither.
    static void Shadow(Core& c) { c.Raise(kAttnIrqPoll | kAttnShadow); }

    // ---- data memory (24-bit addresses; word accesses ignore address bit 0)
    [[gnu::always_inline]] static uint8_t LoadByteAt(Core& c, uint32_t a) {
        // Memory is looked up by 256-byte page: address 0x012345 uses entry 0x0123 and byte 0x45.
        // A null entry sends the access through ReadSlow.
        const uint8_t* p = (*c.readPages_)[a >> 8];
        return p ? p[a & 0xFF] : c.ReadSlow(a);
    }
    [[gnu::always_inline]] static void StoreByteAt(Core& c, uint32_t a, uint8_t v) {
        // Writes have a page table of their own, so a page can be read directly and still have its
        // writes go through WriteSlow.
        uint8_t* p = (*c.writePages_)[a >> 8];
        if (p) {
            p[a & 0xFF] = v;
        } else {
            c.WriteSlow(a, v);
        }
    }
    [[gnu::always_inline]] static uint16_t LoadWordAt(Core& c, uint32_t a) {
        // With bit 0 clear the low byte sits at 0xFE at most within its page, so both bytes share
        // one page and a single lookup is enough.
        a &= ~1u;
        const uint8_t* p = (*c.readPages_)[a >> 8];
        if (p) return LittleWord(p + (a & 0xFF));
        return static_cast<uint16_t>(c.ReadSlow(a) | (c.ReadSlow(a + 1) << 8));
    }
    [[gnu::always_inline]] static void StoreWordAt(Core& c, uint32_t a, uint16_t v) {
        a &= ~1u;
        uint8_t* p = (*c.writePages_)[a >> 8];
        if (p) {
            StoreLittleWord(p + (a & 0xFF), v);
        } else {
            // On the slow path a word becomes two byte writes, low byte first.
            c.WriteSlow(a, static_cast<uint8_t>(v));
            c.WriteSlow(a + 1, static_cast<uint8_t>(v >> 8));
        }
    }

    // Size bytes from seg:base upwards (the offset wraps within the segment), in address order;
    // one copy when they lie in one plain page.
    template <unsigned Size>
    static void LoadBytes(Core& c, uint32_t seg, uint16_t base, uint8_t* to) {
        // The segment has its low 16 bits clear, so OR joins it to the offset without a carry.
        const uint8_t* p = (*c.readPages_)[(seg | base) >> 8];
        // For eight bytes the last start that fits is 0xF8. From 0xFA the group runs into the next
        // page, which may have a different entry or none, so the loop looks up each byte
        // separately.
        if (p && (base & 0xFF) <= 0x100 - Size) {
            std::memcpy(to, p + (base & 0xFF), Size);
            return;
        }
        // The cast keeps the offset to 16 bits: four bytes from 0xFFFE come from 0xFFFE, 0xFFFF,
        // 0x0000 and 0x0001 of the same segment.
        for (unsigned k = 0; k < Size; ++k) to[k] = LoadByteAt(c, seg | static_cast<uint16_t>(base + k));
    }
    template <unsigned Size>
    static void StoreBytes(Core& c, uint32_t seg, uint16_t base, const uint8_t* from) {
        uint8_t* p = (*c.writePages_)[(seg | base) >> 8];
        // The same page test as in LoadBytes, but against the write table, so a group is copied in
        // one go only if none of its bytes needs WriteSlow.
        if (p && (base & 0xFF) <= 0x100 - Size) {
            std::memcpy(p + (base & 0xFF), from, Size);
            return;
        }
        for (unsigned k = 0; k < Size; ++k) StoreByteAt(c, seg | static_cast<uint16_t>(base + k), from[k]);
    }

    // ---- flags
    template <typename T>
    static constexpr unsigned kBits = 8 * sizeof(T);

    // Used by moves, loads and logic operations. It replaces Z and S and leaves C, OV, HC and the
    // interrupt bits as they were, so a carry survives a load placed between two steps of a
    // multi-byte addition.
    template <typename T>
    [[gnu::always_inline]] static void SetZs(Core& c, T v) {
        uint32_t f;
        if constexpr (kBits<T> == 8) {
            f = kCzs[v];  // below 0x100: no C
        } else {
            // Z is placed at bit 6 and S at bit 5 by plain shifts, without a branch. These
            // positions have to agree with psw::kZ and psw::kS.
            f = (static_cast<uint32_t>(v == 0) << 6) | (static_cast<uint32_t>(v >> (kBits<T> - 1)) << 5);
        }
        c.regs_.psw = static_cast<uint8_t>((c.regs_.psw & ~(psw::kZ | psw::kS)) | f);
    }
    // All arithmetic flags of a + b + carry or a - b - borrow, from `wide`, the result computed
    // in 32 bits: bit k of a ^ b ^ wide is the carry (borrow) into bit k, so C is the carry out
    // of the top bit, HC the one out of bit 3 (bit 11 for words) and OV the carry into the top
    // bit differing from the carry out of it. With AccumulateZ, Z stays set only if it was set
    // and this result is zero (ADDC/SUBC/CMPC).
    template <typename T, bool AccumulateZ>
    [[gnu::always_inline]] static void SetArithFlags(Core& c, uint32_t a, uint32_t b, uint32_t wide) {
        static_assert(kBits<T> == 8 || kBits<T> == 16);
        // This is 4 for bytes and 12 for words, so the five bits taken from there run from the
        // half carry to the carry out: bits 4 to 8, or 12 to 16.
        constexpr unsigned kHalf = kBits<T> - 4;
        // A carry or borrow passed in needs no term of its own, because it is already part of wide
        // and shows up as the carry into bit 0.
        const uint32_t carries = a ^ b ^ wide;
        uint32_t f = kOvHc[(carries >> kHalf) & 0x1F];
        if constexpr (kBits<T> == 8) {
            f |= kCzs[wide & 0x1FF];
        } else {
            // For words the table sees only the high byte and the carry, so its Z is masked off:
            // 0x0001 has a zero high byte but is not zero. Z is taken from the full 16 bits
            // instead.
            f |= (kCzs[(wide >> 8) & 0x1FF] & (psw::kC | psw::kS)) |
                 (static_cast<uint32_t>(static_cast<T>(wide) == 0) << 6);
        }
        // This lets a chain of byte operations end with Z for the whole number. With a result of
        // 0x0001 the low byte clears Z, and the zero high byte that follows cannot set it again.
        if constexpr (AccumulateZ) f &= c.regs_.psw | static_cast<uint8_t>(~psw::kZ);
        // The five arithmetic flags are replaced as a set; the interrupt enable and the level must
        // survive, or ordinary arithmetic would change the interrupt state.
        c.regs_.psw = static_cast<uint8_t>((c.regs_.psw & (psw::kMie | psw::kELevel)) | f);
    }
    template <typename T, bool AccumulateZ = false>
    [[gnu::always_inline]] static T Add(Core& c, T a, T b, unsigned ci = 0) {
        // The sum is formed in 32 bits so that the carry out of the top bit is still there for
        // SetArithFlags; the return cast then drops it.
        const uint32_t wide = uint32_t{a} + b + ci;
        SetArithFlags<T, AccumulateZ>(c, a, b, wide);
        return static_cast<T>(wide);
    }
    template <typename T, bool AccumulateZ = false>
    [[gnu::always_inline]] static T Sub(Core& c, T a, T b, unsigned ci = 0) {
        // A borrow wraps the 32-bit value and leaves ones above the operand width: 0x10 - 0x20
        // gives 0xFFFFFFF0, whose bit 8 becomes C, and 0xF0 is returned.
        const uint32_t wide = uint32_t{a} - b - ci;
        SetArithFlags<T, AccumulateZ>(c, a, b, wide);
        return static_cast<T>(wide);
    }
    static unsigned Carry(const Core& c) { return (c.regs_.psw & psw::kC) ? 1 : 0; }

    // ---- 8-bit arithmetic and logic
    enum AluKind { kMov, kAdd, kAnd, kOr, kXor, kCmpc, kAddc, kCmp, kSub, kSubc };
    // One body serves the immediate and register forms, with the kind and destination fixed at
    // compile time. The compare kinds run the subtraction for its flags and drop the result.
    // Because b arrives by value, an instruction naming the same register twice still works on the
    // old contents.
    template <int K, unsigned Rn>
    static void Alu(Core& c, uint8_t b) {
        uint8_t& rn = c.regs_.r[Rn];
        const uint8_t a = rn;
        if constexpr (K == kMov) {
            rn = b;
            SetZs<uint8_t>(c, b);
        } else if constexpr (K == kAdd) {
            rn = Add<uint8_t>(c, a, b);
        } else if constexpr (K == kAnd || K == kOr || K == kXor) {
            rn = K == kAnd ? (a & b) : K == kOr ? (a | b) : (a ^ b);
            // Logic operations touch only Z and S, so C, OV and HC keep the outcome of the last
            // arithmetic instruction.
            SetZs<uint8_t>(c, rn);
        } else if constexpr (K == kCmpc) {
            Sub<uint8_t, true>(c, a, b, Carry(c));
        } else if constexpr (K == kAddc) {
            rn = Add<uint8_t, true>(c, a, b, Carry(c));
        } else if constexpr (K == kCmp) {
            Sub<uint8_t>(c, a, b);
        } else if constexpr (K == kSub) {
            rn = Sub<uint8_t>(c, a, b);
        } else {
            rn = Sub<uint8_t, true>(c, a, b, Carry(c));
        }
    }
    // The destination is not read from the opcode again: it is the template argument that For
    // chose from the same word.
    template <int K, unsigned Rn>
    static void AluImm(Core& c, uint16_t op) {
        Alu<K, Rn>(c, static_cast<uint8_t>(op));
    }
    // Only the destination is fixed by the template; the source register is still read from the
    // opcode at run time, which keeps the number of instances at 16 for each kind.
    template <int K, unsigned Rn>
    static void AluReg(Core& c, uint16_t op) {
        Alu<K, Rn>(c, c.regs_.r[M(op)]);
    }

    // ---- shifts: C gets the last bit shifted out; a count of 0 changes nothing
    enum ShiftKind { kSll, kSllc, kSrl, kSrlc, kSra };
    template <int K>
    static void Shift(Core& c, unsigned n, unsigned k) {
        // A count held in a register may be anything up to 255; only its low three bits act, so a
        // count of 8 behaves as 0.
        k &= 7;
        // The early return is also needed by the code below: with k = 0 the right-shift branch
        // would shift by k - 1, which is out of range.
        if (k == 0) return;
        const unsigned v = c.regs_.r[n];
        unsigned carry;
        unsigned r;
        if constexpr (K == kSll || K == kSllc) {
            // Shifting 0xB0 left by 3 pushes out bits 7, 6 and 5. Bit 5, the last to leave, is 1
            // and goes to C, and 0x80 remains.
            carry = (v >> (8 - k)) & 1;
            r = v << k;
            // The vacated low bits are filled from the top of the next lower register, with R0
            // taking from R15. The neighbour is read as it stands, so a multi-byte left shift must
            // handle the highest register first.
            if constexpr (K == kSllc) r |= c.regs_.r[(n - 1) & 15] >> (8 - k);
        } else {
            carry = (v >> (k - 1)) & 1;
            if constexpr (K == kSra) {
                // The cast to a signed byte makes the shift copy the sign: 0x90 is -112, and
                // shifted by 2 it becomes -28, or 0xE4.
                r = static_cast<unsigned>(static_cast<int8_t>(v) >> k);
            } else {
                r = v >> k;
                // This is the mirror image of SLLC: the bits come from the next higher register,
                // so a multi-byte right shift starts with the lowest one. Bits pushed above bit 7
                // are dropped when the result is stored.
                if constexpr (K == kSrlc) r |= static_cast<unsigned>(c.regs_.r[(n + 1) & 15]) << (8 - k);
            }
        }
        c.regs_.r[n] = static_cast<uint8_t>(r);
        // Shifts change C alone; Z and S keep their earlier values.
        c.regs_.psw = static_cast<uint8_t>((c.regs_.psw & ~psw::kC) | (carry ? psw::kC : 0));
    }
    template <int K>
    static void ShiftReg(Core& c, uint16_t op) {
        Shift<K>(c, N(op), c.regs_.r[M(op)]);
    }
    template <int K>
    static void ShiftImm(Core& c, uint16_t op) {
        Shift<K>(c, N(op), M(op));
    }

    // ---- decimal adjust, negate, sign extension
    static void DecimalAdjust(Core& c, uint16_t op, bool subtract) {
        uint8_t& rn = c.regs_.r[N(op)];
        const uint8_t v = rn;
        uint8_t adjust = 0;
        // OV and the interrupt bits pass through unchanged; the four cleared flags are rebuilt
        // from the adjustment.
        uint8_t f = c.regs_.psw & static_cast<uint8_t>(~(psw::kC | psw::kZ | psw::kS | psw::kHc));
        // HC is tested as well as the digit because a digit sum above 15 leaves a small digit
        // behind. 0x19 + 0x28 gives 0x41 with HC set, and adding 6 yields the decimal sum 0x47.
        if ((c.regs_.psw & psw::kHc) || (v & 0xF) > 9) adjust |= 0x06;
        // The limit is 0x99 rather than a test of the high digit, so it also catches 0x9A, where
        // correcting the low digit carries upwards: 0x9A + 0x66 leaves 0x00 with C set. An
        // incoming C stays set, so it can pass on to the next digit pair.
        if ((c.regs_.psw & psw::kC) || v > 0x99) {
            adjust |= 0x60;
            f |= psw::kC;
        }
        uint8_t r;
        if (subtract) {
            r = static_cast<uint8_t>(v - adjust);
            // HC is now the borrow or carry of the adjustment itself. For 0x42 - 0x15 = 0x2D with
            // HC set, subtracting 6 gives 0x27, and since 0xD is not below 6, HC ends up clear.
            if ((v & 0xF) < (adjust & 0xF)) f |= psw::kHc;
        } else {
            r = static_cast<uint8_t>(v + adjust);
            if ((v & 0xF) + (adjust & 0xF) > 0xF) f |= psw::kHc;
        }
        if (r == 0) f |= psw::kZ;
        if (r & 0x80) f |= psw::kS;
        rn = r;
        c.regs_.psw = f;
    }
    static void Daa(Core& c, uint16_t op) { DecimalAdjust(c, op, false); }
    static void Das(Core& c, uint16_t op) { DecimalAdjust(c, op, true); }
    static void Neg(Core& c, uint16_t op) {
        uint8_t& rn = c.regs_.r[N(op)];
        // Negation is a subtraction from 0, so C is set for any value but 0. 0x80 has no positive
        // counterpart: it stays 0x80 and sets OV.
        rn = Sub<uint8_t>(c, 0, rn);
    }
    static void Extbw(Core& c, uint16_t op) {
        // The low register comes from the m nibble; the encoding makes the n nibble the register
        // above it, which receives the sign byte. Z and S are then taken from the full pair.
        const unsigned n = M(op);
        c.regs_.r[n + 1] = (c.regs_.r[n] & 0x80) ? 0xFF : 0x00;
        SetZs<uint16_t>(c, c.regs_.Er(n));
    }

    // ---- loads and stores
    enum Mode { kErm, kDadr, kEa, kEaInc, kD16, kBp, kFp };
    // Computes the 16-bit offset for an addressing mode, without the segment. Some modes have side
    // effects: direct and displaced addresses consume the extension word, and the increment mode
    // moves EA. It must therefore run exactly once for each instruction.
    template <int Mode, int Size>
    static uint16_t Offset(Core& c, uint16_t op) {
        if constexpr (Mode == kErm) {
            return c.regs_.Er(M(op));
        } else if constexpr (Mode == kDadr) {
            return FetchExt(c);
        } else if constexpr (Mode == kEa) {
            return c.regs_.ea;
        } else if constexpr (Mode == kEaInc) {
            const uint16_t a = c.regs_.ea;
            // EA advances by the access width from its unrounded value and wraps at 16 bits. A
            // word access with EA = 0x1001 uses address 0x1000 and leaves EA at 0x1003.
            c.regs_.ea = static_cast<uint16_t>(a + Size);
            return a;
        } else if constexpr (Mode == kD16) {
            const uint16_t d = FetchExt(c);
            return static_cast<uint16_t>(c.regs_.Er(M(op)) + d);
        } else if constexpr (Mode == kBp) {
            // ER12 serves as the BP base and ER14 below as the FP base. The signed displacement
            // spans -32 to 31, and the sum wraps within the segment.
            return static_cast<uint16_t>(c.regs_.Er(12) + Sext6(op));
        } else {
            return static_cast<uint16_t>(c.regs_.Er(14) + Sext6(op));
        }
    }
    template <int Mode, int Size, unsigned Rn>
    static void Load(Core& c, uint16_t op) {
        constexpr unsigned n = Rn;
        // The offset is settled before any register is written, so a load may overwrite its own
        // base register.
        const uint16_t off = Offset<Mode, Size>(c, op);
        if constexpr (Size == 1) {
            const uint8_t v = LoadByteAt(c, c.seg_ | off);
            c.regs_.r[n] = v;
            SetZs<uint8_t>(c, v);
        } else if constexpr (Size == 2) {
            const uint16_t v = LoadWordAt(c, c.seg_ | off);
            c.regs_.SetEr(n, v);
            SetZs<uint16_t>(c, v);
        } else {
            // LoadBytes does no rounding, so bit 0 of the offset is cleared here. The bytes go
            // straight into the register array, which stays in bounds because n is a multiple of
            // Size.
            LoadBytes<Size>(c, c.seg_, off & 0xFFFE, &c.regs_.r[n]);
            if constexpr (Size == 4) {
                SetZs<uint32_t>(c, c.regs_.Xr(n));
            } else {
                SetZs<uint64_t>(c, c.regs_.Qr(n));
            }
        }
    }
    // Stores share the address calculation with loads but leave all flags alone.
    template <int Mode, int Size, unsigned Rn>
    static void Store(Core& c, uint16_t op) {
        constexpr unsigned n = Rn;
        const uint16_t off = Offset<Mode, Size>(c, op);
        if constexpr (Size == 1) {
            StoreByteAt(c, c.seg_ | off, c.regs_.r[n]);
        } else if constexpr (Size == 2) {
            StoreWordAt(c, c.seg_ | off, c.regs_.Er(n));
        } else {
            StoreBytes<Size>(c, c.seg_, off & 0xFFFE, &c.regs_.r[n]);
        }
    }

    // ---- prefixes: the next instruction runs here with the data segment set, so no
    // interrupt can come between. A prefix followed by another prefix only loads DSR.
    static void ApplyPrefix(Core& c) {
        // The following word is only looked at here. PC does not move until it is known not to be
        // a prefix.
        const uint16_t next = c.CodeWord(c.regs_.CodeAddress());
        if (u8isa::IsPrefixWord(next)) {
            Shadow(c);
            // PC still points at the second prefix, which is then executed as an instruction of
            // its own and can replace or reuse the DSR value.
            return;
        }
        // The inner handler expects PC just past its own opcode, as it would be after a normal
        // fetch; extension words and return addresses depend on it.
        c.regs_.pc = static_cast<uint16_t>(c.regs_.pc + 2);
        // Two instructions run within one dispatch here; the counter and the kAttnCount flag
        // record the additional one.
        ++c.prefixedCount_;
        c.Raise(kAttnCount);
        c.seg_ = static_cast<uint32_t>(c.regs_.dsr) << 16;
        // The nested call goes one level deep at most, because prefix words were turned away
        // above.
        Handlers()[next](c, next);
        // The segment applies to one instruction. Without this reset later unprefixed accesses
        // would go to the DSR segment instead of segment 0.
        c.seg_ = 0;
    }
    static void PrefixImm(Core& c, uint16_t op) {
        c.regs_.dsr = static_cast<uint8_t>(op);
        ApplyPrefix(c);
    }
    static void PrefixReg(Core& c, uint16_t op) {
        c.regs_.dsr = c.regs_.r[M(op)];
        ApplyPrefix(c);
    }
    // Reuses whatever DSR already holds, while the other two forms load it first.
    static void PrefixDsr(Core& c, uint16_t) { ApplyPrefix(c); }

    // ---- bit operations: Z = NOT old bit
    enum BitKind { kSet, kTest, kReset };
    // Returns the new value and leaves the storing to the caller. For v = 0x05 and b = 1 the old
    // bit is 0, so Z is set, and kSet returns 0x07. The bit number must be 0 to 7.
    static uint8_t BitOp(Core& c, int kind, uint8_t v, unsigned b) {
        c.regs_.psw = static_cast<uint8_t>((c.regs_.psw & ~psw::kZ) | (((v >> b) & 1) ? 0 : psw::kZ));
        if (kind == kSet) return static_cast<uint8_t>(v | (1u << b));
        if (kind == kReset) return static_cast<uint8_t>(v & ~(1u << b));
        return v;
    }
    template <int K>
    static void BitReg(Core& c, uint16_t op) {
        uint8_t& rn = c.regs_.r[N(op)];
        // The mask removes bit 3 of m, which only tells the register and memory forms apart. A
        // test writes back the same value, which has no effect on a register.
        rn = BitOp(c, K, rn, M(op) & 7);
    }
    template <int K>
    static void BitMem(Core& c, uint16_t op) {
        const uint32_t a = c.seg_ | FetchExt(c);
        const uint8_t v = LoadByteAt(c, a);
        const uint8_t r = BitOp(c, K, v, M(op) & 7);
        // A test must not write to memory, since on a page without direct access the write would
        // reach WriteSlow even with an unchanged value.
        if constexpr (K != kTest) StoreByteAt(c, a, r);
    }

    // ---- control registers (ELR/ECSR/EPSW of the current level; level 0: LR, LCSR, none)
    static void MovRPsw(Core& c, uint16_t op) { c.regs_.r[N(op)] = c.regs_.psw; }
    static void MovREpsw(Core& c, uint16_t op) {
        // Level 0 has no saved PSW: reading it gives 0 here, and writing it in MovEpswR is
        // ignored.
        const uint8_t l = Level(c);
        c.regs_.r[N(op)] = l ? c.regs_.epsw[l] : 0;
    }
    static void MovErElr(Core& c, uint16_t op) {
        const uint8_t l = Level(c);
        c.regs_.SetEr(N(op), l ? c.regs_.elr[l] : c.regs_.lr);
    }
    static void MovREcsr(Core& c, uint16_t op) {
        const uint8_t l = Level(c);
        c.regs_.r[N(op)] = l ? c.regs_.ecsr[l] : c.regs_.lcsr;
    }
    static void MovPswR(Core& c, uint16_t op) {
        c.regs_.psw = c.regs_.r[M(op)];
        // The new PSW may carry another level or interrupt enable, hence the attention flags. From
        // here on Level returns the new level, and with it another bank of saved registers.
        Shadow(c);
    }
    static void MovEpswR(Core& c, uint16_t op) {
        const uint8_t l = Level(c);
        if (l) c.regs_.epsw[l] = c.regs_.r[M(op)];
    }
    static void MovElrEr(Core& c, uint16_t op) {
        const uint8_t l = Level(c);
        const uint16_t v = c.regs_.Er(N(op));
        if (l) {
            c.regs_.elr[l] = v;
        } else {
            c.regs_.lr = v;
        }
    }
    static void MovEcsrR(Core& c, uint16_t op) {
        const uint8_t l = Level(c);
        // Code segments have four bits, so the upper half of the source register is dropped before
        // saving.
        const uint8_t v = c.regs_.r[M(op)] & 0xF;
        if (l) {
            c.regs_.ecsr[l] = v;
        } else {
            c.regs_.lcsr = v;
        }
    }
    // SP is kept even: this move and AddSpImm clear bit 0, and pushes and pops move it by even
    // amounts.
    static void MovSpEr(Core& c, uint16_t op) { c.regs_.sp = c.regs_.Er(M(op)) & 0xFFFE; }
    static void MovErSp(Core& c, uint16_t op) { c.regs_.SetEr(N(op), c.regs_.sp); }
    static void MovPswImm(Core& c, uint16_t op) {
        c.regs_.psw = static_cast<uint8_t>(op);
        Shadow(c);
    }
    static void AddSpImm(Core& c, uint16_t op) {
        // The immediate is signed, -128 to 127, and an odd sum is rounded down: 0x8000 + 5 gives
        // 0x8004. No flags change.
        c.regs_.sp = static_cast<uint16_t>((c.regs_.sp + static_cast<int8_t>(op)) & 0xFFFE);
    }
    static void Ei(Core& c, uint16_t) {
        c.regs_.psw |= psw::kMie;
        Shadow(c);
    }
    static void Di(Core& c, uint16_t) { c.regs_.psw &= static_cast<uint8_t>(~psw::kMie); }
    static void Sc(Core& c, uint16_t) { c.regs_.psw |= psw::kC; }
    static void Rc(Core& c, uint16_t) { c.regs_.psw &= static_cast<uint8_t>(~psw::kC); }
    static void Cplc(Core& c, uint16_t) { c.regs_.psw ^= psw::kC; }

    // ---- 16-bit arithmetic, multiply, divide
    template <unsigned Rn>
    static void MovErImm7(Core& c, uint16_t op) {
        const uint16_t v = Sext7(op);
        c.regs_.SetEr(Rn, v);
        SetZs<uint16_t>(c, v);
    }
    template <unsigned Rn>
    static void AddErImm7(Core& c, uint16_t op) {
        // A negative immediate is added as its 16-bit pattern, so the flags are those of an
        // addition: 5 plus -1 gives 4 with C set.
        c.regs_.SetEr(Rn, Add<uint16_t>(c, c.regs_.Er(Rn), Sext7(op)));
    }
    template <unsigned Rn>
    static void MovErEr(Core& c, uint16_t op) {
        const uint16_t v = c.regs_.Er(M(op));
        c.regs_.SetEr(Rn, v);
        SetZs<uint16_t>(c, v);
    }
    template <unsigned Rn>
    static void AddErEr(Core& c, uint16_t op) {
        c.regs_.SetEr(Rn, Add<uint16_t>(c, c.regs_.Er(Rn), c.regs_.Er(M(op))));
    }
    template <unsigned Rn>
    static void CmpErEr(Core& c, uint16_t op) {
        // The difference is discarded; only the flags are kept.
        Sub<uint16_t>(c, c.regs_.Er(Rn), c.regs_.Er(M(op)));
    }
    static void Mul(Core& c, uint16_t op) {
        const unsigned n = N(op);
        // The largest product, 0xFF * 0xFF = 0xFE01, fits in 16 bits. It is complete before the
        // pair is written, so the multiplier may itself be part of ERn. Only Z changes.
        const uint16_t p = static_cast<uint16_t>(c.regs_.r[n] * c.regs_.r[M(op)]);
        c.regs_.SetEr(n, p);
        c.regs_.psw = static_cast<uint8_t>((c.regs_.psw & ~psw::kZ) | (p == 0 ? psw::kZ : 0));
    }
    static void Div(Core& c, uint16_t op) {
        const unsigned n = N(op);
        const unsigned m = M(op);
        // Both operands are copied first because the results overwrite them: the quotient replaces
        // the dividend in ERn and the remainder replaces the divisor in Rm. 1000 / 7 leaves 142
        // and 6.
        const uint16_t dividend = c.regs_.Er(n);
        const uint8_t divisor = c.regs_.r[m];
        uint16_t quotient;
        uint8_t remainder;
        uint8_t f = c.regs_.psw & static_cast<uint8_t>(~(psw::kC | psw::kZ));
        if (divisor == 0) {
            // What a restoring divider leaves: all-ones quotient, the dividend's low byte.
            quotient = 0xFFFF;
            remainder = static_cast<uint8_t>(dividend);
            f |= psw::kC;
        } else {
            quotient = static_cast<uint16_t>(dividend / divisor);
            remainder = static_cast<uint8_t>(dividend % divisor);
        }
        if (quotient == 0) f |= psw::kZ;
        c.regs_.SetEr(n, quotient);
        // The remainder is written after the quotient, so if Rm lies within ERn that byte ends up
        // holding the remainder.
        c.regs_.r[m] = remainder;
        c.regs_.psw = f;
    }

    // ---- EA
    static void LeaEr(Core& c, uint16_t op) { c.regs_.ea = c.regs_.Er(M(op)); }
    static void LeaD16(Core& c, uint16_t op) {
        const uint16_t d = FetchExt(c);
        // EA holds only the offset. The segment is applied when EA is used, and LEA changes no
        // flags.
        c.regs_.ea = static_cast<uint16_t>(c.regs_.Er(M(op)) + d);
    }
    static void LeaDadr(Core& c, uint16_t) { c.regs_.ea = FetchExt(c); }
    // Changes the byte that EA points to, not EA itself. C is left alone, which allows such a
    // counter inside a multi-byte addition.
    static void IncDecEa(Core& c, bool decrement) {
        const uint32_t a = c.seg_ | c.regs_.ea;
        const uint8_t v = LoadByteAt(c, a);
        const uint8_t r = static_cast<uint8_t>(decrement ? v - 1 : v + 1);
        uint8_t f = c.regs_.psw & static_cast<uint8_t>(~(psw::kZ | psw::kS | psw::kOv | psw::kHc));
        if (r == 0) f |= psw::kZ;
        if (r & 0x80) f |= psw::kS;
        // The sign flips the wrong way only from 0x7F to 0x80 when counting up and from 0x80 to
        // 0x7F when counting down. HC likewise marks the low digit wrapping, 0xF to 0 or 0 to 0xF.
        if (v == (decrement ? 0x80 : 0x7F)) f |= psw::kOv;
        if ((v & 0xF) == (decrement ? 0x0 : 0xF)) f |= psw::kHc;
        c.regs_.psw = f;
        StoreByteAt(c, a, r);
    }
    static void IncEa(Core& c, uint16_t) { IncDecEa(c, false); }
    static void DecEa(Core& c, uint16_t) { IncDecEa(c, true); }

    // ---- coprocessor transfers: nothing is attached; reads give 0, writes vanish, and the
    // [EA+] forms still advance EA.
    static void MovRCr(Core& c, uint16_t op) { c.regs_.r[N(op)] = 0; }
    static void MovCrR(Core&, uint16_t) {}
    static void CopMem(Core& c, uint16_t op) {
        const unsigned m = M(op);
        // The step is the transfer width, 1, 2, 4 or 8 bytes, taken from the same two bits that
        // the decoder uses for alignment.
        if (m & 1) c.regs_.ea = static_cast<uint16_t>(c.regs_.ea + (1u << ((m >> 1) & 3)));
    }

    // ---- stack (always data segment 0; every slot is a multiple of 2 bytes)
    static void Push8(Core& c, uint8_t v) {
        // A byte also takes a two-byte slot, which keeps SP even; the upper byte of the slot is
        // not written.
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp - 2);
        StoreByteAt(c, c.regs_.sp, v);
    }
    static void Push16(Core& c, uint16_t v) {
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp - 2);
        StoreWordAt(c, c.regs_.sp, v);
    }
    static uint8_t Pop8(Core& c) {
        const uint8_t v = LoadByteAt(c, c.regs_.sp);
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp + 2);
        return v;
    }
    static uint16_t Pop16(Core& c) {
        const uint16_t v = LoadWordAt(c, c.regs_.sp);
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp + 2);
        return v;
    }
    template <int Size>
    static void PushGroup(Core& c, uint16_t op) {
        // The whole group is reserved first and then stored upwards, so the lowest register has
        // the lowest address and PopGroup can read it back in the same order.
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp - Size);
        StoreBytes<Size>(c, 0, c.regs_.sp, &c.regs_.r[N(op)]);
    }
    template <int Size>
    static void PopGroup(Core& c, uint16_t op) {
        LoadBytes<Size>(c, 0, c.regs_.sp, &c.regs_.r[N(op)]);
        c.regs_.sp = static_cast<uint16_t>(c.regs_.sp + Size);
    }
    static void PushR(Core& c, uint16_t op) { Push8(c, c.regs_.r[N(op)]); }
    static void PopR(Core& c, uint16_t op) { c.regs_.r[N(op)] = Pop8(c); }
    // Order: ELR (with ECSR above it), EPSW, LR (with LCSR above it), EA lowest.
    static void PushList(Core& c, uint16_t op) {
        const unsigned list = N(op);
        const uint8_t l = Level(c);
        if (list & 2) {
            // The segment slot exists only with large_ set, and PopList makes the same test; both
            // must agree or the stack would be read out of step. It is pushed before the offset so
            // that it lies above it.
            if (c.large_) Push8(c, l ? c.regs_.ecsr[l] : c.regs_.lcsr);
            Push16(c, l ? c.regs_.elr[l] : c.regs_.lr);
        }
        // At level 0 there is no EPSW, but a zero is still pushed so that the slot layout does not
        // depend on the level.
        if (list & 4) Push8(c, l ? c.regs_.epsw[l] : 0);
        if (list & 8) {
            if (c.large_) Push8(c, c.regs_.lcsr);
            Push16(c, c.regs_.lr);
        }
        if (list & 1) Push16(c, c.regs_.ea);
    }
    // Order: EA, LR (then LCSR), PSW, PC (then CSR) last, so that the POP can return.
    static void PopList(Core& c, uint16_t op) {
        const unsigned list = N(op);
        // The pops run in the reverse of PushList's order with the same mask bits, so ELR and EPSW
        // pushed by a handler come back as PC and PSW.
        if (list & 1) c.regs_.ea = Pop16(c);
        if (list & 8) {
            c.regs_.lr = Pop16(c);
            if (c.large_) c.regs_.lcsr = Pop8(c) & 0xF;
        }
        if (list & 4) {
            c.regs_.psw = Pop8(c);
            // The restored PSW can enable interrupts or change the level, just as a direct move to
            // PSW can.
            Shadow(c);
        }
        if (list & 2) {
            c.regs_.pc = Pop16(c) & 0xFFFE;
            if (c.large_) c.SetCsr(Pop8(c) & 0xF);
        }
    }

    // ---- branches and exceptions
    static bool Condition(uint8_t f, unsigned cond) {
        const bool cy = f & psw::kC;
        const bool z = f & psw::kZ;
        // After a comparison, signed less-than means that S and OV differ: 0x80 - 0x01 gives 0x7F
        // with S clear and OV set, and -128 is indeed less than 1.
        const bool lt = static_cast<bool>(f & psw::kS) != static_cast<bool>(f & psw::kOv);
        // Up to 0xD each odd code is the negation of the even code before it. The default covers
        // 0xE, the unconditional branch, and gives code 0xF a meaning for the instance that Pick
        // creates along with the others.
        switch (cond) {
            case 0x0:
                return !cy;
            case 0x1:
                return cy;
            case 0x2:
                return !cy && !z;
            case 0x3:
                return cy || z;
            case 0x4:
                return !lt;
            case 0x5:
                return lt;
            case 0x6:
                return !lt && !z;
            case 0x7:
                return lt || z;
            case 0x8:
                return !z;
            case 0x9:
                return z;
            case 0xA:
                return !(f & psw::kOv);
            case 0xB:
                return f & psw::kOv;
            case 0xC:
                return !(f & psw::kS);
            case 0xD:
                return f & psw::kS;
            default:
                return true;
        }
    }
    template <unsigned Cond>
    static void Bc(Core& c, uint16_t op) {
        if (Condition(c.regs_.psw, Cond)) {
            // The displacement counts words from the next instruction, so 0xFF (-1) branches to
            // the branch itself and 0 simply falls through. Doubling it keeps PC even.
            c.regs_.pc = static_cast<uint16_t>(c.regs_.pc + 2 * static_cast<int8_t>(op));
        }
    }
    static void BCadr(Core& c, uint16_t op) {
        // The extension word belongs to the current code segment, so it is fetched before SetCsr
        // switches to the target's segment.
        const uint16_t target = FetchExt(c);
        if (c.large_) c.SetCsr(static_cast<uint8_t>(N(op)));
        c.regs_.pc = target & 0xFFFE;
    }
    static void BlCadr(Core& c, uint16_t op) {
        const uint16_t target = FetchExt(c);
        // PC has already passed the extension word, so LR points to the instruction after the
        // call. LCSR is saved ahead of SetCsr, or the caller's segment would be lost.
        c.regs_.lr = c.regs_.pc;
        c.regs_.lcsr = c.regs_.csr & 0xF;
        if (c.large_) c.SetCsr(static_cast<uint8_t>(N(op)));
        c.regs_.pc = target & 0xFFFE;
    }
    static void BEr(Core& c, uint16_t op) { c.regs_.pc = c.regs_.Er(M(op)) & 0xFFFE; }
    static void BlEr(Core& c, uint16_t op) {
        c.regs_.lr = c.regs_.pc;
        c.regs_.lcsr = c.regs_.csr & 0xF;
        // The target is an offset in the current segment, so CSR stays as it is; LCSR was still
        // saved because Rt reloads CSR from it when large_ is set.
        c.regs_.pc = c.regs_.Er(M(op)) & 0xFFFE;
    }
    static void Rt(Core& c, uint16_t) {
        c.regs_.pc = c.regs_.lr & 0xFFFE;
        if (c.large_) c.SetCsr(c.regs_.lcsr & 0xF);
    }
    static void Rti(Core& c, uint16_t) {
        // The level is read once at the start, since PSW is overwritten below and the return
        // address has to come from the bank of the level being left. At level 0 it falls back to
        // LR and LCSR and clears PSW.
        const uint8_t l = Level(c);
        c.regs_.pc = (l ? c.regs_.elr[l] : c.regs_.lr) & 0xFFFE;
        if (c.large_) c.SetCsr((l ? c.regs_.ecsr[l] : c.regs_.lcsr) & 0xF);
        c.regs_.psw = l ? c.regs_.epsw[l] : 0;
        c.Raise(kAttnIrqPoll);
    }
    // Enters level 1 through a table of two-byte vectors starting at 0x80: number 3 uses 0x86, and
    // the last, 63, uses 0xFE.
    static void Swi(Core& c, uint16_t op) { c.EnterException(1, 0x80 + 2 * (op & 0x3F)); }
    static void Brk(Core& c, uint16_t) {
        // A break at level 2 or above resets the core rather than entering level 2 again, which
        // would reuse the bank already in use.
        if (Level(c) >= 2) {
            c.Reset();
        } else {
            c.EnterException(2, 0x0004);
        }
    }
    static void Nop(Core&, uint16_t) {}
    static void Undefined(Core& c, uint16_t op) {
        // An undefined word acts as a one-word no-op apart from this record. The address subtracts
        // 2 because PC has already moved on, and the cast lets an opcode at 0xFFFE come out right
        // after the wrap.
        ++c.undefinedCount_;
        c.lastUndefinedWord_ = op;
        c.lastUndefinedAddress_ =
            (static_cast<uint32_t>(c.regs_.csr & 0xF) << 16) | static_cast<uint16_t>(c.regs_.pc - 2);
    }

    // The instance of a handler template for a register field or condition fixed by the
    // opcode: make(std::integral_constant<unsigned, v>) gives the handler for field value v
    // (v a multiple of Step below 16).
    template <unsigned Step = 1, typename Make>
    static Handler Pick(unsigned field, Make make) {
        // Step sets how many instances are created: 16 for single registers, 8 for pairs, 4 for
        // four-byte groups and 2 for eight-byte groups.
        return PickFrom<Step>(field, make, std::make_integer_sequence<unsigned, 16 / Step>{});
    }
    template <unsigned Step, typename Make, unsigned... I>
    static Handler PickFrom(unsigned field, Make, std::integer_sequence<unsigned, I...>) {
        // The lambda type is constructed anew here, so the lambdas passed in must have no
        // captures; the argument itself serves only to deduce that type.
        static constexpr Handler kTable[] = {Make{}(std::integral_constant<unsigned, I * Step>{})...};
        // Field 8 with a step of 4 selects entry 2, the instance for register 8. A field that is
        // not a multiple of the step would be rounded down, so the form must already guarantee
        // alignment.
        return kTable[field / Step];
    }

    static Handler For(uint16_t op);
};

// Maps one opcode word to its handler and runs only while the table is being built, so the length
// of the switch costs nothing during simulation. Frequent forms get one instance per register or
// condition; the others read their fields from the opcode when they run.
Core::Handler Core::Exec::For(uint16_t op) {
    const unsigned n = N(op);
    switch (u8isa::FormOf(op)) {
        case Form::kUndefined:
        case Form::kCount:
            return &Undefined;
        case Form::kMovImm:
            // The lambda receives an integral constant, whose compile-time conversion to unsigned
            // lets r serve as a template argument.
            return Pick(n, [](auto r) -> Handler { return &AluImm<kMov, r>; });
        case Form::kAddImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kAdd, r>; });
        case Form::kAndImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kAnd, r>; });
        case Form::kOrImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kOr, r>; });
        case Form::kXorImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kXor, r>; });
        case Form::kCmpcImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kCmpc, r>; });
        case Form::kAddcImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kAddc, r>; });
        case Form::kCmpImm:
            return Pick(n, [](auto r) -> Handler { return &AluImm<kCmp, r>; });
        case Form::kMovReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kMov, r>; });
        case Form::kAddReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kAdd, r>; });
        case Form::kAndReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kAnd, r>; });
        case Form::kOrReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kOr, r>; });
        case Form::kXorReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kXor, r>; });
        case Form::kCmpcReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kCmpc, r>; });
        case Form::kAddcReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kAddc, r>; });
        case Form::kCmpReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kCmp, r>; });
        case Form::kSubReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kSub, r>; });
        case Form::kSubcReg:
            return Pick(n, [](auto r) -> Handler { return &AluReg<kSubc, r>; });
        case Form::kSllReg:
            // Shifts are not split by register; both the register and the count are read at run
            // time.
            return &ShiftReg<kSll>;
        case Form::kSllcReg:
            return &ShiftReg<kSllc>;
        case Form::kSrlReg:
            return &ShiftReg<kSrl>;
        case Form::kSrlcReg:
            return &ShiftReg<kSrlc>;
        case Form::kSraReg:
            return &ShiftReg<kSra>;
        case Form::kSllImm:
            return &ShiftImm<kSll>;
        case Form::kSllcImm:
            return &ShiftImm<kSllc>;
        case Form::kSrlImm:
            return &ShiftImm<kSrl>;
        case Form::kSrlcImm:
            return &ShiftImm<kSrlc>;
        case Form::kSraImm:
            return &ShiftImm<kSra>;
        case Form::kDaa:
            return &Daa;
        case Form::kDas:
            return &Das;
        case Form::kNeg:
            return &Neg;
        case Form::kExtbw:
            return &Extbw;
        case Form::kLdRErm:
            return Pick(n, [](auto r) -> Handler { return &Load<kErm, 1, r>; });
        case Form::kStRErm:
            return Pick(n, [](auto r) -> Handler { return &Store<kErm, 1, r>; });
        case Form::kLdRDadr:
            return Pick(n, [](auto r) -> Handler { return &Load<kDadr, 1, r>; });
        case Form::kStRDadr:
            return Pick(n, [](auto r) -> Handler { return &Store<kDadr, 1, r>; });
        case Form::kLdREa:
            return Pick(n, [](auto r) -> Handler { return &Load<kEa, 1, r>; });
        case Form::kStREa:
            return Pick(n, [](auto r) -> Handler { return &Store<kEa, 1, r>; });
        case Form::kLdREaInc:
            return Pick(n, [](auto r) -> Handler { return &Load<kEaInc, 1, r>; });
        case Form::kStREaInc:
            return Pick(n, [](auto r) -> Handler { return &Store<kEaInc, 1, r>; });
        case Form::kLdRD16:
            return Pick(n, [](auto r) -> Handler { return &Load<kD16, 1, r>; });
        case Form::kStRD16:
            return Pick(n, [](auto r) -> Handler { return &Store<kD16, 1, r>; });
        case Form::kLdErErm:
            // Pairs use a step of 2, so no instance is created for an odd register, which could
            // reach past the last one.
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kErm, 2, r>; });
        case Form::kStErErm:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kErm, 2, r>; });
        case Form::kLdErDadr:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kDadr, 2, r>; });
        case Form::kStErDadr:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kDadr, 2, r>; });
        case Form::kLdErEa:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kEa, 2, r>; });
        case Form::kStErEa:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kEa, 2, r>; });
        case Form::kLdErEaInc:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kEaInc, 2, r>; });
        case Form::kStErEaInc:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kEaInc, 2, r>; });
        case Form::kLdErD16:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kD16, 2, r>; });
        case Form::kStErD16:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kD16, 2, r>; });
        case Form::kLdXrEa:
            // A step of 4 creates instances for registers 0, 4, 8 and 12 only, which keeps the
            // four-byte copy inside the register array.
            return Pick<4>(n, [](auto r) -> Handler { return &Load<kEa, 4, r>; });
        case Form::kStXrEa:
            return Pick<4>(n, [](auto r) -> Handler { return &Store<kEa, 4, r>; });
        case Form::kLdXrEaInc:
            return Pick<4>(n, [](auto r) -> Handler { return &Load<kEaInc, 4, r>; });
        case Form::kStXrEaInc:
            return Pick<4>(n, [](auto r) -> Handler { return &Store<kEaInc, 4, r>; });
        case Form::kLdQrEa:
            return Pick<8>(n, [](auto r) -> Handler { return &Load<kEa, 8, r>; });
        case Form::kStQrEa:
            return Pick<8>(n, [](auto r) -> Handler { return &Store<kEa, 8, r>; });
        case Form::kLdQrEaInc:
            return Pick<8>(n, [](auto r) -> Handler { return &Load<kEaInc, 8, r>; });
        case Form::kStQrEaInc:
            return Pick<8>(n, [](auto r) -> Handler { return &Store<kEaInc, 8, r>; });
        case Form::kLdRBp:
            return Pick(n, [](auto r) -> Handler { return &Load<kBp, 1, r>; });
        case Form::kLdRFp:
            return Pick(n, [](auto r) -> Handler { return &Load<kFp, 1, r>; });
        case Form::kStRBp:
            return Pick(n, [](auto r) -> Handler { return &Store<kBp, 1, r>; });
        case Form::kStRFp:
            return Pick(n, [](auto r) -> Handler { return &Store<kFp, 1, r>; });
        case Form::kLdErBp:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kBp, 2, r>; });
        case Form::kLdErFp:
            return Pick<2>(n, [](auto r) -> Handler { return &Load<kFp, 2, r>; });
        case Form::kStErBp:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kBp, 2, r>; });
        case Form::kStErFp:
            return Pick<2>(n, [](auto r) -> Handler { return &Store<kFp, 2, r>; });
        case Form::kPrefixReg:
            return &PrefixReg;
        case Form::kPrefixImm:
            return &PrefixImm;
        case Form::kPrefixDsr:
            return &PrefixDsr;
        case Form::kSbR:
            return &BitReg<kSet>;
        case Form::kTbR:
            return &BitReg<kTest>;
        case Form::kRbR:
            return &BitReg<kReset>;
        case Form::kSbDadr:
            return &BitMem<kSet>;
        case Form::kTbDadr:
            return &BitMem<kTest>;
        case Form::kRbDadr:
            return &BitMem<kReset>;
        case Form::kMovRPsw:
            return &MovRPsw;
        case Form::kMovREpsw:
            return &MovREpsw;
        case Form::kMovErElr:
            return &MovErElr;
        case Form::kMovREcsr:
            return &MovREcsr;
        case Form::kMovPswR:
            return &MovPswR;
        case Form::kMovEpswR:
            return &MovEpswR;
        case Form::kMovElrEr:
            return &MovElrEr;
        case Form::kMovEcsrR:
            return &MovEcsrR;
        case Form::kMovSpEr:
            return &MovSpEr;
        case Form::kMovErSp:
            return &MovErSp;
        case Form::kMovPswImm:
            return &MovPswImm;
        case Form::kAddSpImm:
            return &AddSpImm;
        case Form::kEi:
            return &Ei;
        case Form::kDi:
            return &Di;
        case Form::kSc:
            return &Sc;
        case Form::kRc:
            return &Rc;
        case Form::kCplc:
            return &Cplc;
        case Form::kMovErImm7:
            return Pick<2>(n, [](auto r) -> Handler { return &MovErImm7<r>; });
        case Form::kAddErImm7:
            return Pick<2>(n, [](auto r) -> Handler { return &AddErImm7<r>; });
        case Form::kMovErEr:
            return Pick<2>(n, [](auto r) -> Handler { return &MovErEr<r>; });
        case Form::kAddErEr:
            return Pick<2>(n, [](auto r) -> Handler { return &AddErEr<r>; });
        case Form::kCmpErEr:
            return Pick<2>(n, [](auto r) -> Handler { return &CmpErEr<r>; });
        case Form::kMul:
            return &Mul;
        case Form::kDiv:
            return &Div;
        case Form::kLeaEr:
            return &LeaEr;
        case Form::kLeaD16:
            return &LeaD16;
        case Form::kLeaDadr:
            return &LeaDadr;
        case Form::kIncEa:
            return &IncEa;
        case Form::kDecEa:
            return &DecEa;
        case Form::kMovRCr:
            return &MovRCr;
        case Form::kMovCrR:
            return &MovCrR;
        case Form::kCopMem:
            return &CopMem;
        case Form::kPushR:
            // Single registers need their own handlers, because a one-byte push still moves SP by
            // 2, whereas PushGroup moves it by exactly the group size.
            return &PushR;
        case Form::kPushEr:
            return &PushGroup<2>;
        case Form::kPushXr:
            return &PushGroup<4>;
        case Form::kPushQr:
            return &PushGroup<8>;
        case Form::kPopR:
            return &PopR;
        case Form::kPopEr:
            return &PopGroup<2>;
        case Form::kPopXr:
            return &PopGroup<4>;
        case Form::kPopQr:
            return &PopGroup<8>;
        case Form::kPushList:
            return &PushList;
        case Form::kPopList:
            return &PopList;
        case Form::kBc:
            // Here the n nibble is the condition code, so each instance tests one fixed condition.
            return Pick(n, [](auto cond) -> Handler { return &Bc<cond>; });
        case Form::kBCadr:
            return &BCadr;
        case Form::kBlCadr:
            return &BlCadr;
        case Form::kBEr:
            return &BEr;
        case Form::kBlEr:
            return &BlEr;
        case Form::kRt:
            return &Rt;
        case Form::kRti:
            return &Rti;
        case Form::kSwi:
            return &Swi;
        case Form::kBrk:
            return &Brk;
        case Form::kNop:
            return &Nop;
    }
    // The switch has no default, so a compiler that checks enumerations can point out a form
    // without a case. Should one get through, it runs as undefined.
    return &Undefined;
}

// Gives the table shared by all cores. ApplyPrefix uses it too, to run the instruction after a
// prefix.
const std::array<Core::Handler, 65536>& Core::Handlers() {
    // Built on the first call and constant afterwards; the language guarantees a single
    // initialisation even when several threads call at once.
    static const std::array<Handler, 65536> table = [] {
        std::array<Handler, 65536> t{};
        // The counter is wider than the opcode on purpose: a 16-bit counter would wrap from 65535
        // to 0 and the loop would never end.
        for (uint32_t op = 0; op < 65536; ++op) t[op] = Exec::For(static_cast<uint16_t>(op));
        return t;
    }();
    return table;
}

}  // namespace u8sim
