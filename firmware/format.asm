; Numbers to display text and digit text to numbers (the 10-byte format of bcd.asm).
;
; Text is ASCII, NUL-terminated, with two additions:
;   BcdExpMark  the "x10 to the power" marker between a mantissa and its exponent;
;               the exponent follows as '-' when negative, then two digits
;   '-'         a negative number's sign
; Examples: "-1.5", "0.01", "1.234567891", BcdExpMark written as E: "1.234567891E-05", "1E10".
;
; Calling convention as in bcd.asm: R0-R7 and EA may be clobbered, R8-R15 preserved.
; Work area: RAM 0xD450-0xD4FF (declared in ram.inc). No constant tables: the code may be placed in any segment.

BcdExpMark  equ 0x1E        ; the exponent marker byte in text (the font draws it as x10)

BcdFmtNorm  equ 0           ; R4 of BcdFormat: Norm, R5 = 1 (exponent below 0.01) or 2 (below 1e-9)
BcdFmtFix   equ 1           ; Fix, R5 = decimals 0..9
BcdFmtSci   equ 2           ; Sci, R5 = significant digits 1..10 (0 means 10)

BcdErrSyntax equ 2          ; R2 of BcdParse: the text is no number

    include "ram.inc"               ; the work area: FmtDig .. FmtParam

; ---------------------------------------------------------------------------------------------
; BcdFormat: ER0 = text buffer (at least 24 bytes), ER2 = number, R4 = mode (BcdFmtNorm,
; BcdFmtFix, BcdFmtSci), R5 = the mode's setting. Writes the display text of the number:
;   Norm  10 significant digits, trailing zeros dropped; exponent form from 1e10 on and below
;         0.01 (setting 1) or 1e-9 (setting 2), judged after rounding
;   Fix   rounded to the given decimals, which are all shown, as far as 10 digits allow;
;         exponent form (as Norm) from 1e10 on
;   Sci   rounded to the given significant digits, all shown, always with an exponent
; Returns ER0 = address of the terminating NUL.
; ---------------------------------------------------------------------------------------------
BcdFormat:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    st      r4, FmtMode
    st      r5, FmtParam
    mov     er0, er2
    bl      FmtUnpack
    l       r0, FmtMode
    cmp     r0, #BcdFmtFix
    bne     .notfix
    b       .fix
.notfix:
    cmp     r0, #BcdFmtSci
    bne     .norm
    b       .sci
.norm:
    l       r0, FmtDig
    bne     .normnz
    mov     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    b       .end
.normnz:
    mov     r0, #10
    bl      FmtRound
    bl      FmtSign
    l       r0, FmtExp
    cmp     r0, #10
    bges    .normexp
    l       r1, FmtParam
    mov     r2, #-2
    cmp     r1, #2
    bne     .limit
    mov     r2, #-9
.limit:
    cmp     r0, r2
    blts    .normexp
    ; plain: 10 significant digits, 9 - e of them after the point
    mov     r12, #9
    sub     r12, r0
    mov     r13, #1
    bl      FmtPlain
    b       .end
.normexp:
    mov     r12, #10
    mov     r13, #1
    bl      FmtSciBody
    b       .end
.fix:
    l       r0, FmtExp
    cmp     r0, #10
    bges    .fixexp
    bl      FmtFixDecimals
    ; keep e + 1 + decimals significant digits
    l       r0, FmtExp
    add     r0, #1
    add     r0, r12
    bl      FmtRound
    l       r0, FmtExp
    cmp     r0, #10
    bges    .fixexp
    ; a carry may have added an integer digit
    bl      FmtFixDecimals
    bl      FmtSign
    mov     r13, #0
    bl      FmtPlain
    bal     .end
.fixexp:
    mov     r0, #10
    bl      FmtRound
    bl      FmtSign
    bal     .normexp
.sci:
    l       r0, FmtParam
    cmp     r0, #0
    beq     .sciten
    cmp     r0, #10
    ble     .scin
.sciten:
    mov     r0, #10
.scin:
    mov     r12, r0
    bl      FmtRound
    bl      FmtSign
    mov     r13, #0
    bl      FmtSciBody
.end:
    mov     r0, #0
    st      r0, [er8]
    mov     er0, er8
    pop     xr12
    pop     xr8
    pop     pc

; FmtFixDecimals: R12 = the decimals Fix shows: its setting (at most 9), fewer when the integer
; digits and the decimals would pass 10 digits. Clobbers R0, R1.
FmtFixDecimals:
    l       r12, FmtParam
    cmp     r12, #9
    ble     .set
    mov     r12, #9
.set:
    ; integer digits: e + 1, at least 1
    l       r0, FmtExp
    add     r0, #1
    cmp     r0, #1
    bges    .intd
    mov     r0, #1
.intd:
    mov     r1, #10
    sub     r1, r0
    cmp     r12, r1
    ble     .done
    mov     r12, r1
.done:
    rt

; FmtUnpack: ER0 = number. Fills FmtDig, FmtExp, FmtNeg. Clobbers ER0, ER2, R4, R5.
FmtUnpack:
    l       r4, 8[er0]
    st      r4, FmtExp
    l       r4, 9[er0]
    st      r4, FmtNeg
    add     er0, #7
    mov     r2, #0
    mov     r3, #0
.loop:
    l       r4, [er0]
    mov     r5, r4
    srl     r5, #4
    st      r5, FmtDig[er2]
    add     er2, #1
    and     r4, #0x0F
    st      r4, FmtDig[er2]
    add     er2, #1
    add     er0, #-1
    cmp     r2, #16
    bne     .loop
    rt

; FmtRound: R0 = k (signed). Rounds the digits half up keeping d0..d(k-1) and clears the rest;
; k <= 0 may leave 0 or carry into a new leading digit; k >= 16 changes nothing. A carry past
; 9.99..e99 leaves k nines instead.
; Clobbers R0-R5.
FmtRound:
    cmp     r0, #16
    bges    .done
    cmp     r0, #0
    blts    .allzero
    mov     r4, r0
    mov     r2, r0
    mov     r3, #0
    l       r1, FmtDig[er2]
    cmp     r1, #5
    blt     .clear
    mov     r5, r4
.carry:
    cmp     r5, #0
    beq     .top
    add     r5, #-1
    mov     r2, r5
    mov     r3, #0
    l       r1, FmtDig[er2]
    add     r1, #1
    cmp     r1, #10
    blt     .stored
    mov     r1, #0
    st      r1, FmtDig[er2]
    bal     .carry
.stored:
    st      r1, FmtDig[er2]
    bal     .clear
.top:
    ; every kept digit was 9, or none was kept: the value becomes 10^(e+1), except at the top
    ; of the range, where the text keeps the nines rather than show an exponent of 100 that no
    ; number can have
    l       r1, FmtExp
    cmp     r1, #99
    bne     .carryout
    cmp     r4, #0
    beq     .carryout
    mov     r1, #9
    mov     r2, #0
    mov     r3, #0
.nines:
    st      r1, FmtDig[er2]
    add     r2, #1
    cmp     r2, r4
    bne     .nines
    bal     .clear
.carryout:
    mov     r1, #1
    st      r1, FmtDig
    l       r1, FmtExp
    add     r1, #1
    st      r1, FmtExp
    mov     r4, #1
    bal     .clear
.allzero:
    mov     r4, #0
.clear:
    mov     r1, #0
.clearloop:
    cmp     r4, #16
    bge     .done
    mov     r2, r4
    mov     r3, #0
    st      r1, FmtDig[er2]
    add     r4, #1
    bal     .clearloop
.done:
    rt

; FmtDigitAt: R0 = index (signed). Returns R0 = that digit, 0 outside d0..d15. Clobbers ER2.
FmtDigitAt:
    cmp     r0, #0
    blts    .zero
    cmp     r0, #16
    bges    .zero
    mov     r2, r0
    mov     r3, #0
    l       r0, FmtDig[er2]
    rt
.zero:
    mov     r0, #0
    rt

; FmtSign: writes '-' at ER8 when the number is negative and some digit is not 0.
; Clobbers R0, ER2.
FmtSign:
    l       r0, FmtNeg
    cmp     r0, #0
    beq     .done
    mov     r2, #0
    mov     r3, #0
.loop:
    l       r0, FmtDig[er2]
    bne     .minus
    add     r2, #1
    cmp     r2, #16
    bne     .loop
    rt
.minus:
    mov     r0, #'-'
    st      r0, [er8]
    add     er8, #1
.done:
    rt

; FmtPlain: writes the digits at ER8 without exponent: the integer part (at least "0"), then
; R12 decimals after a point (none: no point); R13 != 0 drops trailing zero decimals.
; Clobbers R0-R3, R12, R14, R15.
FmtPlain:
    push    lr
    l       r14, FmtExp
    cmp     r13, #0
    beq     .int
.trim:
    cmp     r12, #0
    beq     .int
    mov     r0, r14
    add     r0, r12
    bl      FmtDigitAt
    cmp     r0, #0
    bne     .int
    add     r12, #-1
    bal     .trim
.int:
    cmp     r14, #0
    bges    .digits
    mov     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    bal     .frac
.digits:
    mov     r15, #0
.iloop:
    mov     r0, r15
    bl      FmtDigitAt
    add     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    add     r15, #1
    cmp     r15, r14
    ble     .iloop
.frac:
    cmp     r12, #0
    beq     .done
    mov     r0, #'.'
    st      r0, [er8]
    add     er8, #1
    mov     r15, #1
.floop:
    mov     r0, r14
    add     r0, r15
    bl      FmtDigitAt
    add     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    add     r15, #1
    cmp     r15, r12
    ble     .floop
.done:
    pop     pc

; FmtSciBody: writes d0, a point and d1..d(n-1) (R12 = n >= 1; R13 != 0 drops trailing zeros,
; and the point with them), then the exponent marker and FmtExp. Clobbers R0-R3, R12, R15.
FmtSciBody:
    push    lr
    cmp     r13, #0
    beq     .lead
.trim:
    cmp     r12, #1
    beq     .lead
    mov     r0, r12
    add     r0, #-1
    bl      FmtDigitAt
    cmp     r0, #0
    bne     .lead
    add     r12, #-1
    bal     .trim
.lead:
    l       r0, FmtDig
    add     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    cmp     r12, #1
    beq     .exp
    mov     r0, #'.'
    st      r0, [er8]
    add     er8, #1
    mov     r15, #1
.loop:
    mov     r0, r15
    bl      FmtDigitAt
    add     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    add     r15, #1
    cmp     r15, r12
    blt     .loop
.exp:
    mov     r0, #BcdExpMark
    st      r0, [er8]
    add     er8, #1
    l       r0, FmtExp
    cmp     r0, #0
    bges    .positive
    mov     r1, #'-'
    st      r1, [er8]
    add     er8, #1
    neg     r0
.positive:
    cmp     r0, #100
    blt     .two
    mov     r1, #'1'
    st      r1, [er8]
    add     er8, #1
    add     r0, #-100
.two:
    mov     r1, #0
    mov     r2, #10
    div     er0, r2
    add     r0, #'0'
    st      r0, [er8]
    add     er8, #1
    add     r2, #'0'
    st      r2, [er8]
    add     er8, #1
    pop     pc

; ---------------------------------------------------------------------------------------------
; BcdParse: ER0 = dst, ER2 = text: digits with at most one '.', then optionally BcdExpMark
; (or 'E') with an optional '-' or '+' and exponent digits. Reads as far as the number goes,
; keeps 15 significant digits rounded half up.
; Returns ER0 = address of the first byte after the number and C = 0; or C = 1 with R2 =
; BcdErrMath (magnitude 1e100 or more) or BcdErrSyntax (no digits, or an exponent marker
; without digits); dst is only written on success.
; ---------------------------------------------------------------------------------------------
BcdParse:
    push    lr
    push    xr8
    push    xr12
    st      er0, BcdWDst
    mov     er8, er2
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r4, #16
    bl      BcdBufZero
    mov     r12, #0         ; significant digits stored (up to 16)
    mov     r13, #0         ; bit 0: point seen, bit 1: a digit seen, bit 2: a non-zero digit seen
    mov     er10, #0        ; exponent of the first significant digit, plus 1
    mov     er14, #0        ; the written exponent
.mant:
    l       r4, [er8]
    cmp     r4, #'.'
    bne     .notpoint
    tb      r13.0
    bne     .mantend
    sb      r13.0
    add     er8, #1
    bal     .mant
.notpoint:
    add     r4, #-'0'
    cmp     r4, #10
    bge     .mantend
    add     er8, #1
    sb      r13.1
    tb      r13.2
    bne     .significant
    cmp     r4, #0
    bne     .first
    ; a leading zero: after the point it lowers the exponent
    tb      r13.0
    beq     .mant
    add     er10, #-1
    bal     .mant
.first:
    sb      r13.2
.significant:
    tb      r13.0
    bne     .store
    add     er10, #1
.store:
    cmp     r12, #16
    bge     .mant
    ; digit i goes to byte 15 - i/2 of BcdWN, high nibble when i is even
    mov     r6, r12
    srl     r6, #1
    mov     r7, #0
    mov     r0, #lo(BcdWN+15)
    mov     r1, #hi(BcdWN+15)
    sub     r0, r6
    subc    r1, r7
    tb      r12.0
    bne     .odd
    sll     r4, #4
.odd:
    l       r2, [er0]
    or      r2, r4
    st      r2, [er0]
    add     r12, #1
    bal     .mant
.mantend:
    tb      r13.1
    bne     .hasdigits
    b       .syntax
.hasdigits:
    l       r4, [er8]
    cmp     r4, #BcdExpMark
    beq     .exponent
    cmp     r4, #'E'
    bne     .value
.exponent:
    add     er8, #1
    mov     r5, #0          ; 1 when negative
    l       r4, [er8]
    cmp     r4, #'-'
    bne     .plus
    mov     r5, #1
    add     er8, #1
    bal     .expdigits
.plus:
    cmp     r4, #'+'
    bne     .expdigits
    add     er8, #1
.expdigits:
    mov     r6, #0          ; digits read
.eloop:
    l       r4, [er8]
    add     r4, #-'0'
    cmp     r4, #10
    bge     .eend
    add     er8, #1
    add     r6, #1
    ; stop growing past 999: such a number is out of range anyway
    mov     r0, #lo(1000)
    mov     r1, #hi(1000)
    cmp     er14, er0
    bge     .eloop
    mov     er0, er14
    add     er14, er14
    add     er14, er14
    add     er14, er0
    add     er14, er14
    mov     r0, r4
    mov     r1, #0
    add     er14, er0
    bal     .eloop
.eend:
    cmp     r6, #0
    beq     .syntax
    cmp     r5, #0
    beq     .value
    xor     r14, #0xFF
    xor     r15, #0xFF
    add     er14, #1
.value:
    ; only zeros: the value is 0 whatever the exponent
    tb      r13.2
    bne     .scale
    mov     er14, #0
    mov     er10, #1
.scale:
    mov     er2, er10
    add     er2, #-1
    add     er2, er14
    mov     r0, #lo(BcdWN)
    mov     r1, #hi(BcdWN)
    mov     r4, #0
    bl      BcdPack
    blt     .math
    mov     er0, er8
    rc
    bal     .ret
.math:
    mov     r2, #BcdErrMath
    mov     er0, er8
    sc
    bal     .ret
.syntax:
    mov     r2, #BcdErrSyntax
    mov     er0, er8
    sc
.ret:
    pop     xr12
    pop     xr8
    pop     pc
