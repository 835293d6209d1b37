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
; Work area: RAM 0xD400-0xD44F here, 0xD450-0xD4FF in format.asm (declared in ram.inc). No routine here reads
; constant tables, so the code may be placed in any code segment.

    include "ram.inc"               ; the work area: BcdWN .. BcdWCnt

BcdErrMath  equ 1           ; R0 after an overflow or a division by zero

; One byte of an unrolled add or subtract with carry. Loads and stores leave C alone, so a
; chain of these carries from byte to byte without saving it.
    macro BcdAddcAt dst, src
    l       r0, \dst
    l       r1, \src
    addc    r0, r1
    daa     r0
    st      r0, \dst
    endm

    macro BcdSubcAt dst, src
    l       r0, \dst
    l       r1, \src
    subc    r0, r1
    das     r0
    st      r0, \dst
    endm

; One byte of an unrolled shift left by a digit: the byte at addr takes its low digit from the
; high digit of the byte below.
    macro BcdShlAt addr
    l       r1, \addr
    l       r0, \addr-1
    sllc    r1, #4
    st      r1, \addr
    endm

; ---------------------------------------------------------------------------------------------
; Byte-string helpers on packed BCD, little-endian, n bytes (1..255). Leaf routines.
; ---------------------------------------------------------------------------------------------

; BcdBufAdd: [ER0] += [ER2], R4 bytes. Returns C = carry out. ER0/ER2 end past the strings.
; Clobbers R4-R7. The carry lives in R7 between bytes because the pointer steps change C.
BcdBufAdd:
    mov     r7, #0
.loop:
    l       r5, [er0]
    l       r6, [er2]
    srl     r7, #1
    addc    r5, r6
    daa     r5
    addc    r7, #0
    st      r5, [er0]
    add     er0, #1
    add     er2, #1
    add     r4, #-1
    bne     .loop
    srl     r7, #1
    rt

; BcdBufSub: [ER0] -= [ER2], R4 bytes. Returns C = borrow out. Clobbers R4-R7.
BcdBufSub:
    mov     r7, #0
.loop:
    l       r5, [er0]
    l       r6, [er2]
    srl     r7, #1
    subc    r5, r6
    das     r5
    addc    r7, #0
    st      r5, [er0]
    add     er0, #1
    add     er2, #1
    add     r4, #-1
    bne     .loop
    srl     r7, #1
    rt

; BcdBufNeg: [ER0] = 0 - [ER0] (ten's complement), R4 bytes. Clobbers R4-R7.
BcdBufNeg:
    mov     r7, #0
.loop:
    mov     r5, #0
    l       r6, [er0]
    srl     r7, #1
    subc    r5, r6
    das     r5
    addc    r7, #0
    st      r5, [er0]
    add     er0, #1
    add     r4, #-1
    bne     .loop
    rt

; BcdBufAddByte: adds the BCD byte R5 to [ER0] and carries upwards through at most R4 bytes.
; Returns C = carry out of the last byte. Clobbers R4-R6.
BcdBufAddByte:
    l       r6, [er0]
    add     r6, r5
    daa     r6
    st      r6, [er0]
    bge     .done
    mov     r5, #1
    add     er0, #1
    add     r4, #-1
    bne     BcdBufAddByte
    sc
.done:
    rt

; BcdBufShr: [ER0], R4 bytes, one digit towards the low end (divide by 10); the last digit
; is lost, the top digit becomes 0. Clobbers R4, R6, R7.
BcdBufShr:
    l       r6, [er0]
    add     r4, #-1
    beq     .last
    l       r7, 1[er0]
    srlc    r6, #4
    st      r6, [er0]
    add     er0, #1
    bal     BcdBufShr
.last:
    srl     r6, #4
    st      r6, [er0]
    rt

; BcdBufShl: [ER0], R4 bytes, one digit towards the top (multiply by 10); the top digit is
; lost. Clobbers ER0, R4, R6, R7.
BcdBufShl:
    mov     r6, r4
    mov     r7, #0
    add     er0, er6
    add     er0, #-1
    l       r7, [er0]
.loop:
    add     r4, #-1
    beq     .last
    add     er0, #-1
    l       r6, [er0]
    sllc    r7, #4
    st      r7, 1[er0]
    mov     r7, r6
    bal     .loop
.last:
    sll     r7, #4
    st      r7, [er0]
    rt

; BcdBufZero: R4 zero bytes from ER0. Clobbers ER0, R4, R5.
BcdBufZero:
    mov     r5, #0
.loop:
    st      r5, [er0]
    add     er0, #1
    add     r4, #-1
    bne     .loop
    rt

; BcdBufCopy: R4 bytes from [ER2] to [ER0], lowest first. Clobbers ER0, ER2, R4, R5.
BcdBufCopy:
    l       r5, [er2]
    st      r5, [er0]
    add     er0, #1
    add     er2, #1
    add     r4, #-1
    bne     BcdBufCopy
    rt

; ---------------------------------------------------------------------------------------------
; BcdPack: turns a 16-byte BCD buffer into a number.
; Takes ER0 = buffer (32 digits, little-endian), ER2 = exponent of the buffer's top digit
; (signed word), R4 = sign; BcdWDst = destination. Normalises, rounds half up to 15 digits,
; checks the range. Returns C = 0, R0 = 0, or C = 1, R0 = BcdErrMath on overflow (destination
; not written). The buffer is changed.
; ---------------------------------------------------------------------------------------------
BcdPack:
    push    lr
    push    xr8
    mov     er8, er0
    st      er2, BcdWExp
    st      r4, BcdWSign
    ; the highest non-zero byte
    mov     er10, er8
    add     er10, #15
    mov     r4, #16
.find:
    l       r0, [er10]
    bne     .found
    add     er10, #-1
    add     r4, #-1
    bne     .find
    bal     .zero
.found:
    ; R4 = its index + 1; move the buffer up by k = 16 - R4 bytes
    mov     r5, #16
    sub     r5, r4
    beq     .bytesdone
    mov     r10, r5
    l       er2, BcdWExp
    mov     r6, r5
    add     r6, r6
    mov     r7, #0
    sub     r2, r6
    subc    r3, r7
    st      er2, BcdWExp
    mov     er0, er8
    add     er0, #15
    mov     er2, er0
    mov     r6, r10
    mov     r7, #0
    sub     r2, r6
    subc    r3, r7
.move:
    l       r6, [er2]
    st      r6, [er0]
    add     er0, #-1
    add     er2, #-1
    add     r4, #-1
    bne     .move
    mov     er0, er8
    mov     r4, r10
    bl      BcdBufZero
.bytesdone:
    l       r0, 15[er8]
    cmp     r0, #0x10
    bge     .nibbledone
    mov     er0, er8
    mov     r4, #16
    bl      BcdBufShl
    l       er2, BcdWExp
    add     er2, #-1
    st      er2, BcdWExp
.nibbledone:
    ; round half up at the 16th digit (low nibble of byte 8)
    mov     er0, er8
    add     er0, #8
    mov     r4, #8
    mov     r5, #5
    bl      BcdBufAddByte
    bge     .rounded
    ; 9.99..95 became 10.00..0
    mov     r0, #0x10
    st      r0, 15[er8]
    l       er2, BcdWExp
    add     er2, #1
    st      er2, BcdWExp
.rounded:
    l       r0, 8[er8]
    and     r0, #0xF0
    st      r0, 8[er8]
    l       er2, BcdWExp
    mov     r0, #99
    mov     r1, #0
    cmp     er2, er0
    bgts    .overflow
    mov     r0, #lo(-99)
    mov     r1, #hi(-99)
    cmp     er2, er0
    blts    .zero
    l       er0, BcdWDst
    mov     er2, er8
    add     er2, #8
    mov     r4, #8
    bl      BcdBufCopy
    l       er2, BcdWExp
    st      r2, [er0]
    l       r2, BcdWSign
    st      r2, 1[er0]
    mov     r0, #0
    rc
    pop     xr8
    pop     pc
.zero:
    l       er0, BcdWDst
    mov     r4, #10
    bl      BcdBufZero
    mov     r0, #0
    rc
    pop     xr8
    pop     pc
.overflow:
    mov     r0, #BcdErrMath
    sc
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Simple operations on whole numbers.
; ---------------------------------------------------------------------------------------------

; BcdCopy: ER0 = dst, ER2 = src. Copies the 10 bytes. Returns ER0 = dst + 10. Clobbers ER2, R4, R5.
BcdCopy:
    mov     r4, #10
    b       BcdBufCopy

; BcdIsZero: ER0 = number. Returns R0 = 1 when it is 0, else R0 = 0. Clobbers ER0, R2, R4.
BcdIsZero:
    mov     r4, #8
.loop:
    l       r2, [er0]
    bne     .no
    add     er0, #1
    add     r4, #-1
    bne     .loop
    mov     r0, #1
    rt
.no:
    mov     r0, #0
    rt

; BcdNegate: ER0 = dst, ER2 = src. dst = -src (0 stays positive). Clobbers ER0, ER2, R4, R5.
BcdNegate:
    push    lr
    bl      BcdCopy
    add     er0, #-10
    l       r2, 7[er0]
    beq     .done
    l       r2, 9[er0]
    xor     r2, #1
    st      r2, 9[er0]
.done:
    pop     pc

; BcdAbs: ER0 = dst, ER2 = src. dst = |src|. Clobbers ER0, ER2, R4, R5.
BcdAbs:
    push    lr
    bl      BcdCopy
    mov     r2, #0
    add     er0, #-10
    st      r2, 9[er0]
    pop     pc

; BcdCompare: ER0 = a, ER2 = b. Returns R0 = 1 when a > b, 0 when a = b, 0xFF when a < b.
; Clobbers R0-R7.
BcdCompare:
    mov     er4, er0
    mov     er6, er2
    ; signs, 0 counting as positive
    l       r0, 7[er4]
    beq     .sa
    l       r0, 9[er4]
.sa:
    l       r1, 7[er6]
    beq     .sb
    l       r1, 9[er6]
.sb:
    cmp     r0, r1
    beq     .same
    cmp     r0, #0
    bne     .less
    bal     .greater
.same:
    mov     r2, r0
    ; magnitudes
    l       r0, 7[er4]
    bne     .anz
    l       r1, 7[er6]
    beq     .equal
    bal     .mless
.anz:
    l       r1, 7[er6]
    beq     .mgreater
    l       r0, 8[er4]
    l       r1, 8[er6]
    cmp     r0, r1
    bgts    .mgreater
    blts    .mless
    add     er4, #7
    add     er6, #7
    mov     r3, #8
.mloop:
    l       r0, [er4]
    l       r1, [er6]
    cmp     r0, r1
    bgt     .mgreater
    blt     .mless
    add     er4, #-1
    add     er6, #-1
    add     r3, #-1
    bne     .mloop
.equal:
    mov     r0, #0
    rt
.mgreater:
    cmp     r2, #0
    bne     .less
.greater:
    mov     r0, #1
    rt
.mless:
    cmp     r2, #0
    bne     .greater
.less:
    mov     r0, #0xFF
    rt

; ---------------------------------------------------------------------------------------------
; Addition and subtraction.
; ---------------------------------------------------------------------------------------------

; BcdAdd: ER0 = dst, ER2 = a, stack word = b. dst = a + b. C/R0 as above (overflow).
BcdAdd:
    mov     er4, sp
    l       er4, [er4]
    b       BcdAddCore

; BcdSub: ER0 = dst, ER2 = a, stack word = b. dst = a - b. C/R0 as above (overflow).
BcdSub:
    mov     er4, sp
    l       er4, [er4]
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    mov     r0, #lo(BcdWT)
    mov     r1, #hi(BcdWT)
    mov     er2, er4
    bl      BcdNegate
    mov     er0, er8
    mov     er2, er10
    mov     r4, #lo(BcdWT)
    mov     r5, #hi(BcdWT)
    bl      BcdAddCore
    pop     xr8
    pop     pc

; BcdAddCore: ER0 = dst, ER2 = a, ER4 = b. dst = a + b.
; The operand with the larger exponent goes to BcdWA, the other to BcdWB shifted right by the
; exponent difference; 18 bytes hold both exactly (difference <= 16, beyond that the smaller
; operand cannot change the rounded result).
BcdAddCore:
    push    lr
    push    xr8
    st      er0, BcdWDst
    mov     er8, er2
    mov     er10, er4
    mov     er0, er10
    bl      BcdIsZero
    cmp     r0, #0
    beq     .bnz
    b       .copya
.bnz:
    mov     er0, er8
    bl      BcdIsZero
    cmp     r0, #0
    beq     .anz
    mov     er8, er10
    b       .copya
.anz:
    l       r0, 8[er8]
    l       r1, 8[er10]
    cmp     r0, r1
    bges    .ordered
    mov     er2, er8
    mov     er8, er10
    mov     er10, er2
    mov     r2, r0
    mov     r0, r1
    mov     r1, r2
.ordered:
    sub     r0, r1
    cmp     r0, #17
    blt     .near
    b       .copya
.near:
    st      r0, BcdWCnt
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r4, #18
    bl      BcdBufZero
    mov     r0, #lo(BcdWA+9)
    mov     r1, #hi(BcdWA+9)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    mov     r0, #lo(BcdWB)
    mov     r1, #hi(BcdWB)
    mov     r4, #18
    bl      BcdBufZero
    ; whole bytes of the shift by placing the copy lower
    l       r6, BcdWCnt
    srl     r6, #1
    mov     r7, #0
    mov     r0, #lo(BcdWB+9)
    mov     r1, #hi(BcdWB+9)
    sub     r0, r6
    subc    r1, r7
    mov     er2, er10
    mov     r4, #8
    bl      BcdBufCopy
    l       r0, BcdWCnt
    tb      r0.0
    beq     .aligned
    mov     r0, #lo(BcdWB)
    mov     r1, #hi(BcdWB)
    mov     r4, #18
    bl      BcdBufShr
.aligned:
    l       r0, 9[er8]
    st      r0, BcdWSign
    l       r1, 9[er10]
    cmp     r0, r1
    bne     .differ
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r2, #lo(BcdWB)
    mov     r3, #hi(BcdWB)
    mov     r4, #18
    bl      BcdBufAdd
    bal     .pack
.differ:
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r2, #lo(BcdWB)
    mov     r3, #hi(BcdWB)
    mov     r4, #18
    bl      BcdBufSub
    bge     .pack
    ; |b| was larger: the result has b's sign
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r4, #18
    bl      BcdBufNeg
    l       r0, BcdWSign
    xor     r0, #1
    st      r0, BcdWSign
.pack:
    mov     r0, #lo(BcdWA+2)
    mov     r1, #hi(BcdWA+2)
    l       r2, 8[er8]
    extbw   er2
    add     er2, #2
    l       r4, BcdWSign
    bl      BcdPack
    pop     xr8
    pop     pc
.copya:
    l       er0, BcdWDst
    mov     er2, er8
    bl      BcdCopy
    mov     r0, #0
    rc
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Multiplication: dst = a x b.
; The 31-digit product of the integers A/10 (a's 15 digits) and B (b's 16) is built in BcdWN
; by adding A/10 (per low digit) and A (per high digit) at the byte of each digit pair of B.
; ---------------------------------------------------------------------------------------------

; BcdMul: ER0 = dst, ER2 = a, stack word = b. C/R0 as above (overflow).
BcdMul:
    mov     er4, sp
    l       er4, [er4]
    push    lr
    push    xr8
    push    xr12
    st      er0, BcdWDst
    mov     er8, er2
    mov     er10, er4
    mov     er0, er8
    bl      BcdIsZero
    cmp     r0, #0
    bne     .zero
    mov     er0, er10
    bl      BcdIsZero
    cmp     r0, #0
    bne     .zero
    l       r0, 9[er8]
    l       r1, 9[er10]
    xor     r0, r1
    st      r0, BcdWSign
    ; the top digit of the 32-digit product buffer stands for 10^(ea + eb + 2)
    l       r0, 8[er8]
    extbw   er0
    l       r2, 8[er10]
    extbw   er2
    add     er0, er2
    add     er0, #2
    st      er0, BcdWExp
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    mov     r0, #lo(BcdWB)
    mov     r1, #hi(BcdWB)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    mov     r0, #lo(BcdWB)
    mov     r1, #hi(BcdWB)
    mov     r4, #8
    bl      BcdBufShr
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r4, #16
    bl      BcdBufZero
    mov     r12, #0
.byte:
    mov     er0, er10
    mov     r6, r12
    mov     r7, #0
    add     er0, er6
    l       r13, [er0]
    mov     r14, r13
    and     r14, #0x0F
    beq     .high
.low:
    bl      BcdMulAddA10
    add     r14, #-1
    bne     .low
.high:
    mov     r14, r13
    srl     r14, #4
    cmp     r14, #0
    beq     .next
.highloop:
    bl      BcdMulAddA
    add     r14, #-1
    bne     .highloop
.next:
    add     r12, #1
    cmp     r12, #8
    bne     .byte
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    l       er2, BcdWExp
    l       r4, BcdWSign
    bl      BcdPack
    pop     xr12
    pop     xr8
    pop     pc
.zero:
    l       er0, BcdWDst
    mov     r4, #10
    bl      BcdBufZero
    mov     r0, #0
    rc
    pop     xr12
    pop     xr8
    pop     pc

; The body of BcdMulAddA and BcdMulAddA10: adds the 8 bytes at src into BcdWN at byte R12
; (0..7) and carries upwards. Unrolled, since each byte's address is a displacement.
    macro BcdMulAddFrom src
    mov     r6, r12
    mov     r7, #0
    rc
    BcdAddcAt BcdWN+0[er6], \src+0
    BcdAddcAt BcdWN+1[er6], \src+1
    BcdAddcAt BcdWN+2[er6], \src+2
    BcdAddcAt BcdWN+3[er6], \src+3
    BcdAddcAt BcdWN+4[er6], \src+4
    BcdAddcAt BcdWN+5[er6], \src+5
    BcdAddcAt BcdWN+6[er6], \src+6
    BcdAddcAt BcdWN+7[er6], \src+7
    bge     .done
    mov     r0, #lo(BcdWN+8)
    mov     r1, #hi(BcdWN+8)
    add     er0, er6
    mov     r4, #8
    sub     r4, r12
    mov     r5, #1
    b       BcdBufAddByte
.done:
    rt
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
    mov     er4, sp
    l       er4, [er4]
    push    lr
    push    xr8
    push    xr12
    st      er0, BcdWDst
    mov     er8, er2
    mov     er10, er4
    mov     er0, er10
    bl      BcdIsZero
    cmp     r0, #0
    beq     .bnz
    mov     r0, #BcdErrMath
    sc
    b       .ret
.bnz:
    mov     er0, er8
    bl      BcdIsZero
    cmp     r0, #0
    beq     .anz
    l       er0, BcdWDst
    mov     r4, #10
    bl      BcdBufZero
    mov     r0, #0
    rc
    b       .ret
.anz:
    l       r0, 9[er8]
    l       r1, 9[er10]
    xor     r0, r1
    st      r0, BcdWSign
    l       r0, 8[er8]
    extbw   er0
    l       r2, 8[er10]
    extbw   er2
    sub     r0, r2
    subc    r1, r3
    st      er0, BcdWExp
    ; remainder = a's mantissa, divisor = b's, one spare byte each for the shifted remainder
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    mov     r5, #0
    st      r5, [er0]
    mov     r0, #lo(BcdWB)
    mov     r1, #hi(BcdWB)
    mov     er2, er10
    mov     r4, #8
    bl      BcdBufCopy
    mov     r5, #0
    st      r5, [er0]
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r4, #16
    bl      BcdBufZero
    mov     r12, #0
.digit:
    mov     r13, #0
.try:
    rc
    BcdSubcAt BcdWA+0, BcdWB+0
    BcdSubcAt BcdWA+1, BcdWB+1
    BcdSubcAt BcdWA+2, BcdWB+2
    BcdSubcAt BcdWA+3, BcdWB+3
    BcdSubcAt BcdWA+4, BcdWB+4
    BcdSubcAt BcdWA+5, BcdWB+5
    BcdSubcAt BcdWA+6, BcdWB+6
    BcdSubcAt BcdWA+7, BcdWB+7
    BcdSubcAt BcdWA+8, BcdWB+8
    blt     .restore
    add     r13, #1
    cmp     r13, #10
    bne     .try
    ; only a damaged divisor (leading digit 0) gets here: stop rather than count on and on
    mov     r13, #9
    bal     .store
.restore:
    rc
    BcdAddcAt BcdWA+0, BcdWB+0
    BcdAddcAt BcdWA+1, BcdWB+1
    BcdAddcAt BcdWA+2, BcdWB+2
    BcdAddcAt BcdWA+3, BcdWB+3
    BcdAddcAt BcdWA+4, BcdWB+4
    BcdAddcAt BcdWA+5, BcdWB+5
    BcdAddcAt BcdWA+6, BcdWB+6
    BcdAddcAt BcdWA+7, BcdWB+7
    BcdAddcAt BcdWA+8, BcdWB+8
.store:
    ; quotient digit i goes to byte 15 - i/2 of BcdWN, high nibble when i is even
    mov     r6, r12
    srl     r6, #1
    mov     r7, #0
    mov     r0, #lo(BcdWN+15)
    mov     r1, #hi(BcdWN+15)
    sub     r0, r6
    subc    r1, r7
    tb      r12.0
    bne     .odd
    sll     r13, #4
.odd:
    l       r2, [er0]
    or      r2, r13
    st      r2, [er0]
    BcdShlAt BcdWA+8
    BcdShlAt BcdWA+7
    BcdShlAt BcdWA+6
    BcdShlAt BcdWA+5
    BcdShlAt BcdWA+4
    BcdShlAt BcdWA+3
    BcdShlAt BcdWA+2
    BcdShlAt BcdWA+1
    l       r0, BcdWA
    sll     r0, #4
    st      r0, BcdWA
    add     r12, #1
    cmp     r12, #17
    beq     .divided
    b       .digit
.divided:
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    l       er2, BcdWExp
    l       r4, BcdWSign
    bl      BcdPack
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Integers.
; ---------------------------------------------------------------------------------------------

; BcdFromInt: ER0 = dst, ER2 = signed 16-bit value. dst = value. Always succeeds (C = 0).
BcdFromInt:
    push    lr
    st      er0, BcdWDst
    mov     r4, #0
    mov     r5, r3
    and     r5, #0x80
    beq     .pos
    mov     r4, #1
    xor     r2, #0xFF
    xor     r3, #0xFF
    add     er2, #1
.pos:
    st      r4, BcdWSign
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r4, #16
    bl      BcdBufZero
    ; five digits, least significant first, into the low three bytes
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r7, #3
.loop:
    mov     r4, #10
    div     er2, r4
    mov     r5, r4
    mov     r4, #10
    div     er2, r4
    sll     r4, #4
    or      r5, r4
    st      r5, [er0]
    add     er0, #1
    add     r7, #-1
    bne     .loop
    ; the units digit is the lowest of 32: the top one stands for 10^31
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     er2, #31
    l       r4, BcdWSign
    bl      BcdPack
    pop     pc

; BcdToInt: ER0 = number. Returns ER0 = its integer part (truncated towards 0) as a signed
; 16-bit value and C = 0, or C = 1 (ER0 = 0) when that is outside -32768..32767.
BcdToInt:
    mov     er4, er0
    l       r0, 7[er4]
    beq     .zero
    l       r6, 8[er4]
    cmp     r6, #0
    blts    .zero
    cmp     r6, #5
    bges    .range
    cmp     r6, #4
    bne     .conv
    ; five integer digits: compare d0..d4 with 32767 (32768 when negative)
    l       r0, 7[er4]
    cmp     r0, #0x32
    bgt     .range
    bne     .conv
    l       r0, 6[er4]
    cmp     r0, #0x76
    bgt     .range
    bne     .conv
    l       r0, 5[er4]
    srl     r0, #4
    l       r1, 9[er4]
    add     r1, #7
    cmp     r0, r1
    bgt     .range
.conv:
    l       r1, 9[er4]
    push    r1
    mov     r3, r6
    add     r3, #1
    add     er4, #7
    mov     er0, #0
    mov     r2, #0
.dloop:
    mov     er6, er0
    add     er0, er0
    add     er0, er0
    add     er0, er6
    add     er0, er0
    l       r6, [er4]
    cmp     r2, #0
    bne     .low
    srl     r6, #4
    mov     r2, #1
    bal     .add
.low:
    and     r6, #0x0F
    mov     r2, #0
    add     er4, #-1
.add:
    mov     r7, #0
    add     er0, er6
    add     r3, #-1
    bne     .dloop
    pop     r2
    cmp     r2, #0
    beq     .ok
    xor     r0, #0xFF
    xor     r1, #0xFF
    add     er0, #1
.ok:
    rc
    rt
.zero:
    mov     er0, #0
    rc
    rt
.range:
    mov     er0, #0
    sc
    rt

; ---------------------------------------------------------------------------------------------
; Rounding and parts.
; ---------------------------------------------------------------------------------------------

; BcdClearFrom: ER0 = number, R2 = digit index k (1..15). Clears digits dk..d15.
; Clobbers ER0, R3-R7.
BcdClearFrom:
    mov     r3, r2
    srl     r3, #1
    mov     r4, #7
    sub     r4, r3
    mov     r6, r4
    mov     r7, #0
    add     er0, er6
    l       r5, [er0]
    tb      r2.0
    beq     .whole
    and     r5, #0xF0
    bal     .store
.whole:
    mov     r5, #0
.store:
    st      r5, [er0]
    cmp     r4, #0
    beq     .done
    mov     r5, #0
.loop:
    add     er0, #-1
    st      r5, [er0]
    add     r4, #-1
    bne     .loop
.done:
    rt

; BcdClearTop: ER0 = number (its 8 mantissa bytes), R2 = count k (1..15). Clears d0..d(k-1).
; Clobbers ER0, R2, R4, R5.
BcdClearTop:
    add     er0, #7
    mov     r5, #0
.loop:
    cmp     r2, #2
    blt     .tail
    st      r5, [er0]
    add     er0, #-1
    add     r2, #-2
    bal     .loop
.tail:
    cmp     r2, #0
    beq     .done
    l       r4, [er0]
    and     r4, #0x0F
    st      r4, [er0]
.done:
    rt

; BcdRound: ER0 = dst, ER2 = src, R4 = n. dst = src rounded half up to n significant digits
; (n below 1 counts as 1, above 15 as 15). C = 1, R0 = BcdErrMath when rounding passes 9.99..e99.
BcdRound:
    push    lr
    push    xr8
    st      er0, BcdWDst
    mov     er8, er2
    cmp     r4, #1
    bge     .min
    mov     r4, #1
.min:
    cmp     r4, #15
    ble     .max
    mov     r4, #15
.max:
    mov     r10, r4
    l       r0, 7[er8]
    bne     .nz
    l       er0, BcdWDst
    mov     er2, er8
    bl      BcdCopy
    mov     r0, #0
    rc
    bal     .ret
.nz:
    ; BcdWA = [9 zero bytes][mantissa][0], so a carry out of d0 has room
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r4, #18
    bl      BcdBufZero
    mov     r0, #lo(BcdWA+9)
    mov     r1, #hi(BcdWA+9)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    ; add 5 at digit n (byte 16 - n/2, high nibble when n is even)
    mov     r6, r10
    srl     r6, #1
    mov     r7, #0
    mov     r0, #lo(BcdWA+16)
    mov     r1, #hi(BcdWA+16)
    sub     r0, r6
    subc    r1, r7
    mov     r4, r6
    add     r4, #2
    mov     r5, #0x50
    tb      r10.0
    beq     .even
    mov     r5, #0x05
.even:
    push    er0
    bl      BcdBufAddByte
    pop     er0
    ; clear digit n and everything below it
    l       r2, [er0]
    tb      r10.0
    beq     .clearbyte
    and     r2, #0xF0
    bal     .cleared
.clearbyte:
    mov     r2, #0
.cleared:
    st      r2, [er0]
    mov     r6, r10
    srl     r6, #1
    mov     r4, #7
    sub     r4, r6
    beq     .pack
    mov     r0, #lo(BcdWA+9)
    mov     r1, #hi(BcdWA+9)
    bl      BcdBufZero
.pack:
    mov     r0, #lo(BcdWA+2)
    mov     r1, #hi(BcdWA+2)
    l       r2, 8[er8]
    extbw   er2
    add     er2, #2
    l       r4, 9[er8]
    bl      BcdPack
.ret:
    pop     xr8
    pop     pc

; BcdIntPart: ER0 = dst, ER2 = src. dst = integer part of src (truncated towards 0).
; Always succeeds (C = 0).
BcdIntPart:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    l       r0, 7[er10]
    beq     .copy
    l       r0, 8[er10]
    cmp     r0, #0
    blts    .zero
    cmp     r0, #14
    bges    .copy
    mov     er0, er8
    mov     er2, er10
    bl      BcdCopy
    mov     er0, er8
    l       r2, 8[er8]
    add     r2, #1
    bl      BcdClearFrom
    bal     .ok
.copy:
    mov     er0, er8
    mov     er2, er10
    bl      BcdCopy
    bal     .ok
.zero:
    mov     er0, er8
    mov     r4, #10
    bl      BcdBufZero
.ok:
    mov     r0, #0
    rc
    pop     xr8
    pop     pc

; BcdFracPart: ER0 = dst, ER2 = src. dst = src - integer part of src (sign of src, or 0).
; Always succeeds (C = 0).
BcdFracPart:
    push    lr
    push    xr8
    st      er0, BcdWDst
    mov     er8, er2
    l       r0, 7[er8]
    beq     .copy
    l       r0, 8[er8]
    cmp     r0, #0
    blts    .copy
    cmp     r0, #14
    bges    .zero
    mov     r0, #lo(BcdWA)
    mov     r1, #hi(BcdWA)
    mov     r4, #18
    bl      BcdBufZero
    mov     r0, #lo(BcdWA+9)
    mov     r1, #hi(BcdWA+9)
    mov     er2, er8
    mov     r4, #8
    bl      BcdBufCopy
    mov     r0, #lo(BcdWA+9)
    mov     r1, #hi(BcdWA+9)
    l       r2, 8[er8]
    add     r2, #1
    bl      BcdClearTop
    mov     r0, #lo(BcdWA+2)
    mov     r1, #hi(BcdWA+2)
    l       r2, 8[er8]
    extbw   er2
    add     er2, #2
    l       r4, 9[er8]
    bl      BcdPack
    bal     .ret
.copy:
    l       er0, BcdWDst
    mov     er2, er8
    bl      BcdCopy
    bal     .ok
.zero:
    l       er0, BcdWDst
    mov     r4, #10
    bl      BcdBufZero
.ok:
    mov     r0, #0
    rc
.ret:
    pop     xr8
    pop     pc
