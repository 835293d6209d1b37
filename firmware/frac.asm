; Fractions: recognising a decimal number as a fraction, its display text, and back.
;   FracFromBcd   number -> fraction record, when one shows the same 10 digits and fits
;   FracFormat    fraction record -> text "a⌟b⌟c", "b⌟c" or "n⌟c"
;   FracText      both in one call
;   FracToBcd     fraction record -> number
;
; A fraction record is 31 bytes:
;   +0   FracA      integer part a, a whole number >= 0 (10-byte number of bcd.asm)
;   +10  FracB      numerator b, whole, 0 <= b < c
;   +20  FracC      denominator c, whole, 1..9999
;   +30  FracSign   0 positive, 1 negative; value = +-(a + b/c)
; A whole number is a = value, b = 0, c = 1. Zero is positive.
;
; Calling convention as in bcd.asm: pointers in ER0, ER2; R0-R7 and EA may be clobbered,
; R8-R15 preserved. The routines call bcd.asm, which the program must include too (before or
; after this file). No constant tables: the code may be placed in any code segment.
;
; Work area: FracWorkArea .. FracWorkArea + 0x6F (a free block after the input history),
; declared in ram.inc.

    include "ram.inc"               ; the work area: FrX .. FrMode

FracA           equ 0               ; offsets in a fraction record
FracB           equ 10
FracC           equ 20
FracSign        equ 30
FRAC_SIZE       equ 31

FracMixed       equ 0               ; R4 of FracFromBcd and FracFormat: a⌟b⌟c
FracImproper    equ 1               ; (a*c+b)⌟c
FracNotFrac     equ 0               ; R0 with C = 1 from FracFromBcd: no error, just no fraction
FRAC_MAX_DEN_EXP equ 3              ; denominators and terms up to 9999: exponent at most 3
FRAC_DIGITS     equ 10              ; digits (and separators) the display has for a fraction
FRAC_MAX_TERMS  equ 40              ; continued-fraction steps; 9999 needs at most about 20
FracBarChar     equ 0x8B            ; the font's fraction separator

; ER0 = \dst, ER2 = \src: the operands of a two-pointer routine.
    macro FrArgs2 dst, src
    mov     r0, #lo(\dst)
    mov     r1, #hi(\dst)
    mov     r2, #lo(\src)
    mov     r3, #hi(\src)
    endm

; dst = a op b for BcdAdd, BcdSub, BcdMul, BcdDiv (the third operand as a stack word).
    macro FrOp3 routine, dst, a, b
    mov     r0, #lo(\b)
    mov     r1, #hi(\b)
    push    er0
    FrArgs2 \dst, \a
    bl      \routine
    add     sp, #2
    endm

; ---------------------------------------------------------------------------------------------
; FracFromBcd: ER0 = fraction record (31 bytes; it may be the number's own place), ER2 = number,
; R4 = FracMixed or FracImproper.
; Finds the fraction with denominator 1..9999 whose value, to 10 significant digits, is the
; number's (the first convergent of its continued fraction that agrees), and checks that its
; display in the given form fits in 10 places (digits and separators; the sign is not
; counted). Returns C = 0, R0 = 0 with the record written, or C = 1, R0 = FracNotFrac with the
; record untouched when there is no such fraction.
; ---------------------------------------------------------------------------------------------
FracFromBcd:
    push    lr
    push    xr8
    mov     er8, er0
    st      r4, FrMode
    ; the sign of a non-zero x, then |x|
    mov     r5, #0
    l       r6, 7[er2]
    beq     .signed
    l       r5, 9[er2]
.signed:
    st      r5, FrSignV
    mov     r0, #lo(FrX)
    mov     r1, #hi(FrX)
    bl      BcdAbs
    ; from 1e10 on nothing fits
    l       r0, FrX+8
    cmp     r0, #FRAC_DIGITS
    blts    .small
    b       .none
.small:
    mov     r4, #FRAC_DIGITS
    FrArgs2 FrR, FrX
    bl      BcdRound
    ; h/k = int(x)/1, the convergent before it 1/0, remainder frac(x)
    FrArgs2 FrH, FrX
    bl      BcdIntPart
    FrArgs2 FrY, FrX
    bl      BcdFracPart
    mov     r0, #lo(FrK)
    mov     r1, #hi(FrK)
    mov     er2, #1
    bl      BcdFromInt
    mov     r0, #lo(FrOne)
    mov     r1, #hi(FrOne)
    mov     er2, #1
    bl      BcdFromInt
    mov     r0, #lo(FrH1)
    mov     r1, #hi(FrH1)
    mov     er2, #1
    bl      BcdFromInt
    mov     r0, #lo(FrK1)
    mov     r1, #hi(FrK1)
    mov     er2, #0
    bl      BcdFromInt
    mov     r10, #FRAC_MAX_TERMS
.step:
    ; x - h/k = +-1/(k(k/y + k1)), at least y/(2k^2), which is above 10^(ey-2ek-3) (e: the
    ; exponents). The two agree to 10 digits only within 10^(ex-8); when the bound is ten times
    ; that, the division that checks it is skipped.
    l       r0, FrY+7
    beq     .agree
    l       r0, FrY+8
    l       r1, FrK+8
    sub     r0, r1
    sub     r0, r1
    l       r1, FrX+8
    sub     r0, r1
    add     r0, #4
    bges    .more
.agree:
    ; does h/k agree with x to 10 digits?
    FrOp3   BcdDiv, FrT, FrH, FrK
    mov     r4, #FRAC_DIGITS
    FrArgs2 FrT, FrT
    bl      BcdRound
    FrArgs2 FrT, FrR
    bl      BcdCompare
    cmp     r0, #0
    bne     .next
    b       .found
.next:
    ; an exact remainder of 0 ends the expansion
    mov     r0, #lo(FrY)
    mov     r1, #hi(FrY)
    bl      BcdIsZero
    cmp     r0, #0
    beq     .more
    b       .none
.more:
    ; next term t = int(1/y), y = frac(1/y)
    FrOp3   BcdDiv, FrY, FrOne, FrY
    FrArgs2 FrT2, FrY
    bl      BcdIntPart
    l       r0, FrT2+8
    cmp     r0, #FRAC_MAX_DEN_EXP
    bles    .termok
    b       .none
.termok:
    FrArgs2 FrY, FrY
    bl      BcdFracPart
    ; h, h1 = t*h + h1, h
    FrOp3   BcdMul, FrT, FrT2, FrH
    FrOp3   BcdAdd, FrT, FrT, FrH1
    FrArgs2 FrH1, FrH
    bl      BcdCopy
    FrArgs2 FrH, FrT
    bl      BcdCopy
    ; k, k1 = t*k + k1, k
    FrOp3   BcdMul, FrT, FrT2, FrK
    FrOp3   BcdAdd, FrT, FrT, FrK1
    FrArgs2 FrK1, FrK
    bl      BcdCopy
    FrArgs2 FrK, FrT
    bl      BcdCopy
    l       r0, FrK+8
    cmp     r0, #FRAC_MAX_DEN_EXP
    bles    .denok
    b       .none
.denok:
    add     r10, #-1
    beq     .none
    b       .step

.found:
    ; a = int(h/k) (FrT2), b = h - a*k (FrT); k stays the denominator
    FrOp3   BcdDiv, FrT, FrH, FrK
    FrArgs2 FrT2, FrT
    bl      BcdIntPart
    FrOp3   BcdMul, FrT, FrT2, FrK
    FrOp3   BcdSub, FrT, FrH, FrT
    ; the length of the display in r11
    mov     r0, #lo(FrT)
    mov     r1, #hi(FrT)
    bl      FrDigits
    cmp     r0, #0
    bne     .proper
    ; a whole number: its digits
    mov     r0, #lo(FrT2)
    mov     r1, #hi(FrT2)
    bl      FrDigits
    mov     r11, r0
    bal     .check
.proper:
    l       r1, FrMode
    cmp     r1, #FracMixed
    bne     .improper
    ; [a⌟]b⌟c
    mov     r11, r0
    mov     r0, #lo(FrT2)
    mov     r1, #hi(FrT2)
    bl      FrDigits
    cmp     r0, #0
    beq     .den
    add     r11, r0
    add     r11, #1
    bal     .den
.improper:
    ; h⌟c
    mov     r0, #lo(FrH)
    mov     r1, #hi(FrH)
    bl      FrDigits
    mov     r11, r0
.den:
    mov     r0, #lo(FrK)
    mov     r1, #hi(FrK)
    bl      FrDigits
    add     r11, r0
    add     r11, #1
.check:
    cmp     r11, #FRAC_DIGITS
    bgt     .none
    ; write the record
    mov     er0, er8
    mov     r2, #lo(FrT2)
    mov     r3, #hi(FrT2)
    bl      BcdCopy
    mov     r2, #lo(FrT)
    mov     r3, #hi(FrT)
    bl      BcdCopy
    mov     r2, #lo(FrK)
    mov     r3, #hi(FrK)
    bl      BcdCopy
    l       r2, FrSignV
    st      r2, [er0]
    mov     r0, #0
    rc
    pop     xr8
    pop     pc
.none:
    mov     r0, #FracNotFrac
    sc
    pop     xr8
    pop     pc

; FrDigits: ER0 = a whole number. Returns R0 = its digits, 0 for zero. Clobbers R2.
FrDigits:
    l       r2, 7[er0]
    beq     .zero
    l       r0, 8[er0]
    add     r0, #1
    rt
.zero:
    mov     r0, #0
    rt

; ---------------------------------------------------------------------------------------------
; FracFormat: ER0 = text buffer, ER2 = fraction record, R4 = FracMixed or FracImproper.
; Writes the NUL-terminated text: '-' for a negative value, then
;   mixed     "a⌟b⌟c", or "b⌟c" when a = 0
;   improper  "n⌟c" with n = a*c + b
; and only "a" for a whole number (b = 0), "0" for zero; ⌟ is FracBarChar. A record that
; FracFromBcd made needs at most 12 bytes; any record at most 49. Returns C = 0 and
; ER0 = address of the NUL; or C = 1, R0 = BcdErrMath with nothing written when a part (or n)
; is not a whole number from 0 to 1e15 - 1. The record is not changed.
; ---------------------------------------------------------------------------------------------
FracFormat:
    push    lr
    push    xr8
    push    r12
    mov     er8, er0
    mov     er10, er2
    mov     r12, r4
    ; every part whole, non-negative and below 1e15, so its digits are all in the mantissa
    mov     er0, er10
    bl      FrCheckWhole
    bc      cy, .error
    mov     er0, er10
    add     er0, #FracB
    bl      FrCheckWhole
    bc      cy, .error
    mov     er0, er10
    add     er0, #FracC
    bl      FrCheckWhole
    bc      cy, .error
    ; the improper numerator n = a*c + b in FrT
    cmp     r12, #FracMixed
    beq     .sign
    mov     er0, er10
    add     er0, #FracC
    push    er0
    mov     r0, #lo(FrT)
    mov     r1, #hi(FrT)
    mov     er2, er10
    bl      BcdMul
    add     sp, #2
    bc      cy, .error
    mov     er0, er10
    add     er0, #FracB
    push    er0
    FrArgs2 FrT, FrT
    bl      BcdAdd
    add     sp, #2
    bc      cy, .error
    mov     r0, #lo(FrT)
    mov     r1, #hi(FrT)
    bl      FrCheckWhole
    bc      cy, .error
.sign:
    ; the sign, unless the value is 0
    l       r0, FracSign[er10]
    cmp     r0, #0
    beq     .unsigned
    mov     er0, er10
    bl      BcdIsZero
    cmp     r0, #0
    beq     .minus
    mov     er0, er10
    add     er0, #FracB
    bl      BcdIsZero
    cmp     r0, #0
    bne     .unsigned
.minus:
    mov     r0, #'-'
    st      r0, [er8]
    add     er8, #1
.unsigned:
    mov     er0, er10
    add     er0, #FracB
    bl      BcdIsZero
    cmp     r0, #0
    beq     .fraction
    ; a whole number
    mov     er0, er8
    mov     er2, er10
    bl      FrEmitInt
    mov     er8, er0
    bal     .end
.fraction:
    cmp     r12, #FracMixed
    bne     .improper
    mov     er0, er10
    bl      BcdIsZero
    cmp     r0, #0
    bne     .numer
    mov     er0, er8
    mov     er2, er10
    bl      FrEmitInt
    mov     r2, #FracBarChar
    st      r2, [er0]
    add     er0, #1
    mov     er8, er0
.numer:
    mov     er0, er8
    mov     er2, er10
    add     er2, #FracB
    bl      FrEmitInt
    bal     .den
.improper:
    mov     er0, er8
    mov     r2, #lo(FrT)
    mov     r3, #hi(FrT)
    bl      FrEmitInt
.den:
    mov     r2, #FracBarChar
    st      r2, [er0]
    add     er0, #1
    mov     er2, er10
    add     er2, #FracC
    bl      FrEmitInt
    mov     er8, er0
.end:
    mov     r0, #0
    st      r0, [er8]
    mov     er0, er8
    rc
    pop     r12
    pop     xr8
    pop     pc
.error:
    mov     r0, #BcdErrMath
    sc
    pop     r12
    pop     xr8
    pop     pc

; FrCheckWhole: ER0 = number. C = 0 when it is 0 or a whole number from 1 to 1e15 - 1, else
; C = 1. Clobbers R2, R3.
FrCheckWhole:
    l       r2, 7[er0]
    beq     .ok
    l       r2, 9[er0]
    bne     .bad
    l       r2, 8[er0]
    cmp     r2, #15
    bge     .bad                ; unsigned: a negative exponent too
    ; the digits after d(e) must be 0: d(e+1)..d14
    push    er0
    push    r4
    mov     r4, #14
.digit:
    cmp     r4, r2
    ble     .whole
    ; digit r4: byte 7 - r4/2, high nibble when r4 is even
    mov     r3, r4
    srl     r3, #1
    xor     r3, #0xFF
    add     r3, #8              ; 7 - r4/2
    push    er0
    add     r0, r3
    addc    r1, #0
    l       r3, [er0]
    pop     er0
    tb      r4.0
    bne     .lown
    srl     r3, #4
.lown:
    and     r3, #0x0F
    bne     .frac
    add     r4, #-1
    bal     .digit
.whole:
    pop     r4
    pop     er0
.ok:
    rc
    rt
.frac:
    pop     r4
    pop     er0
.bad:
    sc
    rt

; ---------------------------------------------------------------------------------------------
; FracText: ER0 = text buffer (at least 12 bytes), ER2 = number, R4 = FracMixed or
; FracImproper. FracFromBcd and FracFormat in one: when the number is a fraction, writes its
; text and returns C = 0, ER0 = address of the NUL; else returns C = 1, R0 = FracNotFrac and
; writes nothing (the caller shows the decimal instead).
; ---------------------------------------------------------------------------------------------
FracText:
    push    lr
    push    xr8
    add     sp, #-(FRAC_SIZE + 1)       ; the record, on the stack
    mov     er8, er0
    mov     r10, r4
    mov     er0, sp
    bl      FracFromBcd
    bc      cy, .ret
    mov     er0, er8
    mov     er2, sp
    mov     r4, r10
    bl      FracFormat
.ret:
    add     sp, #FRAC_SIZE + 1
    pop     xr8
    pop     pc

; FrEmitInt: ER0 = text, ER2 = a whole number >= 0 (below 1e15). Writes its digits, "0" for
; zero, no NUL. Returns ER0 past the last digit. Clobbers R2-R7.
FrEmitInt:
    l       r4, 7[er2]
    bne     .nz
    mov     r4, #'0'
    st      r4, [er0]
    add     er0, #1
    rt
.nz:
    l       r5, 8[er2]
    add     r5, #1              ; digits to write
    add     er2, #7
    mov     r6, #0              ; 0: the high nibble is next
.loop:
    l       r4, [er2]
    cmp     r6, #0
    bne     .low
    srl     r4, #4
    mov     r6, #1
    bal     .put
.low:
    and     r4, #0x0F
    mov     r6, #0
    add     er2, #-1
.put:
    add     r4, #'0'
    st      r4, [er0]
    add     er0, #1
    add     r5, #-1
    bne     .loop
    rt

; ---------------------------------------------------------------------------------------------
; FracToBcd: ER0 = dst, ER2 = fraction record. dst = a + b/c, negated when FracSign is 1 (the
; parts are taken as they are, so a negative a or b also counts). Returns C = 1, R0 =
; BcdErrMath for c = 0 or an overflow (dst not written), else C = 0, R0 = 0.
; ---------------------------------------------------------------------------------------------
FracToBcd:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    mov     er0, er10
    add     er0, #FracC
    push    er0
    mov     r0, #lo(FrT)
    mov     r1, #hi(FrT)
    mov     er2, er10
    add     er2, #FracB
    bl      BcdDiv
    add     sp, #2
    bc      cy, .ret
    mov     r0, #lo(FrT)
    mov     r1, #hi(FrT)
    push    er0
    mov     er2, er10
    bl      BcdAdd
    add     sp, #2
    bc      cy, .ret
    l       r0, FracSign[er10]
    cmp     r0, #0
    beq     .copy
    FrArgs2 FrT, FrT
    bl      BcdNegate
.copy:
    mov     er0, er8
    mov     r2, #lo(FrT)
    mov     r3, #hi(FrT)
    bl      BcdCopy
    mov     r0, #0
    rc
.ret:
    pop     xr8
    pop     pc
