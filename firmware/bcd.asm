; Decimal floating-point arithmetic.
;
; A number is 10 bytes:
;   bytes 0-7  mantissa, 16 packed BCD digits, little-endian: byte 7's high nibble is the
;              leading digit d0, byte 0's low nibble the last digit d15 (always 0 after any
;              operation here: 15 significant digits are kept, rounded half up at d15);
;              d0 != 0 unless the number is 0
;   byte 8     exponent e, signed, -99..99; value = d0.d1d2...d15 x 10^e
;   byte 9     sign: 0 positive, 1 negative
; Zero is ten zero bytes. A result of magnitude 1e100 or more is an overflow; a result below
; 1e-99 becomes 0.
;
; Calling convention: pointers are data addresses in segment 0 (RAM or the ROM window).
; Arguments in ER0, ER2, then on the stack: a third argument is a word the caller pushes before
; the BL and drops afterwards (it is at [SP] on entry):
;       push er4            ; b
;       bl   BcdAdd         ; ER0 = dst, ER2 = a
;       add  sp, #2
; Errors come back as C = 1 and R0 = 1 ("Math ERROR"); then the destination is not written.
; On success C = 0 and R0 = 0. R0-R7 and EA may be clobbered; R8-R15 are preserved.
; The destination may be the same record as an operand.
;
; Work area: RAM 0xD400-0xD44F here, 0xD450-0xD4FF in format.asm (declared in ram.inc). No
; routine here reads constant tables, so the code may be placed in any code segment.

    include "ram.inc"               ; the work area: BcdWN .. BcdWCnt
    include "macros.inc"

BcdErrMath  equ 1           ; R0 after an overflow or a division by zero

; ER4 = the stack word operand of BcdAdd, BcdSub, BcdMul and BcdDiv (at SP on entry).
    macro BcdStackWord
        MOV     ER4, SP
        L       ER4, [ER4]
    endm

; Entry of BcdMul and BcdDiv: saves LR and R8-R15, BcdWDst = dst, ER8 = a, ER10 = b.
    macro BcdEnterOp
        BcdStackWord
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ST      ER0, BcdWDst
        MOV     ER8, ER2
        MOV     ER10, ER4
    endm

; One byte of an unrolled add or subtract with carry. Loads and stores leave C alone, so a
; chain of these carries from byte to byte without saving it.
    macro BcdAddcAt dst, src
        L       R0, \dst
        L       R1, \src
        ADDC    R0, R1
        DAA     R0
        ST      R0, \dst
    endm

    macro BcdSubcAt dst, src
        L       R0, \dst
        L       R1, \src
        SUBC    R0, R1
        DAS     R0
        ST      R0, \dst
    endm

; Bytes 0-7 of an unrolled carry chain from C = 0: op on dst+k\at and src+k, k = 0..7. at is
; empty, or an index that the displacements are taken from ([ER6]).
    macro BcdChain8 op, dst, src, at
        RC
        \op \dst+0\at, \src+0
        \op \dst+1\at, \src+1
        \op \dst+2\at, \src+2
        \op \dst+3\at, \src+3
        \op \dst+4\at, \src+4
        \op \dst+5\at, \src+5
        \op \dst+6\at, \src+6
        \op \dst+7\at, \src+7
    endm

; One byte of an unrolled shift left by a digit: the byte at addr takes its low digit from the
; high digit of the byte below.
    macro BcdShlAt addr
        L       R1, \addr
        L       R0, \addr-1
        SLLC    R1, #4
        ST      R1, \addr
    endm

; ---------------------------------------------------------------------------------------------
; Byte-string helpers on packed BCD, little-endian, n bytes (1..255). Leaf routines.
; ---------------------------------------------------------------------------------------------

; The byte loop of BcdBufAdd and BcdBufSub: op with carry/borrow, then the decimal adjust.
; The carry lives in R7 between bytes because the pointer steps change C.
    macro BcdBufLoop op, adjust
        MOV     R7, #0
.loop:
        L       R5, [ER0]
        L       R6, [ER2]
        SRL     R7, #1
        \op     R5, R6
        \adjust R5
        ADDC    R7, #0
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     .loop
        SRL     R7, #1
        RT
    endm

; BcdBufAdd: [ER0] += [ER2], R4 bytes. Returns C = carry out. ER0/ER2 end past the strings.
; Clobbers R4-R7.
BcdBufAdd:
        BcdBufLoop ADDC, DAA

; BcdBufSub: [ER0] -= [ER2], R4 bytes. Returns C = borrow out. Clobbers R4-R7.
BcdBufSub:
        BcdBufLoop SUBC, DAS

; BcdBufNeg: [ER0] = 0 - [ER0] (ten's complement), R4 bytes. Clobbers R4-R7.
BcdBufNeg:
        MOV     R7, #0
.loop:
        MOV     R5, #0
        L       R6, [ER0]
        SRL     R7, #1
        SUBC    R5, R6
        DAS     R5
        ADDC    R7, #0
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     R4, #-1
        BNE     .loop
        RT

; BcdBufAddByte: adds the BCD byte R5 to [ER0] and carries upwards through at most R4 bytes.
; Returns C = carry out of the last byte. Clobbers R4-R6.
BcdBufAddByte:
        L       R6, [ER0]
        ADD     R6, R5
        DAA     R6
        ST      R6, [ER0]
        BGE     .done
        MOV     R5, #1
        ADD     ER0, #1
        ADD     R4, #-1
        BNE     BcdBufAddByte
        SC
.done:
        RT

; BcdBufShr: [ER0], R4 bytes, one digit towards the low end (divide by 10); the last digit
; is lost, the top digit becomes 0. Clobbers R4, R6, R7.
BcdBufShr:
        L       R6, [ER0]
        ADD     R4, #-1
        BEQ     .last
        L       R7, 1[ER0]
        SRLC    R6, #4
        ST      R6, [ER0]
        ADD     ER0, #1
        BAL     BcdBufShr
.last:
        SRL     R6, #4
        ST      R6, [ER0]
        RT

; BcdBufShl: [ER0], R4 bytes, one digit towards the top (multiply by 10); the top digit is
; lost. Clobbers ER0, R4, R6, R7.
BcdBufShl:
        MOV     R6, R4
        MOV     R7, #0
        ADD     ER0, ER6
        ADD     ER0, #-1
        L       R7, [ER0]
.loop:
        ADD     R4, #-1
        BEQ     .last
        ADD     ER0, #-1
        L       R6, [ER0]
        SLLC    R7, #4
        ST      R7, 1[ER0]
        MOV     R7, R6
        BAL     .loop
.last:
        SLL     R7, #4
        ST      R7, [ER0]
        RT

; BcdBufZero: R4 zero bytes from ER0. Clobbers ER0, R4, R5.
BcdBufZero:
        MOV     R5, #0
.loop:
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     R4, #-1
        BNE     .loop
        RT

; BcdBufCopy: R4 bytes from [ER2] to [ER0], lowest first. Clobbers ER0, ER2, R4, R5.
BcdBufCopy:
        L       R5, [ER2]
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     BcdBufCopy
        RT

; ---------------------------------------------------------------------------------------------
; BcdPack: turns a 16-byte BCD buffer into a number.
; Takes ER0 = buffer (32 digits, little-endian), ER2 = exponent of the buffer's top digit
; (signed word), R4 = sign; BcdWDst = destination. Normalises, rounds half up to 15 digits,
; checks the range. Returns C = 0, R0 = 0, or C = 1, R0 = BcdErrMath on overflow (destination
; not written). The buffer is changed.
; ---------------------------------------------------------------------------------------------
BcdPack:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        ST      ER2, BcdWExp
        ST      R4, BcdWSign
    ; the highest non-zero byte
        MOV     ER10, ER8
        ADD     ER10, #15
        MOV     R4, #16
.find:
        L       R0, [ER10]
        BNE     .found
        ADD     ER10, #-1
        ADD     R4, #-1
        BNE     .find
        BAL     .zero
.found:
    ; R4 = its index + 1; move the buffer up by k = 16 - R4 bytes
        MOV     R5, #16
        SUB     R5, R4
        BEQ     .bytesdone
        MOV     R10, R5
        L       ER2, BcdWExp
        MOV     R6, R5
        ADD     R6, R6
        MOV     R7, #0
        SUB     R2, R6
        SUBC    R3, R7
        ST      ER2, BcdWExp
        MOV     ER0, ER8
        ADD     ER0, #15
        MOV     ER2, ER0
        MOV     R6, R10
        MOV     R7, #0
        SUB     R2, R6
        SUBC    R3, R7
.move:
        L       R6, [ER2]
        ST      R6, [ER0]
        ADD     ER0, #-1
        ADD     ER2, #-1
        ADD     R4, #-1
        BNE     .move
        MOV     ER0, ER8
        MOV     R4, R10
        BL      BcdBufZero
.bytesdone:
        L       R0, 15[ER8]
        CMP     R0, #0x10
        BGE     .nibbledone
        MOV     ER0, ER8
        MOV     R4, #16
        BL      BcdBufShl
        L       ER2, BcdWExp
        ADD     ER2, #-1
        ST      ER2, BcdWExp
.nibbledone:
    ; round half up at the 16th digit (low nibble of byte 8)
        MOV     ER0, ER8
        ADD     ER0, #8
        MOV     R4, #8
        MOV     R5, #5
        BL      BcdBufAddByte
        BGE     .rounded
    ; 9.99..95 became 10.00..0
        MOV     R0, #0x10
        ST      R0, 15[ER8]
        L       ER2, BcdWExp
        ADD     ER2, #1
        ST      ER2, BcdWExp
.rounded:
        L       R0, 8[ER8]
        AND     R0, #0xF0
        ST      R0, 8[ER8]
        L       ER2, BcdWExp
        MOV     R0, #99
        MOV     R1, #0
        CMP     ER2, ER0
        BGTS    .overflow
        LoadEr0 -99
        CMP     ER2, ER0
        BLTS    .zero
        L       ER0, BcdWDst
        MOV     ER2, ER8
        ADD     ER2, #8
        MOV     R4, #8
        BL      BcdBufCopy
        L       ER2, BcdWExp
        ST      R2, [ER0]
        L       R2, BcdWSign
        ST      R2, 1[ER0]
        MOV     R0, #0
        RC
        POP     XR8
        POP     PC
.zero:
        BL      BcdDstZero
        POP     XR8
        POP     PC
.overflow:
        MOV     R0, #BcdErrMath
        SC
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Simple operations on whole numbers.
; ---------------------------------------------------------------------------------------------

; BcdCopy: ER0 = dst, ER2 = src. Copies the 10 bytes. Returns ER0 = dst + 10. Clobbers ER2, R4, R5.
BcdCopy:
        MOV     R4, #10
        B       BcdBufCopy

; BcdWAFromEr8: BcdWA (18 bytes) = 9 zero bytes, the mantissa of the number at ER8, a zero
; byte: room below for the digits shifted out and above for a carry out of d0. Clobbers ER0,
; ER2, R4, R5.
BcdWAFromEr8:
        PUSH    LR
        LoadEr0 BcdWA
        MOV     R4, #18
        BL      BcdBufZero
        LoadEr0 BcdWA+9
        MOV     ER2, ER8
        MOV     R4, #8
        BL      BcdBufCopy
        POP     PC

; BcdPackWA: BcdPack of BcdWA as BcdWAFromEr8 lays it out, with the exponent of the number at
; ER8 and the sign R4.
BcdPackWA:
        LoadEr0 BcdWA+2
        L       R2, 8[ER8]
        EXTBW   ER2
        ADD     ER2, #2
        B       BcdPack

; The quick ends of the operations that keep their destination in BcdWDst: BcdDstCopy copies
; the number at ER8 there, BcdDstZero writes 0 there; both return success (R0 = 0, C = 0).
; Clobber R0-R5.
BcdDstCopy:
        PUSH    LR
        L       ER0, BcdWDst
        MOV     ER2, ER8
        BL      BcdCopy
        BAL     BcdDstDone
BcdDstZero:
        PUSH    LR
        L       ER0, BcdWDst
        MOV     R4, #10
        BL      BcdBufZero
BcdDstDone:
        MOV     R0, #0
        RC
        POP     PC

; BcdIsZero: ER0 = number. Returns R0 = 1 when it is 0, else R0 = 0. Clobbers ER0, R2, R4.
BcdIsZero:
        MOV     R4, #8
.loop:
        L       R2, [ER0]
        BNE     .no
        ADD     ER0, #1
        ADD     R4, #-1
        BNE     .loop
        MOV     R0, #1
        RT
.no:
        MOV     R0, #0
        RT

; BcdNegate: ER0 = dst, ER2 = src. dst = -src (0 stays positive). Clobbers ER0, ER2, R4, R5.
BcdNegate:
        PUSH    LR
        BL      BcdCopy
        ADD     ER0, #-10
        L       R2, 7[ER0]
        BEQ     .done
        L       R2, 9[ER0]
        XOR     R2, #1
        ST      R2, 9[ER0]
.done:
        POP     PC

; BcdAbs: ER0 = dst, ER2 = src. dst = |src|. Clobbers ER0, ER2, R4, R5.
BcdAbs:
        PUSH    LR
        BL      BcdCopy
        MOV     R2, #0
        ADD     ER0, #-10
        ST      R2, 9[ER0]
        POP     PC

; BcdCompare: ER0 = a, ER2 = b. Returns R0 = 1 when a > b, 0 when a = b, 0xFF when a < b.
; Clobbers R0-R7.
BcdCompare:
        MOV     ER4, ER0
        MOV     ER6, ER2
    ; signs, 0 counting as positive
        L       R0, 7[ER4]
        BEQ     .sa
        L       R0, 9[ER4]
.sa:
        L       R1, 7[ER6]
        BEQ     .sb
        L       R1, 9[ER6]
.sb:
        CMP     R0, R1
        BEQ     .same
        CMP     R0, #0
        BNE     .less
        BAL     .greater
.same:
        MOV     R2, R0
    ; magnitudes
        L       R0, 7[ER4]
        BNE     .anz
        L       R1, 7[ER6]
        BEQ     .equal
        BAL     .mless
.anz:
        L       R1, 7[ER6]
        BEQ     .mgreater
        L       R0, 8[ER4]
        L       R1, 8[ER6]
        CMP     R0, R1
        BGTS    .mgreater
        BLTS    .mless
        ADD     ER4, #7
        ADD     ER6, #7
        MOV     R3, #8
.mloop:
        L       R0, [ER4]
        L       R1, [ER6]
        CMP     R0, R1
        BGT     .mgreater
        BLT     .mless
        ADD     ER4, #-1
        ADD     ER6, #-1
        ADD     R3, #-1
        BNE     .mloop
.equal:
        MOV     R0, #0
        RT
.mgreater:
        CMP     R2, #0
        BNE     .less
.greater:
        MOV     R0, #1
        RT
.mless:
        CMP     R2, #0
        BNE     .greater
.less:
        MOV     R0, #0xFF
        RT

; ---------------------------------------------------------------------------------------------
; Addition and subtraction.
; ---------------------------------------------------------------------------------------------

; BcdAdd: ER0 = dst, ER2 = a, stack word = b. dst = a + b. C/R0 as above (overflow).
BcdAdd:
        BcdStackWord
        B       BcdAddCore

; BcdSub: ER0 = dst, ER2 = a, stack word = b. dst = a - b. C/R0 as above (overflow).
BcdSub:
        BcdStackWord
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        LoadEr0 BcdWT
        MOV     ER2, ER4
        BL      BcdNegate
        MOV     ER0, ER8
        MOV     ER2, ER10
        LoadEr4 BcdWT
        BL      BcdAddCore
        POP     XR8
        POP     PC

; BcdAddCore: ER0 = dst, ER2 = a, ER4 = b. dst = a + b.
; The operand with the larger exponent goes to BcdWA, the other to BcdWB shifted right by the
; exponent difference; 18 bytes hold both exactly (difference <= 16, beyond that the smaller
; operand cannot change the rounded result).
BcdAddCore:
        PUSH    LR
        PUSH    XR8
        ST      ER0, BcdWDst
        MOV     ER8, ER2
        MOV     ER10, ER4
        MOV     ER0, ER10
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .bnz
        B       .copya
.bnz:
        MOV     ER0, ER8
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .anz
        MOV     ER8, ER10
        B       .copya
.anz:
        L       R0, 8[ER8]
        L       R1, 8[ER10]
        CMP     R0, R1
        BGES    .ordered
        MOV     ER2, ER8
        MOV     ER8, ER10
        MOV     ER10, ER2
        MOV     R2, R0
        MOV     R0, R1
        MOV     R1, R2
.ordered:
        SUB     R0, R1
        CMP     R0, #17
        BLT     .near
        B       .copya
.near:
        ST      R0, BcdWCnt
        BL      BcdWAFromEr8
        LoadEr0 BcdWB
        MOV     R4, #18
        BL      BcdBufZero
    ; whole bytes of the shift by placing the copy lower
        L       R6, BcdWCnt
        SRL     R6, #1
        MOV     R7, #0
        LoadEr0 BcdWB+9
        SUB     R0, R6
        SUBC    R1, R7
        MOV     ER2, ER10
        MOV     R4, #8
        BL      BcdBufCopy
        L       R0, BcdWCnt
        TB      R0.0
        BEQ     .aligned
        LoadEr0 BcdWB
        MOV     R4, #18
        BL      BcdBufShr
.aligned:
        L       R0, 9[ER8]
        ST      R0, BcdWSign
        L       R1, 9[ER10]
        CMP     R0, R1
        BNE     .differ
        LoadEr0 BcdWA
        LoadEr2 BcdWB
        MOV     R4, #18
        BL      BcdBufAdd
        BAL     .pack
.differ:
        LoadEr0 BcdWA
        LoadEr2 BcdWB
        MOV     R4, #18
        BL      BcdBufSub
        BGE     .pack
    ; |b| was larger: the result has b's sign
        LoadEr0 BcdWA
        MOV     R4, #18
        BL      BcdBufNeg
        L       R0, BcdWSign
        XOR     R0, #1
        ST      R0, BcdWSign
.pack:
        L       R4, BcdWSign
        BL      BcdPackWA
        POP     XR8
        POP     PC
.copya:
        BL      BcdDstCopy
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Multiplication: dst = a x b.
; The 31-digit product of the integers A/10 (a's 15 digits) and B (b's 16) is built in BcdWN
; by adding A/10 (per low digit) and A (per high digit) at the byte of each digit pair of B.
; ---------------------------------------------------------------------------------------------

; BcdMul: ER0 = dst, ER2 = a, stack word = b. C/R0 as above (overflow).
BcdMul:
        BcdEnterOp
        MOV     ER0, ER8
        BL      BcdIsZero
        CMP     R0, #0
        BNE     .zero
        MOV     ER0, ER10
        BL      BcdIsZero
        CMP     R0, #0
        BNE     .zero
        L       R0, 9[ER8]
        L       R1, 9[ER10]
        XOR     R0, R1
        ST      R0, BcdWSign
    ; the top digit of the 32-digit product buffer stands for 10^(ea + eb + 2)
        L       R0, 8[ER8]
        EXTBW   ER0
        L       R2, 8[ER10]
        EXTBW   ER2
        ADD     ER0, ER2
        ADD     ER0, #2
        ST      ER0, BcdWExp
        LoadEr0 BcdWA
        MOV     ER2, ER8
        MOV     R4, #8
        BL      BcdBufCopy
        LoadEr0 BcdWB
        MOV     ER2, ER8
        MOV     R4, #8
        BL      BcdBufCopy
        LoadEr0 BcdWB
        MOV     R4, #8
        BL      BcdBufShr
        LoadEr0 BcdWN
        MOV     R4, #16
        BL      BcdBufZero
        MOV     R12, #0
.byte:
        MOV     ER0, ER10
        MOV     R6, R12
        MOV     R7, #0
        ADD     ER0, ER6
        L       R13, [ER0]
        MOV     R14, R13
        AND     R14, #0x0F
        BEQ     .high
.low:
        BL      BcdMulAddA10
        ADD     R14, #-1
        BNE     .low
.high:
        MOV     R14, R13
        SRL     R14, #4
        CMP     R14, #0
        BEQ     .next
.highloop:
        BL      BcdMulAddA
        ADD     R14, #-1
        BNE     .highloop
.next:
        ADD     R12, #1
        CMP     R12, #8
        BNE     .byte
        LoadEr0 BcdWN
        L       ER2, BcdWExp
        L       R4, BcdWSign
        BL      BcdPack
        POP     XR12
        POP     XR8
        POP     PC
.zero:
        BL      BcdDstZero
        POP     XR12
        POP     XR8
        POP     PC

; The body of BcdMulAddA and BcdMulAddA10: adds the 8 bytes at src into BcdWN at byte R12
; (0..7) and carries upwards. Unrolled, since each byte's address is a displacement.
    macro BcdMulAddFrom src
        MOV     R6, R12
        MOV     R7, #0
        BcdChain8 BcdAddcAt, BcdWN, \src, [ER6]
        BGE     .done
        LoadEr0 BcdWN+8
        ADD     ER0, ER6
        MOV     R4, #8
        SUB     R4, R12
        MOV     R5, #1
        B       BcdBufAddByte
.done:
        RT
    endm

; BcdMulAddA: adds the 8-byte A (the multiplicand) at BcdWA into BcdWN at byte R12 (0..7) and carries
; upwards. Clobbers R0-R7.
BcdMulAddA:
        BcdMulAddFrom BcdWA

; BcdMulAddA10: adds the 8-byte A/10 at BcdWB into BcdWN at byte R12 (0..7) and carries
; upwards. Clobbers R0-R7.
BcdMulAddA10:
        BcdMulAddFrom BcdWB

; ---------------------------------------------------------------------------------------------
; Division: dst = a / b by restoring long division, 17 quotient digits (the first may be 0),
; which BcdPack rounds to 15.
; ---------------------------------------------------------------------------------------------

; BcdDiv: ER0 = dst, ER2 = a, stack word = b. C = 1, R0 = BcdErrMath on b = 0 or overflow.
BcdDiv:
        BcdEnterOp
        MOV     ER0, ER10
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .bnz
        MOV     R0, #BcdErrMath
        SC
        B       .ret
.bnz:
        MOV     ER0, ER8
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .anz
        BL      BcdDstZero
        B       .ret
.anz:
        L       R0, 9[ER8]
        L       R1, 9[ER10]
        XOR     R0, R1
        ST      R0, BcdWSign
        L       R0, 8[ER8]
        EXTBW   ER0
        L       R2, 8[ER10]
        EXTBW   ER2
        SUB     R0, R2
        SUBC    R1, R3
        ST      ER0, BcdWExp
    ; remainder = a's mantissa, divisor = b's, one spare byte each for the shifted remainder
        LoadEr0 BcdWA
        MOV     ER2, ER8
        MOV     R4, #8
        BL      BcdBufCopy
        MOV     R5, #0
        ST      R5, [ER0]
        LoadEr0 BcdWB
        MOV     ER2, ER10
        MOV     R4, #8
        BL      BcdBufCopy
        MOV     R5, #0
        ST      R5, [ER0]
        LoadEr0 BcdWN
        MOV     R4, #16
        BL      BcdBufZero
        MOV     R12, #0
.digit:
        MOV     R13, #0
.try:
        BcdChain8 BcdSubcAt, BcdWA, BcdWB
        BcdSubcAt BcdWA+8, BcdWB+8
        BLT     .restore
        ADD     R13, #1
        CMP     R13, #10
        BNE     .try
    ; only a damaged divisor (leading digit 0) gets here: stop rather than count on and on
        MOV     R13, #9
        BAL     .store
.restore:
        BcdChain8 BcdAddcAt, BcdWA, BcdWB
        BcdAddcAt BcdWA+8, BcdWB+8
.store:
        MOV     R4, R13
        BL      BcdPutDigit
        BcdShlAt BcdWA+8
        BcdShlAt BcdWA+7
        BcdShlAt BcdWA+6
        BcdShlAt BcdWA+5
        BcdShlAt BcdWA+4
        BcdShlAt BcdWA+3
        BcdShlAt BcdWA+2
        BcdShlAt BcdWA+1
        L       R0, BcdWA
        SLL     R0, #4
        ST      R0, BcdWA
        ADD     R12, #1
        CMP     R12, #17
        BEQ     .divided
        B       .digit
.divided:
        LoadEr0 BcdWN
        L       ER2, BcdWExp
        L       R4, BcdWSign
        BL      BcdPack
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; BcdPutDigit: ORs the digit R4 into BcdWN as digit R12 (0..31, the first the highest): digit i
; goes to byte 15 - i/2, the high nibble when i is even. For BcdDiv's quotient and BcdParse.
; Clobbers R0-R2, R4, R6, R7.
BcdPutDigit:
        MOV     R6, R12
        SRL     R6, #1
        MOV     R7, #0
        LoadEr0 BcdWN+15
        SUB     R0, R6
        SUBC    R1, R7
        TB      R12.0
        BNE     .odd
        SLL     R4, #4
.odd:
        L       R2, [ER0]
        OR      R2, R4
        ST      R2, [ER0]
        RT

; ---------------------------------------------------------------------------------------------
; Integers.
; ---------------------------------------------------------------------------------------------

; BcdFromInt: ER0 = dst, ER2 = signed 16-bit value. dst = value. Always succeeds (C = 0).
BcdFromInt:
        PUSH    LR
        ST      ER0, BcdWDst
        MOV     R4, #0
        MOV     R5, R3
        AND     R5, #0x80
        BEQ     .pos
        MOV     R4, #1
        XOR     R2, #0xFF
        XOR     R3, #0xFF
        ADD     ER2, #1
.pos:
        ST      R4, BcdWSign
        LoadEr0 BcdWN
        MOV     R4, #16
        BL      BcdBufZero
    ; five digits, least significant first, into the low three bytes
        LoadEr0 BcdWN
        MOV     R7, #3
.loop:
        MOV     R4, #10
        DIV     ER2, R4
        MOV     R5, R4
        MOV     R4, #10
        DIV     ER2, R4
        SLL     R4, #4
        OR      R5, R4
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     R7, #-1
        BNE     .loop
    ; the units digit is the lowest of 32: the top one stands for 10^31
        LoadEr0 BcdWN
        MOV     ER2, #31
        L       R4, BcdWSign
        BL      BcdPack
        POP     PC

; BcdToInt: ER0 = number. Returns ER0 = its integer part (truncated towards 0) as a signed
; 16-bit value and C = 0, or C = 1 (ER0 = 0) when that is outside -32768..32767.
BcdToInt:
        MOV     ER4, ER0
        L       R0, 7[ER4]
        BEQ     .zero
        L       R6, 8[ER4]
        CMP     R6, #0
        BLTS    .zero
        CMP     R6, #5
        BGES    .range
        CMP     R6, #4
        BNE     .conv
    ; five integer digits: compare d0..d4 with 32767 (32768 when negative)
        L       R0, 7[ER4]
        CMP     R0, #0x32
        BGT     .range
        BNE     .conv
        L       R0, 6[ER4]
        CMP     R0, #0x76
        BGT     .range
        BNE     .conv
        L       R0, 5[ER4]
        SRL     R0, #4
        L       R1, 9[ER4]
        ADD     R1, #7
        CMP     R0, R1
        BGT     .range
.conv:
        L       R1, 9[ER4]
        PUSH    R1
        MOV     R3, R6
        ADD     R3, #1
        ADD     ER4, #7
        MOV     ER0, #0
        MOV     R2, #0
.dloop:
        MOV     ER6, ER0
        ADD     ER0, ER0
        ADD     ER0, ER0
        ADD     ER0, ER6
        ADD     ER0, ER0
        L       R6, [ER4]
        CMP     R2, #0
        BNE     .low
        SRL     R6, #4
        MOV     R2, #1
        BAL     .add
.low:
        AND     R6, #0x0F
        MOV     R2, #0
        ADD     ER4, #-1
.add:
        MOV     R7, #0
        ADD     ER0, ER6
        ADD     R3, #-1
        BNE     .dloop
        POP     R2
        CMP     R2, #0
        BEQ     .ok
        XOR     R0, #0xFF
        XOR     R1, #0xFF
        ADD     ER0, #1
.ok:
        RC
        RT
.zero:
        MOV     ER0, #0
        RC
        RT
.range:
        MOV     ER0, #0
        SC
        RT

; ---------------------------------------------------------------------------------------------
; Rounding and parts.
; ---------------------------------------------------------------------------------------------

; BcdClearFrom: ER0 = number, R2 = digit index k (1..15). Clears digits dk..d15.
; Clobbers ER0, R3-R7.
BcdClearFrom:
        MOV     R3, R2
        SRL     R3, #1
        MOV     R4, #7
        SUB     R4, R3
        MOV     R6, R4
        MOV     R7, #0
        ADD     ER0, ER6
        L       R5, [ER0]
        TB      R2.0
        BEQ     .whole
        AND     R5, #0xF0
        BAL     .store
.whole:
        MOV     R5, #0
.store:
        ST      R5, [ER0]
        CMP     R4, #0
        BEQ     .done
        MOV     R5, #0
.loop:
        ADD     ER0, #-1
        ST      R5, [ER0]
        ADD     R4, #-1
        BNE     .loop
.done:
        RT

; BcdClearTop: ER0 = number (its 8 mantissa bytes), R2 = count k (1..15). Clears d0..d(k-1).
; Clobbers ER0, R2, R4, R5.
BcdClearTop:
        ADD     ER0, #7
        MOV     R5, #0
.loop:
        CMP     R2, #2
        BLT     .tail
        ST      R5, [ER0]
        ADD     ER0, #-1
        ADD     R2, #-2
        BAL     .loop
.tail:
        CMP     R2, #0
        BEQ     .done
        L       R4, [ER0]
        AND     R4, #0x0F
        ST      R4, [ER0]
.done:
        RT

; BcdRound: ER0 = dst, ER2 = src, R4 = n. dst = src rounded half up to n significant digits
; (n below 1 counts as 1, above 15 as 15). C = 1, R0 = BcdErrMath when rounding passes 9.99..e99.
BcdRound:
        PUSH    LR
        PUSH    XR8
        ST      ER0, BcdWDst
        MOV     ER8, ER2
        CMP     R4, #1
        BGE     .min
        MOV     R4, #1
.min:
        CMP     R4, #15
        BLE     .max
        MOV     R4, #15
.max:
        MOV     R10, R4
        L       R0, 7[ER8]
        BNE     .nz
        BL      BcdDstCopy
        BAL     .ret
.nz:
        BL      BcdWAFromEr8
    ; add 5 at digit n (byte 16 - n/2, high nibble when n is even)
        MOV     R6, R10
        SRL     R6, #1
        MOV     R7, #0
        LoadEr0 BcdWA+16
        SUB     R0, R6
        SUBC    R1, R7
        MOV     R4, R6
        ADD     R4, #2
        MOV     R5, #0x50
        TB      R10.0
        BEQ     .even
        MOV     R5, #0x05
.even:
        PUSH    ER0
        BL      BcdBufAddByte
        POP     ER0
    ; clear digit n and everything below it
        L       R2, [ER0]
        TB      R10.0
        BEQ     .clearbyte
        AND     R2, #0xF0
        BAL     .cleared
.clearbyte:
        MOV     R2, #0
.cleared:
        ST      R2, [ER0]
        MOV     R6, R10
        SRL     R6, #1
        MOV     R4, #7
        SUB     R4, R6
        BEQ     .pack
        Call1 BcdBufZero, BcdWA+9
.pack:
        L       R4, 9[ER8]
        BL      BcdPackWA
.ret:
        POP     XR8
        POP     PC

; BcdIntPart: ER0 = dst, ER2 = src. dst = integer part of src (truncated towards 0).
; Always succeeds (C = 0).
BcdIntPart:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        L       R0, 7[ER10]
        BEQ     .copy
        L       R0, 8[ER10]
        CMP     R0, #0
        BLTS    .zero
        CMP     R0, #14
        BGES    .copy
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCopy
        MOV     ER0, ER8
        L       R2, 8[ER8]
        ADD     R2, #1
        BL      BcdClearFrom
        BAL     .ok
.copy:
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCopy
        BAL     .ok
.zero:
        MOV     ER0, ER8
        MOV     R4, #10
        BL      BcdBufZero
.ok:
        MOV     R0, #0
        RC
        POP     XR8
        POP     PC

; BcdFracPart: ER0 = dst, ER2 = src. dst = src - integer part of src (sign of src, or 0).
; Always succeeds (C = 0).
BcdFracPart:
        PUSH    LR
        PUSH    XR8
        ST      ER0, BcdWDst
        MOV     ER8, ER2
        L       R0, 7[ER8]
        BEQ     .copy
        L       R0, 8[ER8]
        CMP     R0, #0
        BLTS    .copy
        CMP     R0, #14
        BGES    .zero
        BL      BcdWAFromEr8
        LoadEr0 BcdWA+9
        L       R2, 8[ER8]
        ADD     R2, #1
        BL      BcdClearTop
        L       R4, 9[ER8]
        BL      BcdPackWA
        BAL     .ret
.copy:
        BL      BcdDstCopy
        BAL     .ret
.zero:
        BL      BcdDstZero
.ret:
        POP     XR8
        POP     PC
