; Numbers to display text and digit text to numbers (the 10-byte format of bcd.asm).
;
; Text is ASCII, NUL-terminated, with two additions:
;   BcdExpMark  the "x10 to the power" marker between a mantissa and its exponent;
;               the exponent follows as '-' when negative, then two digits
;   '-'         a negative number's sign
; Examples: "-1.5", "0.01", "1.234567891", BcdExpMark written as E: "1.234567891E-05", "1E10".
;
; Calling convention as in bcd.asm: R0-R7 and EA may be clobbered, R8-R15 preserved.
; Work area: RAM 0xD450-0xD4FF (declared in ram.inc). No constant tables: the code may be
; placed in any segment.

BcdExpMark  equ 0x1E        ; the exponent marker byte in text (the font draws it as x10)

BcdFmtNorm  equ 0           ; R4 of BcdFormat: Norm, R5 = 1 (exponent below 0.01) or 2 (below 1e-9)
BcdFmtFix   equ 1           ; Fix, R5 = decimals 0..9
BcdFmtSci   equ 2           ; Sci, R5 = significant digits 1..10 (0 means 10)

BcdErrSyntax equ 2          ; R2 of BcdParse: the text is no number

    include "ram.inc"               ; the work area: FmtDig .. FmtParam
    include "macros.inc"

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
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        ST      R4, FmtMode
        ST      R5, FmtParam
        MOV     ER0, ER2
        BL      FmtUnpack
        L       R0, FmtMode
        CMP     R0, #BcdFmtFix
        BNE     .notfix
        B       .fix
.notfix:
        CMP     R0, #BcdFmtSci
        BNE     .norm
        B       .sci
.norm:
        L       R0, FmtDig
        BNE     .normnz
        MOV     R0, #'0'
        ST      R0, [ER8]
        ADD     ER8, #1
        B       .end
.normnz:
        MOV     R0, #10
        BL      FmtRound
        BL      FmtSign
        L       R0, FmtExp
        CMP     R0, #10
        BGES    .normexp
        L       R1, FmtParam
        MOV     R2, #-2
        CMP     R1, #2
        BNE     .limit
        MOV     R2, #-9
.limit:
        CMP     R0, R2
        BLTS    .normexp
    ; plain: 10 significant digits, 9 - e of them after the point
        MOV     R12, #9
        SUB     R12, R0
        MOV     R13, #1
        BL      FmtPlain
        B       .end
.normexp:
        MOV     R12, #10
        MOV     R13, #1
        BL      FmtSciBody
        B       .end
.fix:
        L       R0, FmtExp
        CMP     R0, #10
        BGES    .fixexp
        BL      FmtFixDecimals
    ; keep e + 1 + decimals significant digits
        L       R0, FmtExp
        ADD     R0, #1
        ADD     R0, R12
        BL      FmtRound
        L       R0, FmtExp
        CMP     R0, #10
        BGES    .fixexp
    ; a carry may have added an integer digit
        BL      FmtFixDecimals
        BL      FmtSign
        MOV     R13, #0
        BL      FmtPlain
        BAL     .end
.fixexp:
        MOV     R0, #10
        BL      FmtRound
        BL      FmtSign
        BAL     .normexp
.sci:
        L       R0, FmtParam
        CMP     R0, #0
        BEQ     .sciten
        CMP     R0, #10
        BLE     .scin
.sciten:
        MOV     R0, #10
.scin:
        MOV     R12, R0
        BL      FmtRound
        BL      FmtSign
        MOV     R13, #0
        BL      FmtSciBody
.end:
        MOV     R0, #0
        ST      R0, [ER8]
        MOV     ER0, ER8
        POP     XR12
        POP     XR8
        POP     PC

; FmtFixDecimals: R12 = the decimals Fix shows: its setting (at most 9), fewer when the integer
; digits and the decimals would pass 10 digits. Clobbers R0, R1.
FmtFixDecimals:
        L       R12, FmtParam
        CMP     R12, #9
        BLE     .set
        MOV     R12, #9
.set:
    ; integer digits: e + 1, at least 1
        L       R0, FmtExp
        ADD     R0, #1
        CMP     R0, #1
        BGES    .intd
        MOV     R0, #1
.intd:
        MOV     R1, #10
        SUB     R1, R0
        CMP     R12, R1
        BLE     .done
        MOV     R12, R1
.done:
        RT

; FmtUnpack: ER0 = number. Fills FmtDig, FmtExp, FmtNeg. Clobbers ER0, ER2, R4, R5.
FmtUnpack:
        L       R4, 8[ER0]
        ST      R4, FmtExp
        L       R4, 9[ER0]
        ST      R4, FmtNeg
        ADD     ER0, #7
        MOV     R2, #0
        MOV     R3, #0
.loop:
        L       R4, [ER0]
        MOV     R5, R4
        SRL     R5, #4
        ST      R5, FmtDig[ER2]
        ADD     ER2, #1
        AND     R4, #0x0F
        ST      R4, FmtDig[ER2]
        ADD     ER2, #1
        ADD     ER0, #-1
        CMP     R2, #16
        BNE     .loop
        RT

; FmtRound: R0 = k (signed). Rounds the digits half up keeping d0..d(k-1) and clears the rest;
; k <= 0 may leave 0 or carry into a new leading digit; k >= 16 changes nothing. A carry past
; 9.99..e99 leaves k nines instead.
; Clobbers R0-R5.
FmtRound:
        CMP     R0, #16
        BGES    .done
        CMP     R0, #0
        BLTS    .allzero
        MOV     R4, R0
        MOV     R2, R0
        MOV     R3, #0
        L       R1, FmtDig[ER2]
        CMP     R1, #5
        BLT     .clear
        MOV     R5, R4
.carry:
        CMP     R5, #0
        BEQ     .top
        ADD     R5, #-1
        MOV     R2, R5
        MOV     R3, #0
        L       R1, FmtDig[ER2]
        ADD     R1, #1
        CMP     R1, #10
        BLT     .stored
        MOV     R1, #0
        ST      R1, FmtDig[ER2]
        BAL     .carry
.stored:
        ST      R1, FmtDig[ER2]
        BAL     .clear
.top:
    ; every kept digit was 9, or none was kept: the value becomes 10^(e+1), except at the top
    ; of the range, where the text keeps the nines rather than show an exponent of 100 that no
    ; number can have
        L       R1, FmtExp
        CMP     R1, #99
        BNE     .carryout
        CMP     R4, #0
        BEQ     .carryout
        MOV     R1, #9
        MOV     R2, #0
        MOV     R3, #0
.nines:
        ST      R1, FmtDig[ER2]
        ADD     R2, #1
        CMP     R2, R4
        BNE     .nines
        BAL     .clear
.carryout:
        MOV     R1, #1
        ST      R1, FmtDig
        L       R1, FmtExp
        ADD     R1, #1
        ST      R1, FmtExp
        MOV     R4, #1
        BAL     .clear
.allzero:
        MOV     R4, #0
.clear:
        MOV     R1, #0
.clearloop:
        CMP     R4, #16
        BGE     .done
        MOV     R2, R4
        MOV     R3, #0
        ST      R1, FmtDig[ER2]
        ADD     R4, #1
        BAL     .clearloop
.done:
        RT

; FmtDigitAt: R0 = index (signed). Returns R0 = that digit, 0 outside d0..d15. Clobbers ER2.
FmtDigitAt:
        CMP     R0, #0
        BLTS    .zero
        CMP     R0, #16
        BGES    .zero
        MOV     R2, R0
        MOV     R3, #0
        L       R0, FmtDig[ER2]
        RT
.zero:
        MOV     R0, #0
        RT

; FmtPutDigit: writes digit R0 (an index, as FmtDigitAt takes it) as its character at ER8 and
; moves ER8 on. Clobbers R0, ER2.
FmtPutDigit:
        PUSH    LR
        BL      FmtDigitAt
        ADD     R0, #'0'
        ST      R0, [ER8]
        ADD     ER8, #1
        POP     PC

; FmtSign: writes '-' at ER8 when the number is negative and some digit is not 0.
; Clobbers R0, ER2.
FmtSign:
        L       R0, FmtNeg
        CMP     R0, #0
        BEQ     .done
        MOV     R2, #0
        MOV     R3, #0
.loop:
        L       R0, FmtDig[ER2]
        BNE     .minus
        ADD     R2, #1
        CMP     R2, #16
        BNE     .loop
        RT
.minus:
        MOV     R0, #'-'
        ST      R0, [ER8]
        ADD     ER8, #1
.done:
        RT

; FmtPlain: writes the digits at ER8 without exponent: the integer part (at least "0"), then
; R12 decimals after a point (none: no point); R13 != 0 drops trailing zero decimals.
; Clobbers R0-R3, R12, R14, R15.
FmtPlain:
        PUSH    LR
        L       R14, FmtExp
        CMP     R13, #0
        BEQ     .int
.trim:
        CMP     R12, #0
        BEQ     .int
        MOV     R0, R14
        ADD     R0, R12
        BL      FmtDigitAt
        CMP     R0, #0
        BNE     .int
        ADD     R12, #-1
        BAL     .trim
.int:
        CMP     R14, #0
        BGES    .digits
        MOV     R0, #'0'
        ST      R0, [ER8]
        ADD     ER8, #1
        BAL     .frac
.digits:
        MOV     R15, #0
.iloop:
        MOV     R0, R15
        BL      FmtPutDigit
        ADD     R15, #1
        CMP     R15, R14
        BLE     .iloop
.frac:
        CMP     R12, #0
        BEQ     .done
        MOV     R0, #'.'
        ST      R0, [ER8]
        ADD     ER8, #1
        MOV     R15, #1
.floop:
        MOV     R0, R14
        ADD     R0, R15
        BL      FmtPutDigit
        ADD     R15, #1
        CMP     R15, R12
        BLE     .floop
.done:
        POP     PC

; FmtSciBody: writes d0, a point and d1..d(n-1) (R12 = n >= 1; R13 != 0 drops trailing zeros,
; and the point with them), then the exponent marker and FmtExp. Clobbers R0-R3, R12, R15.
FmtSciBody:
        PUSH    LR
        CMP     R13, #0
        BEQ     .lead
.trim:
        CMP     R12, #1
        BEQ     .lead
        MOV     R0, R12
        ADD     R0, #-1
        BL      FmtDigitAt
        CMP     R0, #0
        BNE     .lead
        ADD     R12, #-1
        BAL     .trim
.lead:
        L       R0, FmtDig
        ADD     R0, #'0'
        ST      R0, [ER8]
        ADD     ER8, #1
        CMP     R12, #1
        BEQ     .exp
        MOV     R0, #'.'
        ST      R0, [ER8]
        ADD     ER8, #1
        MOV     R15, #1
.loop:
        MOV     R0, R15
        BL      FmtPutDigit
        ADD     R15, #1
        CMP     R15, R12
        BLT     .loop
.exp:
        MOV     R0, #BcdExpMark
        ST      R0, [ER8]
        ADD     ER8, #1
        L       R0, FmtExp
        CMP     R0, #0
        BGES    .positive
        MOV     R1, #'-'
        ST      R1, [ER8]
        ADD     ER8, #1
        NEG     R0
.positive:
        CMP     R0, #100
        BLT     .two
        MOV     R1, #'1'
        ST      R1, [ER8]
        ADD     ER8, #1
        ADD     R0, #-100
.two:
        MOV     R1, #0
        MOV     R2, #10
        DIV     ER0, R2
        ADD     R0, #'0'
        ST      R0, [ER8]
        ADD     ER8, #1
        ADD     R2, #'0'
        ST      R2, [ER8]
        ADD     ER8, #1
        POP     PC

; ---------------------------------------------------------------------------------------------
; BcdParse: ER0 = dst, ER2 = text: digits with at most one '.', then optionally BcdExpMark
; (or 'E') with an optional '-' or '+' and exponent digits. Reads as far as the number goes,
; keeps 15 significant digits rounded half up.
; Returns ER0 = address of the first byte after the number and C = 0; or C = 1 with R2 =
; BcdErrMath (magnitude 1e100 or more) or BcdErrSyntax (no digits, or an exponent marker
; without digits); dst is only written on success.
; ---------------------------------------------------------------------------------------------
BcdParse:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ST      ER0, BcdWDst
        MOV     ER8, ER2
        LoadEr0 BcdWN
        MOV     R4, #16
        BL      BcdBufZero
        MOV     R12, #0     ; significant digits stored (up to 16)
        MOV     R13, #0     ; bit 0: point seen, bit 1: a digit seen, bit 2: a non-zero digit seen
        MOV     ER10, #0    ; exponent of the first significant digit, plus 1
        MOV     ER14, #0    ; the written exponent
.mant:
        L       R4, [ER8]
        CMP     R4, #'.'
        BNE     .notpoint
        TB      R13.0
        BNE     .mantend
        SB      R13.0
        ADD     ER8, #1
        BAL     .mant
.notpoint:
        ADD     R4, #-'0'
        CMP     R4, #10
        BGE     .mantend
        ADD     ER8, #1
        SB      R13.1
        TB      R13.2
        BNE     .significant
        CMP     R4, #0
        BNE     .first
    ; a leading zero: after the point it lowers the exponent
        TB      R13.0
        BEQ     .mant
        ADD     ER10, #-1
        BAL     .mant
.first:
        SB      R13.2
.significant:
        TB      R13.0
        BNE     .store
        ADD     ER10, #1
.store:
        CMP     R12, #16
        BGE     .mant
        BL      BcdPutDigit
        ADD     R12, #1
        BAL     .mant
.mantend:
        TB      R13.1
        BNE     .hasdigits
        B       .syntax
.hasdigits:
        L       R4, [ER8]
        CMP     R4, #BcdExpMark
        BEQ     .exponent
        CMP     R4, #'E'
        BNE     .value
.exponent:
        ADD     ER8, #1
        MOV     R5, #0      ; 1 when negative
        L       R4, [ER8]
        CMP     R4, #'-'
        BNE     .plus
        MOV     R5, #1
        ADD     ER8, #1
        BAL     .expdigits
.plus:
        CMP     R4, #'+'
        BNE     .expdigits
        ADD     ER8, #1
.expdigits:
        MOV     R6, #0      ; digits read
.eloop:
        L       R4, [ER8]
        ADD     R4, #-'0'
        CMP     R4, #10
        BGE     .eend
        ADD     ER8, #1
        ADD     R6, #1
    ; stop growing past 999: such a number is out of range anyway
        LoadEr0 1000
        CMP     ER14, ER0
        BGE     .eloop
        MOV     ER0, ER14
        ADD     ER14, ER14
        ADD     ER14, ER14
        ADD     ER14, ER0
        ADD     ER14, ER14
        MOV     R0, R4
        MOV     R1, #0
        ADD     ER14, ER0
        BAL     .eloop
.eend:
        CMP     R6, #0
        BEQ     .syntax
        CMP     R5, #0
        BEQ     .value
        XOR     R14, #0xFF
        XOR     R15, #0xFF
        ADD     ER14, #1
.value:
    ; only zeros: the value is 0 whatever the exponent
        TB      R13.2
        BNE     .scale
        MOV     ER14, #0
        MOV     ER10, #1
.scale:
        MOV     ER2, ER10
        ADD     ER2, #-1
        ADD     ER2, ER14
        LoadEr0 BcdWN
        MOV     R4, #0
        BL      BcdPack
        BLT     .math
        MOV     ER0, ER8
        RC
        BAL     .ret
.math:
        MOV     R2, #BcdErrMath
        MOV     ER0, ER8
        SC
        BAL     .ret
.syntax:
        MOV     R2, #BcdErrSyntax
        MOV     ER0, ER8
        SC
.ret:
        POP     XR12
        POP     XR8
        POP     PC
