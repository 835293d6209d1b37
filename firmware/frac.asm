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
    include "macros.inc"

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
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        ST      R4, FrMode
    ; the sign of a non-zero x, then |x|
        MOV     R5, #0
        L       R6, 7[ER2]
        BEQ     .signed
        L       R5, 9[ER2]
.signed:
        ST      R5, FrSignV
        Call1 BcdAbs, FrX
    ; from 1e10 on nothing fits
        L       R0, FrX+8
        CMP     R0, #FRAC_DIGITS
        BLTS    .small
        B       .none
.small:
        MOV     R4, #FRAC_DIGITS
        Call2 BcdRound, FrR, FrX
    ; h/k = int(x)/1, the convergent before it 1/0, remainder frac(x)
        Call2 BcdIntPart, FrH, FrX
        Call2 BcdFracPart, FrY, FrX
        LoadEr0 FrK
        MOV     ER2, #1
        BL      BcdFromInt
        LoadEr0 FrOne
        MOV     ER2, #1
        BL      BcdFromInt
        LoadEr0 FrH1
        MOV     ER2, #1
        BL      BcdFromInt
        LoadEr0 FrK1
        MOV     ER2, #0
        BL      BcdFromInt
        MOV     R10, #FRAC_MAX_TERMS
.step:
    ; x - h/k = +-1/(k(k/y + k1)), at least y/(2k^2), which is above 10^(ey-2ek-3) (e: the
    ; exponents). The two agree to 10 digits only within 10^(ex-8); when the bound is ten times
    ; that, the division that checks it is skipped.
        L       R0, FrY+7
        BEQ     .agree
        L       R0, FrY+8
        L       R1, FrK+8
        SUB     R0, R1
        SUB     R0, R1
        L       R1, FrX+8
        SUB     R0, R1
        ADD     R0, #4
        BGES    .more
.agree:
    ; does h/k agree with x to 10 digits?
        CallOp   BcdDiv, FrT, FrH, FrK
        MOV     R4, #FRAC_DIGITS
        Call2 BcdRound, FrT, FrT
        Call2 BcdCompare, FrT, FrR
        CMP     R0, #0
        BNE     .next
        B       .found
.next:
    ; an exact remainder of 0 ends the expansion
        Call1 BcdIsZero, FrY
        CMP     R0, #0
        BEQ     .more
        B       .none
.more:
    ; next term t = int(1/y), y = frac(1/y)
        CallOp   BcdDiv, FrY, FrOne, FrY
        Call2 BcdIntPart, FrT2, FrY
        L       R0, FrT2+8
        CMP     R0, #FRAC_MAX_DEN_EXP
        BLES    .termok
        B       .none
.termok:
        Call2 BcdFracPart, FrY, FrY
        Call2 FrConvergent, FrH, FrH1
        Call2 FrConvergent, FrK, FrK1
        L       R0, FrK+8
        CMP     R0, #FRAC_MAX_DEN_EXP
        BLES    .denok
        B       .none
.denok:
        ADD     R10, #-1
        BEQ     .none
        B       .step

.found:
    ; a = int(h/k) (FrT2), b = h - a*k (FrT); k stays the denominator
        CallOp   BcdDiv, FrT, FrH, FrK
        Call2 BcdIntPart, FrT2, FrT
        CallOp   BcdMul, FrT, FrT2, FrK
        CallOp   BcdSub, FrT, FrH, FrT
    ; the length of the display in r11
        Call1 FrDigits, FrT
        CMP     R0, #0
        BNE     .proper
    ; a whole number: its digits
        Call1 FrDigits, FrT2
        MOV     R11, R0
        BAL     .check
.proper:
        L       R1, FrMode
        CMP     R1, #FracMixed
        BNE     .improper
    ; [a⌟]b⌟c
        MOV     R11, R0
        Call1 FrDigits, FrT2
        CMP     R0, #0
        BEQ     .den
        ADD     R11, R0
        ADD     R11, #1
        BAL     .den
.improper:
    ; h⌟c
        Call1 FrDigits, FrH
        MOV     R11, R0
.den:
        Call1 FrDigits, FrK
        ADD     R11, R0
        ADD     R11, #1
.check:
        CMP     R11, #FRAC_DIGITS
        BGT     .none
    ; write the record
        MOV     ER0, ER8
        LoadEr2 FrT2
        BL      BcdCopy
        LoadEr2 FrT
        BL      BcdCopy
        LoadEr2 FrK
        BL      BcdCopy
        L       R2, FrSignV
        ST      R2, [ER0]
        MOV     R0, #0
        RC
        POP     XR8
        POP     PC
.none:
        MOV     R0, #FracNotFrac
        SC
        POP     XR8
        POP     PC

; FrConvergent: ER0 = h, ER2 = h1, a numerator or denominator pair of the convergents:
; h, h1 = t h + h1, h with t = FrT2, the continued fraction's next term. Uses FrT.
FrConvergent:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        PUSH    ER8
        Call2 BcdMul, FrT, FrT2
        ADD     SP, #2
        PUSH    ER10
        Call2 BcdAdd, FrT, FrT
        ADD     SP, #2
        MOV     ER0, ER10
        MOV     ER2, ER8
        BL      BcdCopy
        MOV     ER0, ER8
        LoadEr2 FrT
        BL      BcdCopy
        POP     XR8
        POP     PC

; FrDigits: ER0 = a whole number. Returns R0 = its digits, 0 for zero. Clobbers R2.
FrDigits:
        L       R2, 7[ER0]
        BEQ     .zero
        L       R0, 8[ER0]
        ADD     R0, #1
        RT
.zero:
        MOV     R0, #0
        RT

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
        PUSH    LR
        PUSH    XR8
        PUSH    R12
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     R12, R4
    ; every part whole, non-negative and below 1e15, so its digits are all in the mantissa
        MOV     ER0, ER10
        BL      FrCheckWhole
        BC      cy, .error
        MOV     ER0, ER10
        ADD     ER0, #FracB
        BL      FrCheckWhole
        BC      cy, .error
        MOV     ER0, ER10
        ADD     ER0, #FracC
        BL      FrCheckWhole
        BC      cy, .error
    ; the improper numerator n = a*c + b in FrT
        CMP     R12, #FracMixed
        BEQ     .sign
        MOV     ER0, ER10
        ADD     ER0, #FracC
        PUSH    ER0
        LoadEr0 FrT
        MOV     ER2, ER10
        BL      BcdMul
        ADD     SP, #2
        BC      cy, .error
        MOV     ER0, ER10
        ADD     ER0, #FracB
        PUSH    ER0
        Call2 BcdAdd, FrT, FrT
        ADD     SP, #2
        BC      cy, .error
        Call1 FrCheckWhole, FrT
        BC      cy, .error
.sign:
    ; the sign, unless the value is 0
        L       R0, FracSign[ER10]
        CMP     R0, #0
        BEQ     .unsigned
        MOV     ER0, ER10
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .minus
        MOV     ER0, ER10
        ADD     ER0, #FracB
        BL      BcdIsZero
        CMP     R0, #0
        BNE     .unsigned
.minus:
        MOV     R0, #'-'
        ST      R0, [ER8]
        ADD     ER8, #1
.unsigned:
        MOV     ER0, ER10
        ADD     ER0, #FracB
        BL      BcdIsZero
        CMP     R0, #0
        BEQ     .fraction
    ; a whole number
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      FrEmitInt
        MOV     ER8, ER0
        BAL     .end
.fraction:
        CMP     R12, #FracMixed
        BNE     .improper
        MOV     ER0, ER10
        BL      BcdIsZero
        CMP     R0, #0
        BNE     .numer
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      FrEmitInt
        MOV     R2, #FracBarChar
        ST      R2, [ER0]
        ADD     ER0, #1
        MOV     ER8, ER0
.numer:
        MOV     ER0, ER8
        MOV     ER2, ER10
        ADD     ER2, #FracB
        BL      FrEmitInt
        BAL     .den
.improper:
        MOV     ER0, ER8
        LoadEr2 FrT
        BL      FrEmitInt
.den:
        MOV     R2, #FracBarChar
        ST      R2, [ER0]
        ADD     ER0, #1
        MOV     ER2, ER10
        ADD     ER2, #FracC
        BL      FrEmitInt
        MOV     ER8, ER0
.end:
        MOV     R0, #0
        ST      R0, [ER8]
        MOV     ER0, ER8
        RC
        POP     R12
        POP     XR8
        POP     PC
.error:
        MOV     R0, #BcdErrMath
        SC
        POP     R12
        POP     XR8
        POP     PC

; FrCheckWhole: ER0 = number. C = 0 when it is 0 or a whole number from 1 to 1e15 - 1, else
; C = 1. Clobbers R2, R3.
FrCheckWhole:
        L       R2, 7[ER0]
        BEQ     .ok
        L       R2, 9[ER0]
        BNE     .bad
        L       R2, 8[ER0]
        CMP     R2, #15
        BGE     .bad            ; unsigned: a negative exponent too
    ; the digits after d(e) must be 0: d(e+1)..d14
        PUSH    ER0
        PUSH    R4
        MOV     R4, #14
.digit:
        CMP     R4, R2
        BLE     .whole
    ; digit r4: byte 7 - r4/2, high nibble when r4 is even
        MOV     R3, R4
        SRL     R3, #1
        XOR     R3, #0xFF
        ADD     R3, #8          ; 7 - r4/2
        PUSH    ER0
        ADD     R0, R3
        ADDC    R1, #0
        L       R3, [ER0]
        POP     ER0
        TB      R4.0
        BNE     .lown
        SRL     R3, #4
.lown:
        AND     R3, #0x0F
        BNE     .frac
        ADD     R4, #-1
        BAL     .digit
.whole:
        POP     R4
        POP     ER0
.ok:
        RC
        RT
.frac:
        POP     R4
        POP     ER0
.bad:
        SC
        RT

; ---------------------------------------------------------------------------------------------
; FracText: ER0 = text buffer (at least 12 bytes), ER2 = number, R4 = FracMixed or
; FracImproper. FracFromBcd and FracFormat in one: when the number is a fraction, writes its
; text and returns C = 0, ER0 = address of the NUL; else returns C = 1, R0 = FracNotFrac and
; writes nothing (the caller shows the decimal instead).
; ---------------------------------------------------------------------------------------------
FracText:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-(FRAC_SIZE + 1)   ; the record, on the stack
        MOV     ER8, ER0
        MOV     R10, R4
        CallOnStack FracFromBcd
        BC      cy, .ret
        MOV     ER0, ER8
        MOV     ER2, SP
        MOV     R4, R10
        BL      FracFormat
.ret:
        ADD     SP, #FRAC_SIZE + 1
        POP     XR8
        POP     PC

; FrEmitInt: ER0 = text, ER2 = a whole number >= 0 (below 1e15). Writes its digits, "0" for
; zero, no NUL. Returns ER0 past the last digit. Clobbers R2-R7.
FrEmitInt:
        L       R4, 7[ER2]
        BNE     .nz
        MOV     R4, #'0'
        ST      R4, [ER0]
        ADD     ER0, #1
        RT
.nz:
        L       R5, 8[ER2]
        ADD     R5, #1          ; digits to write
        ADD     ER2, #7
        MOV     R6, #0          ; 0: the high nibble is next
.loop:
        L       R4, [ER2]
        CMP     R6, #0
        BNE     .low
        SRL     R4, #4
        MOV     R6, #1
        BAL     .put
.low:
        AND     R4, #0x0F
        MOV     R6, #0
        ADD     ER2, #-1
.put:
        ADD     R4, #'0'
        ST      R4, [ER0]
        ADD     ER0, #1
        ADD     R5, #-1
        BNE     .loop
        RT

; ---------------------------------------------------------------------------------------------
; FracToBcd: ER0 = dst, ER2 = fraction record. dst = a + b/c, negated when FracSign is 1 (the
; parts are taken as they are, so a negative a or b also counts). Returns C = 1, R0 =
; BcdErrMath for c = 0 or an overflow (dst not written), else C = 0, R0 = 0.
; ---------------------------------------------------------------------------------------------
FracToBcd:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     ER0, ER10
        ADD     ER0, #FracC
        PUSH    ER0
        LoadEr0 FrT
        MOV     ER2, ER10
        ADD     ER2, #FracB
        BL      BcdDiv
        ADD     SP, #2
        BC      cy, .ret
        LoadEr0 FrT
        PUSH    ER0
        MOV     ER2, ER10
        BL      BcdAdd
        ADD     SP, #2
        BC      cy, .ret
        L       R0, FracSign[ER10]
        CMP     R0, #0
        BEQ     .copy
        Call2 BcdNegate, FrT, FrT
.copy:
        MOV     ER0, ER8
        LoadEr2 FrT
        BL      BcdCopy
        MOV     R0, #0
        RC
.ret:
        POP     XR8
        POP     PC
