; Scientific functions on the 10-byte BCD numbers of bcd.asm.
;
; Every public routine follows the calling convention of bcd.asm: ER0 = destination, ER2 = first
; argument, a second argument as a stack word the caller pushes before the BL (at [SP] on entry,
; the caller drops it afterwards), R4 = angle unit where one is needed (FuncUnitDeg, FuncUnitRad,
; FuncUnitGra; other values count as degrees). Returns C = 0, R0 = 0 on success; C = 1 and
; R0 = BcdErrMath ("Math ERROR": domain, overflow) or R0 = FuncErrBreak (the user pressed AC);
; then the destination is not written. R0-R7 and EA may be clobbered; R8-R15 are preserved.
; The destination may be the same record as an argument.
;
; Public routines (x = [ER2], y = [stack word], u = R4):
;   FuncSqrt x, FuncCbrt x, FuncExp x, FuncTenPow x, FuncLn x, FuncLog x (log10)
;   FuncLogB    log to the base x of y            FuncPow     x^y
;   FuncRoot    the x-th root of y                FuncPower   ER0 = x and dst, ER2 = y: x^y
;   FuncSin/Cos/Tan x, u; FuncAsin/Acos/Atan x, u (results in the unit u)
;   FuncSinh/Cosh/Tanh x, FuncAsinh/Acosh/Atanh x
;   FuncFact x (also FuncFactorial; whole 0..69), FuncNPr x, y, FuncNCr x, y (whole, 0 <= y <=
;               x < 1e10)
;   FuncAngleConvert x, u = R4 (the result's unit), R5 = x's unit
;   FuncPol x, y, u: dst = r, dst + 10 = theta; FuncRec r = x, theta = y, u: dst = x, dst + 10 = y
;   FuncToDms x: dst, dst + 10, dst + 20 = degrees, minutes, seconds; FuncFromDms: ER2 = those
;               three records, dst = the decimal degrees
;   FuncPi, FuncE, FuncRand (0.000 .. 0.999, seed word FuncRandSeed): ER0 = dst only
; Accuracy (against exact values): within a few units of the 15th digit for most functions,
; within 100 units (1 unit of the 13th digit) for all.
;
; The including program may define FuncCheckBreak before this file: a routine that returns C = 1
; when the running calculation must stop (the firmware asks RequestCheckBreak; without one,
; this file brings that). Every loop calls it once per outer iteration; it may clobber R0-R7.
;
; Methods: the arithmetic of bcd.asm (15 digits, rounded) with argument reduction, tables of
; constants (func_tables.asm) and short polynomial series in Horner form:
;   e^x     x = k ln10 + j/10 + s (ln10 in two parts, so k ln10 is exact), |s| < 0.1
;   ln x    x = 10^e d (1 + u), d = the first two digits, ln(1 + u) = 2 atanh(u / (2 + u)),
;           with the rounding error carried along for x^y
;   sin/cos reduction to the nearest quarter turn (exact in degrees and grads, pi/2 in four
;           parts in radians), then the series on |t| <= pi/4
;   atan    atan x = atan(c) + atan((x - c) / (1 + xc)), c = x rounded to tenths
;   sqrt, cube root: Newton from a guess by the exponent
;   x^y     squaring for whole |y| <= 32, else e^(y ln|x|) with y ln|x| to about 20 digits
; Errors inside a calculation unwind at once to the public routine's caller (FuncThrow), so
; the helpers here need no error paths of their own.
;
; Work area: RAM FuncWorkArea .. FuncWorkArea + 0xFF (declared in ram.inc). The constant
; tables (func_tables.asm) must be readable through the ROM window (code segment 0 below
; 0xD000): main.asm includes func_tables.asm among the constant data before this file; when
; it has not, this file includes it where it stands and stops the build if it ends up above
; the ROM window. The code itself may lie in any code segment.

    include "ram.inc"               ; the work area: FuncWorkArea .. FuncWorkEnd

FuncUnitDeg     equ 0
FuncUnitRad     equ 1
FuncUnitGra     equ 2
; R0 after a break: the evaluator's code when it is defined above, else 2.
    ifndef FuncErrBreak
    ifdef EVAL_BREAK
FuncErrBreak    equ EVAL_BREAK
    else
FuncErrBreak    equ 2
    endif
    endif


    ifndef FuncTables
    include "func_tables.asm"
    if FuncTablesEnd > 0xD000
    error "func_tables.asm must lie below 0xD000 (ROM window)"
    endif
    align 2
    endif

; ER0 = d, ER2 = a, ER4 = b (record addresses), then BL fn.
    macro FnCall3 fn, d, a, b
        MOV     R0, #lo(\d)
        MOV     R1, #hi(\d)
        MOV     R2, #lo(\a)
        MOV     R3, #hi(\a)
        MOV     R4, #lo(\b)
        MOV     R5, #hi(\b)
        BL      \fn
    endm

; ER0 = d, ER2 = a, then BL fn.
    macro FnCall2 fn, d, a
        MOV     R0, #lo(\d)
        MOV     R1, #hi(\d)
        MOV     R2, #lo(\a)
        MOV     R3, #hi(\a)
        BL      \fn
    endm

; ER0 = d, then BL fn.
    macro FnCall1 fn, d
        MOV     R0, #lo(\d)
        MOV     R1, #hi(\d)
        BL      \fn
    endm

; Adds the constant k (-64..63) to the exponent of record d (FnAddExp).
    macro FnScale d, k
        MOV     R0, #lo(\d)
        MOV     R1, #hi(\d)
        MOV     ER2, #\k
        BL      FnAddExp
    endm

; Public entry: saves LR and R8-R15, the destination and SP (for FuncThrow). Leaves ER0-ER4.
    macro FnEnter
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ST      ER0, FuncWDst
        MOV     ER6, SP
        ST      ER6, FuncWSp
    endm

; ER0 = the stack word argument of a public routine (after FnEnter).
    macro FnArg2
        MOV     ER6, SP
        L       ER0, 12[ER6]
    endm

; FnX = the record at ER2 (the first argument).
    macro FnLoadX
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        BL      BcdCopy
    endm

; FnY = the record the stack word argument points to.
    macro FnLoadY
        FnArg2
        MOV     ER2, ER0
        MOV     R0, #lo(FnY)
        MOV     R1, #hi(FnY)
        BL      BcdCopy
    endm

; Stores R4 (the angle unit) as 0..2.
    macro FnSetUnit
        CMP     R4, #3
        BLT     .unit\@
        MOV     R4, #0
.unit\@:
        ST      R4, FuncWUnit
    endm

; The break check the loops call, unless the including program brought its own: C = 1 when the
; host reports the break key.
    ifndef FuncCheckBreak
FuncCheckBreak:
        PUSH    LR
        BL      RequestCheckBreak
        BEQ     .go
        SC
        POP     PC
.go:
        RC
        POP     PC
    endif

; ---------------------------------------------------------------------------------------------
; Exits of the public routines.
; ---------------------------------------------------------------------------------------------

; FuncThrow: ends the running public routine with C = 1, R0 = error code (R0 as it is).
FuncThrow:
        L       ER2, FuncWSp
        MOV     SP, ER2
        POP     XR12
        POP     XR8
        SC
        POP     PC

; FuncDone: the destination = FnR; FuncDone2: two records FnR, FnR2; FuncDone3: three.
FuncDone:
        MOV     R6, #10
        BAL     FuncDoneN
FuncDone2:
        MOV     R6, #20
        BAL     FuncDoneN
FuncDone3:
        MOV     R6, #30
FuncDoneN:
        L       ER2, FuncWSp
        MOV     SP, ER2
        L       ER0, FuncWDst
        MOV     R2, #lo(FnR)
        MOV     R3, #hi(FnR)
        MOV     R4, R6
        BL      BcdBufCopy
        MOV     R0, #0
        RC
        POP     XR12
        POP     XR8
        POP     PC

; FuncMathError: ends the running public routine with a Math ERROR.
FuncMathError:
        MOV     R0, #BcdErrMath
        B       FuncThrow

; ---------------------------------------------------------------------------------------------
; Arithmetic that unwinds on an error: ER0 = dst, ER2 = a, ER4 = b.
; ---------------------------------------------------------------------------------------------
FnMul:
        PUSH    LR
        PUSH    ER4
        BL      BcdMul
        BAL     FnOpEnd
FnDiv:
        PUSH    LR
        PUSH    ER4
        BL      BcdDiv
        BAL     FnOpEnd
FnAdd:
        PUSH    LR
        PUSH    ER4
        BL      BcdAdd
        BAL     FnOpEnd
FnSub:
        PUSH    LR
        PUSH    ER4
        BL      BcdSub
FnOpEnd:
        ADD     SP, #2
        BGE     .ok
        B       FuncThrow
.ok:
        POP     PC

; FnBreak: asks FuncCheckBreak and unwinds with FuncErrBreak when it says stop.
FnBreak:
        PUSH    LR
        BL      FuncCheckBreak
        BGE     .go
        MOV     R0, #FuncErrBreak
        B       FuncThrow
.go:
        POP     PC

; FnAddExp: ER0 = record, ER2 = signed word k. Multiplies the record by 10^k: an exponent
; above 99 unwinds with a Math ERROR, one below -99 makes the record 0.
FnAddExp:
        L       R4, 7[ER0]
        BEQ     .done
        L       R6, 8[ER0]
        EXTBW   ER6
        ADD     ER6, ER2
        MOV     R4, #99
        MOV     R5, #0
        CMP     ER6, ER4
        BGTS    .over
        MOV     R4, #lo(-99)
        MOV     R5, #hi(-99)
        CMP     ER6, ER4
        BLTS    .under
        ST      R6, 8[ER0]
.done:
        RT
.under:
        MOV     R4, #10
        B       BcdBufZero
.over:
        B       FuncMathError

; FnDigitAt: ER4 = record, R2 = digit index (d0 = 0). Returns R0 = the digit (0 past d15).
; Clobbers R1.
FnDigitAt:
        CMP     R2, #16
        BGE     .none
        MOV     R0, R2
        SRL     R0, #1
        MOV     R1, #7
        SUB     R1, R0
        MOV     R0, R1
        MOV     R1, #0
        ADD     ER0, ER4
        L       R0, [ER0]
        TB      R2.0
        BNE     .low
        SRL     R0, #4
        RT
.low:
        AND     R0, #0x0F
        RT
.none:
        MOV     R0, #0
        RT

; FnMod4: ER0 = an integer record. Returns R0 = the integer modulo 4 (0..3, also when it is
; negative). Clobbers R0-R7.
FnMod4:
        PUSH    LR
        MOV     ER4, ER0
        MOV     R6, #0
        L       R0, 7[ER4]
        BEQ     .done
        L       R7, 8[ER4]
        MOV     R2, R7
        BL      FnDigitAt
        MOV     R6, R0
        CMP     R7, #0
        BEQ     .tensdone
        MOV     R2, R7
        ADD     R2, #-1
        BL      FnDigitAt
        ADD     R0, R0
        ADD     R6, R0
.tensdone:
        AND     R6, #3
        L       R0, 9[ER4]
        BEQ     .done
        MOV     R0, #4
        SUB     R0, R6
        AND     R0, #3
        MOV     R6, R0
.done:
        MOV     R0, R6
        POP     PC

; FnFloor: ER0 = dst, ER2 = src (different records). dst = the largest integer <= src.
FnFloor:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        BL      BcdIntPart
        L       R0, 9[ER10]
        BEQ     .done
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCompare
        CMP     R0, #0
        BEQ     .done
        MOV     ER0, ER8
        MOV     ER2, ER8
        MOV     R4, #lo(FnkOne)
        MOV     R5, #hi(FnkOne)
        BL      FnSub
.done:
        POP     XR8
        POP     PC

; FnIsInt: ER0 = record. Returns R0 = 1 when it is an integer, else 0.
FnIsInt:
        PUSH    LR
        MOV     ER2, ER0
        MOV     R0, #lo(FnWI)
        MOV     R1, #hi(FnWI)
        BL      BcdFracPart
        L       R0, FnWI+7
        BEQ     .yes
        MOV     R0, #0
        POP     PC
.yes:
        MOV     R0, #1
        POP     PC

; FnToSmallInt: ER0 = an integer record. Returns ER0 = its value; a value outside
; -32768..32767 unwinds with a Math ERROR.
FnToSmallInt:
        PUSH    LR
        BL      BcdToInt
        BGE     .ok
        B       FuncMathError
.ok:
        POP     PC

; FnUnitEntry: ER4 = table of three records (one per angle unit). Returns ER4 = the record of
; the current unit. Clobbers R6, R7.
FnUnitEntry:
        L       R6, FuncWUnit
        MOV     R7, #10
        MUL     ER6, R7
        ADD     ER4, ER6
        RT

; FnHorner: ER0 = dst, ER2 = x, ER4 = table of coefficients c0, c1 ... (records), R6 = their
; count n >= 1. dst = c0 + x (c1 + x (c2 + ...)). dst must not be x.
FnHorner:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     R12, R6
        MOV     R7, #10
        ADD     R6, #-1
        MUL     ER6, R7
        ADD     ER4, ER6
        MOV     ER14, ER4
        BL      FnBreak
        MOV     ER0, ER8
        MOV     ER2, ER14
        BL      BcdCopy
.loop:
        ADD     R12, #-1
        BEQ     .done
        ADD     ER14, #-10
        MOV     ER0, ER8
        MOV     ER2, ER8
        MOV     ER4, ER10
        BL      FnMul
        MOV     ER0, ER8
        MOV     ER2, ER8
        MOV     ER4, ER14
        BL      FnAdd
        BAL     .loop
.done:
        POP     XR12
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; e^x.
; ---------------------------------------------------------------------------------------------

; FnExpSmall: ER0 = dst, ER2 = r, -0.1 < r < 2.4. dst = e^r = e^(j/10) e^s, j = the tenths of r.
; Uses FnE5, FnE6.
FnExpSmall:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
    ; FnE5 = the integer part of 10 r
        MOV     R0, #lo(FnE6)
        MOV     R1, #hi(FnE6)
        BL      BcdCopy
        FnScale FnE6, 1
        FnCall2 BcdIntPart, FnE5, FnE6
        FnCall1 FnToSmallInt, FnE5
        MOV     R2, #10
        MUL     ER0, R2
        PUSH    ER0
    ; s = r - j/10 (exact)
        FnScale FnE5, -1
        MOV     R0, #lo(FnE5)
        MOV     R1, #hi(FnE5)
        MOV     ER2, ER10
        MOV     R4, #lo(FnE5)
        MOV     R5, #hi(FnE5)
        BL      FnSub
        MOV     R0, #lo(FnE6)
        MOV     R1, #hi(FnE6)
        MOV     R2, #lo(FnE5)
        MOV     R3, #hi(FnE5)
        MOV     R4, #lo(FnkInvFact)
        MOV     R5, #hi(FnkInvFact)
        MOV     R6, #13
        BL      FnHorner
        POP     ER4
        MOV     R0, #lo(FnkExpJ)
        MOV     R1, #hi(FnkExpJ)
        ADD     ER4, ER0
        MOV     ER0, ER8
        MOV     R2, #lo(FnE6)
        MOV     R3, #hi(FnE6)
        BL      FnMul
        POP     XR8
        POP     PC

; FnExpCore: ER0 = dst, ER2 = x. dst = e^x; an overflow unwinds with a Math ERROR, a result
; below 1e-99 is 0. FnExpHalf: the same for e^x / 2 (halved before the range check, so it
; reaches x = 230.95). FnExpAny (R4 = 0, or 1 for the half): e^(x + FnExpLow), FnExpLow a few
; units of x's last digit at most. Use FnE1-FnE6.
FnExpCore:
        MOV     R4, #0
        BAL     FnExpNoLow
FnExpHalf:
        MOV     R4, #1
FnExpNoLow:
        MOV     ER6, #0
        ST      ER6, FnExpLow
        ST      ER6, FnExpLow+2
        ST      ER6, FnExpLow+4
        ST      ER6, FnExpLow+6
        ST      ER6, FnExpLow+8
FnExpAny:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     R14, R4
        L       R0, 7[ER10]
        BNE     .nz
        MOV     ER0, ER8
        MOV     R2, #lo(FnkOne)
        MOV     R3, #hi(FnkOne)
        CMP     R14, #0
        BEQ     .copy1
        MOV     R2, #lo(FnkHalf)
        MOV     R3, #hi(FnkHalf)
.copy1:
        BL      BcdCopy
        B       .ret
.nz:
        L       R0, 8[ER10]
        CMP     R0, #3
        BLTS    .inrange
    ; |x| >= 1000
        L       R0, 9[ER10]
        BNE     .zero
        B       FuncMathError
.inrange:
    ; k = floor(x / ln 10)
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        MOV     ER2, ER10
        MOV     R4, #lo(FnkLn10)
        MOV     R5, #hi(FnkLn10)
        BL      FnDiv
        FnCall2 FnFloor, FnE2, FnE1
        FnCall1 FnToSmallInt, FnE2
        MOV     ER12, ER0
    ; r = (x - k ln10a) - k ln10b
        FnCall3 FnMul, FnE1, FnE2, FnkLn10a
        MOV     R0, #lo(FnE3)
        MOV     R1, #hi(FnE3)
        MOV     ER2, ER10
        MOV     R4, #lo(FnE1)
        MOV     R5, #hi(FnE1)
        BL      FnSub
        FnCall3 FnMul, FnE1, FnE2, FnkLn10b
        FnCall3 FnSub, FnE3, FnE3, FnE1
        FnCall3 FnAdd, FnE3, FnE3, FnExpLow
        FnCall2 FnExpSmall, FnE4, FnE3
        CMP     R14, #0
        BEQ     .scale
        FnCall3 FnMul, FnE4, FnE4, FnkHalf
.scale:
        MOV     R0, #lo(FnE4)
        MOV     R1, #hi(FnE4)
        MOV     ER2, ER12
        BL      FnAddExp
        MOV     ER0, ER8
        MOV     R2, #lo(FnE4)
        MOV     R3, #hi(FnE4)
        BL      BcdCopy
        BAL     .ret
.zero:
        MOV     ER0, ER8
        MOV     R4, #10
        BL      BcdBufZero
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; FnTenPowCore: ER0 = dst, ER2 = x. dst = 10^x (errors as FnExpCore). Uses FnE1-FnE6.
FnTenPowCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     ER10, ER2
        L       R0, 7[ER10]
        BEQ     .one
        L       R0, 8[ER10]
        CMP     R0, #3
        BLTS    .inrange
        L       R0, 9[ER10]
        BNE     .zero
        B       FuncMathError
.inrange:
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        MOV     ER2, ER10
        BL      FnFloor
        FnCall1 FnToSmallInt, FnE2
        MOV     ER12, ER0
        MOV     R0, #lo(FnE3)
        MOV     R1, #hi(FnE3)
        MOV     ER2, ER10
        MOV     R4, #lo(FnE2)
        MOV     R5, #hi(FnE2)
        BL      FnSub
        FnCall3 FnMul, FnE3, FnE3, FnkLn10
        FnCall2 FnExpSmall, FnE4, FnE3
        MOV     R0, #lo(FnE4)
        MOV     R1, #hi(FnE4)
        MOV     ER2, ER12
        BL      FnAddExp
        MOV     ER0, ER8
        MOV     R2, #lo(FnE4)
        MOV     R3, #hi(FnE4)
        BL      BcdCopy
        BAL     .ret
.one:
        MOV     ER0, ER8
        MOV     R2, #lo(FnkOne)
        MOV     R3, #hi(FnkOne)
        BL      BcdCopy
        BAL     .ret
.zero:
        MOV     ER0, ER8
        MOV     R4, #10
        BL      BcdBufZero
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Logarithms.
; ---------------------------------------------------------------------------------------------

; FnLn1pSmall: ER0 = dst, ER2 = u, |u| < 0.2 (dst not u). dst = ln(1 + u) = 2 atanh(s),
; s = u / (2 + u), as 2s + 2s s^2 (1/3 + s^2/5 + ...); FnLnLow = what dst lacks (the rounding
; of s, found from the exact remainder u - s (2 + u), and of the last sums). Uses FnE5-FnE7,
; FnA1-FnA4 and FnWI.
FnLn1pSmall:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
    ; s
        MOV     R0, #lo(FnE5)
        MOV     R1, #hi(FnE5)
        MOV     R4, #lo(FnkTwo)
        MOV     R5, #hi(FnkTwo)
        BL      FnAdd
        MOV     R0, #lo(FnE5)
        MOV     R1, #hi(FnE5)
        MOV     ER2, ER10
        MOV     R4, #lo(FnE5)
        MOV     R5, #hi(FnE5)
        BL      FnDiv
    ; FnE7 = s^2 (1/3 + s^2/5 + ...)
        FnCall3 FnMul, FnE6, FnE5, FnE5
        MOV     R0, #lo(FnE7)
        MOV     R1, #hi(FnE7)
        MOV     R2, #lo(FnE6)
        MOV     R3, #hi(FnE6)
        MOV     R4, #lo(FnkAtanhCoef+10)
        MOV     R5, #hi(FnkAtanhCoef+10)
        MOV     R6, #8
        BL      FnHorner
        FnCall3 FnMul, FnE7, FnE7, FnE6
    ; remainder r = u - 2 s - s u from 7-digit halves s = s1 + s2, u = u1 + u2 (the first
    ; steps are exact, the rest is small)
        FnCall2 BcdCopy, FnA1, FnE5
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        MOV     R2, #7
        BL      BcdClearFrom
        FnCall3 FnSub, FnA2, FnE5, FnA1
        MOV     R0, #lo(FnA3)
        MOV     R1, #hi(FnA3)
        MOV     ER2, ER10
        BL      BcdCopy
        MOV     R0, #lo(FnA3)
        MOV     R1, #hi(FnA3)
        MOV     R2, #7
        BL      BcdClearFrom
        MOV     R0, #lo(FnA4)
        MOV     R1, #hi(FnA4)
        MOV     ER2, ER10
        MOV     R4, #lo(FnA3)
        MOV     R5, #hi(FnA3)
        BL      FnSub
        MOV     R0, #lo(FnWI)
        MOV     R1, #hi(FnWI)
        MOV     ER2, ER10
        MOV     R4, #lo(FnA1)
        MOV     R5, #hi(FnA1)
        BL      FnSub
        FnCall3 FnSub, FnWI, FnWI, FnA1
        FnCall3 FnMul, FnE6, FnA1, FnA3
        FnCall3 FnSub, FnWI, FnWI, FnE6
        FnCall3 FnSub, FnWI, FnWI, FnA2
        FnCall3 FnSub, FnWI, FnWI, FnA2
        FnCall3 FnMul, FnE6, FnA1, FnA4
        FnCall3 FnSub, FnWI, FnWI, FnE6
        FnCall3 FnMul, FnE6, FnA2, FnA3
        FnCall3 FnSub, FnWI, FnWI, FnE6
        FnCall3 FnMul, FnE6, FnA2, FnA4
        FnCall3 FnSub, FnWI, FnWI, FnE6
    ; the rounding of s: r / (2 + u)
        MOV     R0, #lo(FnE6)
        MOV     R1, #hi(FnE6)
        MOV     ER2, ER10
        MOV     R4, #lo(FnkTwo)
        MOV     R5, #hi(FnkTwo)
        BL      FnAdd
        FnCall3 FnDiv, FnWI, FnWI, FnE6
    ; t = 2s and its rounding (s - t) + s
        FnCall3 FnAdd, FnA1, FnE5, FnE5
        FnCall3 FnSub, FnA2, FnE5, FnA1
        FnCall3 FnAdd, FnA2, FnA2, FnE5
    ; dst = t + t FnE7, and its rounding (t - dst) + t FnE7
        FnCall3 FnMul, FnE7, FnE7, FnA1
        MOV     ER0, ER8
        MOV     R2, #lo(FnA1)
        MOV     R3, #hi(FnA1)
        MOV     R4, #lo(FnE7)
        MOV     R5, #hi(FnE7)
        BL      FnAdd
        MOV     R0, #lo(FnA3)
        MOV     R1, #hi(FnA3)
        MOV     R2, #lo(FnA1)
        MOV     R3, #hi(FnA1)
        MOV     ER4, ER8
        BL      FnSub
        FnCall3 FnAdd, FnA3, FnA3, FnE7
    ; FnLnLow = those roundings + 2 r / (2 + u)
        FnCall3 FnAdd, FnA3, FnA3, FnA2
        FnCall3 FnAdd, FnA3, FnA3, FnWI
        FnCall3 FnAdd, FnLnLow, FnA3, FnWI
        POP     XR8
        POP     PC

; FnIsSmallU: ER0 = record u. Returns C = 1 when |u| < 0.2 (ln(1 + u) by its series), else
; C = 0. Clobbers R0, ER2.
FnIsSmallU:
        MOV     ER2, ER0
        L       R0, 7[ER2]
        BEQ     .yes
        L       R0, 8[ER2]
        CMP     R0, #-1
        BLTS    .yes
        BNE     .no
        L       R0, 7[ER2]
        CMP     R0, #0x20
        BLT     .yes
.no:
        RC
        RT
.yes:
        SC
        RT

; FnLnCore: ER0 = dst, ER2 = x > 0, R4 = 0 for ln x, 1 for log10 x. Uses FnE1-FnE7, FnA1-FnA4,
; FnWI; for ln also sets FnLnLow to what the result rounded away. Far from 1, x = 10^e d (1 + u)
; and ln x = (e ln10a + ln d) + (e ln10b + low digits of ln d + ln(1 + u)), the rounding error
; of each sum carried along (e ln10a is exact), so the result rounds about once.
FnLnCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     R13, R4
    ; near 1: ln(1 + u) with u = x - 1 exact
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        MOV     R4, #lo(FnkOne)
        MOV     R5, #hi(FnkOne)
        BL      FnSub
        FnCall1 FnIsSmallU, FnE1
        BGE     .far
        FnCall2 FnLn1pSmall, FnE2, FnE1
        B       .out
.far:
    ; x = 10^e m, m = d (1 + u), d = m's first two digits
        L       R12, 8[ER10]
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        MOV     ER2, ER10
        BL      BcdCopy
        MOV     R0, #0
        ST      R0, FnE1+8
        FnCall2 BcdCopy, FnE2, FnE1
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        MOV     R2, #2
        BL      BcdClearFrom
    ; table offset: (the two digits as a number - 10) * 10
        L       R0, FnE2+7
        MOV     R1, R0
        SRL     R1, #4
        MOV     R2, #10
        MUL     ER2, R1
        AND     R0, #0x0F
        ADD     R0, R2
        ADD     R0, #-10
        MOV     R1, #10
        MUL     ER0, R1
        MOV     ER14, ER0
        FnCall3 FnSub, FnE3, FnE1, FnE2
        FnCall3 FnDiv, FnE3, FnE3, FnE2
        FnCall2 FnLn1pSmall, FnE4, FnE3
        MOV     R4, #lo(FnkLnDLow)
        MOV     R5, #hi(FnkLnDLow)
        ADD     ER4, ER14
        FnCall2 FnAdd, FnE4, FnE4
    ; log10 x = e + ln m / ln 10, except for e = -1, where that sum cancels
        CMP     R13, #0
        BEQ     .ln
        CMP     R12, #0xFF
        BEQ     .ln
        MOV     R4, #lo(FnkLnD)
        MOV     R5, #hi(FnkLnD)
        ADD     ER4, ER14
        FnCall2 FnAdd, FnE4, FnE4
        FnCall3 FnMul, FnE4, FnE4, FnkInvLn10
        MOV     R2, R12
        EXTBW   ER2
        MOV     R0, #lo(FnE3)
        MOV     R1, #hi(FnE3)
        BL      BcdFromInt
        MOV     ER0, ER8
        MOV     R2, #lo(FnE4)
        MOV     R3, #hi(FnE4)
        MOV     R4, #lo(FnE3)
        MOV     R5, #hi(FnE3)
        BL      FnAdd
        B       .ret
.ln:
        MOV     R2, R12
        EXTBW   ER2
        MOV     R0, #lo(FnE3)
        MOV     R1, #hi(FnE3)
        BL      BcdFromInt
    ; B = ln(1 + u) + low digits of ln d + e ln10b (small)
        FnCall3 FnMul, FnE2, FnE3, FnkLn10b
        FnCall3 FnAdd, FnE4, FnE4, FnE2
    ; A = e ln10a + ln d; B takes what that sum rounds away, (e ln10a - A) + ln d
        FnCall3 FnMul, FnE3, FnE3, FnkLn10a
        MOV     R4, #lo(FnkLnD)
        MOV     R5, #hi(FnkLnD)
        ADD     ER4, ER14
        FnCall2 FnAdd, FnE1, FnE3
        FnCall3 FnSub, FnE3, FnE3, FnE1
        MOV     R4, #lo(FnkLnD)
        MOV     R5, #hi(FnkLnD)
        ADD     ER4, ER14
        FnCall2 FnAdd, FnE3, FnE3
        FnCall3 FnAdd, FnE4, FnE4, FnE3
    ; ln x = A + B, and what that rounds away, (A - ln x) + B (|A| >= |B| in both sums)
        FnCall3 FnAdd, FnE2, FnE1, FnE4
        FnCall3 FnSub, FnE1, FnE1, FnE2
        FnCall3 FnAdd, FnLnLow, FnE1, FnE4
        B       .out
.out:
    ; FnE2 = ln x
        CMP     R13, #0
        BNE     .log
        MOV     ER0, ER8
        MOV     R2, #lo(FnE2)
        MOV     R3, #hi(FnE2)
        BL      BcdCopy
        BAL     .ret
.log:
        MOV     ER0, ER8
        MOV     R2, #lo(FnE2)
        MOV     R3, #hi(FnE2)
        MOV     R4, #lo(FnkInvLn10)
        MOV     R5, #hi(FnkInvLn10)
        BL      FnMul
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; FnLn1p: ER0 = dst, ER2 = u > -1. dst = ln(1 + u), accurate also for small u. Uses FnE1-FnE7,
; FnA1-FnA4, FnWI and FnH5.
FnLn1p:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     ER0, ER10
        BL      FnIsSmallU
        BGE     .large
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      FnLn1pSmall
        BAL     .ret
.large:
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        MOV     ER2, ER10
        MOV     R4, #lo(FnkOne)
        MOV     R5, #hi(FnkOne)
        BL      FnAdd
    ; FnLnCore writes FnE1 before it is done with its argument: pass a copy
        FnCall2 BcdCopy, FnH5, FnE1
        MOV     ER0, ER8
        MOV     R2, #lo(FnH5)
        MOV     R3, #hi(FnH5)
        MOV     R4, #0
        BL      FnLnCore
.ret:
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Roots.
; ---------------------------------------------------------------------------------------------

; FnSqrtCore: ER0 = dst, ER2 = x >= 0. Newton's method on the mantissa scaled to [1, 100).
; Uses FnE1-FnE4.
FnSqrtCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        BL      BcdCopy
        L       R0, FnE1+7
        BNE     .nz
        MOV     ER0, ER8
        MOV     R2, #lo(FnE1)
        MOV     R3, #hi(FnE1)
        BL      BcdCopy
        B       .ret
.nz:
    ; e = 2k + (0 or 1): the mantissa keeps the odd part
        L       R0, FnE1+8
        MOV     R12, R0
        SRA     R12, #1
        MOV     R1, R12
        ADD     R1, R1
        SUB     R0, R1
        ST      R0, FnE1+8
        MOV     ER2, #2
        CMP     R0, #0
        BEQ     .guess
        MOV     ER2, #6
.guess:
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        BL      BcdFromInt
        MOV     R13, #7
.iter:
        BL      FnBreak
        FnCall3 FnDiv, FnE3, FnE1, FnE2
        FnCall3 FnAdd, FnE3, FnE3, FnE2
        FnCall3 FnMul, FnE2, FnE3, FnkHalf
        ADD     R13, #-1
        BNE     .iter
        MOV     R2, R12
        EXTBW   ER2
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        BL      FnAddExp
        MOV     ER0, ER8
        MOV     R2, #lo(FnE2)
        MOV     R3, #hi(FnE2)
        BL      BcdCopy
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; FnCbrtCore: ER0 = dst, ER2 = x (any sign). Newton's method on the mantissa scaled to
; [1, 1000). Uses FnE1-FnE4.
FnCbrtCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     R0, #lo(FnE1)
        MOV     R1, #hi(FnE1)
        BL      BcdCopy
        L       R0, FnE1+7
        BNE     .nz
        MOV     ER0, ER8
        MOV     R2, #lo(FnE1)
        MOV     R3, #hi(FnE1)
        BL      BcdCopy
        B       .ret
.nz:
        L       R14, FnE1+9
        MOV     R0, #0
        ST      R0, FnE1+9
    ; e + 102 = 3 (k + 34) + rest
        L       R0, FnE1+8
        EXTBW   ER0
        ADD     ER0, #51
        ADD     ER0, #51
        MOV     R2, #3
        DIV     ER0, R2
        ADD     R0, #-34
        MOV     R12, R0
        ST      R2, FnE1+8
        MOV     R0, #2
        CMP     R2, #0
        BEQ     .g
        MOV     R0, #4
        CMP     R2, #1
        BEQ     .g
        MOV     R0, #8
.g:
        MOV     R2, R0
        MOV     R3, #0
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        BL      BcdFromInt
        MOV     R0, #lo(FnE4)
        MOV     R1, #hi(FnE4)
        MOV     ER2, #3
        BL      BcdFromInt
        MOV     R13, #9
.iter:
        BL      FnBreak
    ; y = (2y + m / y^2) / 3
        FnCall3 FnMul, FnE3, FnE2, FnE2
        FnCall3 FnDiv, FnE3, FnE1, FnE3
        FnCall3 FnAdd, FnE3, FnE3, FnE2
        FnCall3 FnAdd, FnE3, FnE3, FnE2
        FnCall3 FnDiv, FnE2, FnE3, FnE4
        ADD     R13, #-1
        BNE     .iter
        MOV     R2, R12
        EXTBW   ER2
        MOV     R0, #lo(FnE2)
        MOV     R1, #hi(FnE2)
        BL      FnAddExp
        ST      R14, FnE2+9
        MOV     ER0, ER8
        MOV     R2, #lo(FnE2)
        MOV     R3, #hi(FnE2)
        BL      BcdCopy
.ret:
        POP     XR12
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Trigonometry.
; ---------------------------------------------------------------------------------------------

; FnSinT / FnCosT: ER0 = dst, ER2 = t (radians, |t| <= about pi/4). Use FnA1, FnA2.
FnSinT:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        MOV     ER4, ER2
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        BL      FnMul
        MOV     R4, #lo(FnkSinCoef)
        MOV     R5, #hi(FnkSinCoef)
        MOV     R6, #10
        FnCall2 FnHorner, FnA2, FnA1
        MOV     ER0, ER8
        MOV     R2, #lo(FnA2)
        MOV     R3, #hi(FnA2)
        MOV     ER4, ER10
        BL      FnMul
        POP     XR8
        POP     PC

FnCosT:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER4, ER2
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        BL      FnMul
        MOV     ER0, ER8
        MOV     R2, #lo(FnA1)
        MOV     R3, #hi(FnA1)
        MOV     R4, #lo(FnkCosCoef)
        MOV     R5, #hi(FnkCosCoef)
        MOV     R6, #11
        BL      FnHorner
        POP     XR8
        POP     PC

; FnTrigReduce: FnX = angle in the unit FuncWUnit. x = q quarter turns + t: FnH4 = t in
; radians (|t| <= about pi/4), FnH3 = t in degrees or grads (exact; 0 in radians),
; FuncWQuad = q mod 4. Too large an angle is a Math ERROR.
; Uses FnH1-FnH4.
FnTrigReduce:
        PUSH    LR
        FnCall2 BcdAbs, FnH1, FnX
        MOV     R4, #lo(FnkTrigLimit)
        MOV     R5, #hi(FnkTrigLimit)
        BL      FnUnitEntry
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        MOV     ER2, ER4
        BL      BcdCompare
        CMP     R0, #0xFF
        BEQ     .small
        B       FuncMathError
.small:
    ; q = floor(x / quarter + 1/2)
        MOV     R4, #lo(FnkInvQuarter)
        MOV     R5, #hi(FnkInvQuarter)
        BL      FnUnitEntry
        FnCall2 FnMul, FnH1, FnX
        FnCall3 FnAdd, FnH1, FnH1, FnkHalf
        FnCall2 FnFloor, FnH2, FnH1
        FnCall1 FnMod4, FnH2
        ST      R0, FuncWQuad
        L       R0, FuncWUnit
        CMP     R0, #FuncUnitRad
        BNE     .exact
    ; radians: t = x - q pi/2 with pi/2 in four parts (q times each of the first three is exact)
        FnCall3 FnMul, FnH1, FnH2, FnkHalfPi1
        FnCall3 FnSub, FnH4, FnX, FnH1
        FnCall3 FnMul, FnH1, FnH2, FnkHalfPi2
        FnCall3 FnSub, FnH4, FnH4, FnH1
        FnCall3 FnMul, FnH1, FnH2, FnkHalfPi3
        FnCall3 FnSub, FnH4, FnH4, FnH1
        FnCall3 FnMul, FnH1, FnH2, FnkHalfPi4
        FnCall3 FnSub, FnH4, FnH4, FnH1
    ; no exact angle to look at in radians
        MOV     R0, #lo(FnH3)
        MOV     R1, #hi(FnH3)
        MOV     R4, #10
        BL      BcdBufZero
        POP     PC
.exact:
    ; degrees and grads: x - q quarter is exact, then to radians
        MOV     R4, #lo(FnkQuarter)
        MOV     R5, #hi(FnkQuarter)
        BL      FnUnitEntry
        FnCall2 FnMul, FnH1, FnH2
        FnCall3 FnSub, FnH3, FnX, FnH1
        MOV     R4, #lo(FnkToRad)
        MOV     R5, #hi(FnkToRad)
        BL      FnUnitEntry
        FnCall2 FnMul, FnH4, FnH3
        POP     PC

; FnSinQuad: FnH4 = t, FnH3 (as FnTrigReduce leaves them), R0 = quarter turns n (0..3).
; FnR = sin(n quarter + t).
FnSinQuad:
        PUSH    LR
        PUSH    R0
        TB      R0.0
        BNE     .cos
    ; sin 30 degrees is exactly 1/2, so that sin 30, cos 60 ... give 0.5
        L       R0, FuncWUnit
        CMP     R0, #FuncUnitDeg
        BNE     .series
        MOV     R0, #lo(FnH3)
        MOV     R1, #hi(FnH3)
        MOV     ER2, #30
        BL      FnCmpInt
        CMP     R0, #0
        BEQ     .half
        MOV     R0, #lo(FnH3)
        MOV     R1, #hi(FnH3)
        MOV     ER2, #-30
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .series
        FnCall2 BcdNegate, FnR, FnkHalf
        BAL     .sign
.half:
        FnCall2 BcdCopy, FnR, FnkHalf
        BAL     .sign
.series:
        FnCall2 FnSinT, FnR, FnH4
        BAL     .sign
.cos:
        FnCall2 FnCosT, FnR, FnH4
.sign:
        POP     R0
        TB      R0.1
        BEQ     .done
        FnCall2 BcdNegate, FnR, FnR
.done:
        POP     PC

; FnToUnit: ER0 = dst, ER2 = angle in radians. dst = the angle in the unit FuncWUnit.
FnToUnit:
        PUSH    LR
        L       R4, FuncWUnit
        CMP     R4, #FuncUnitRad
        BNE     .conv
        BL      BcdCopy
        POP     PC
.conv:
        PUSH    ER0
        MOV     R4, #lo(FnkFromRad)
        MOV     R5, #hi(FnkFromRad)
        BL      FnUnitEntry
        POP     ER0
        BL      FnMul
        POP     PC

; FnQuarterTo: ER0 = dst. dst = a quarter turn in the unit FuncWUnit.
FnQuarterTo:
        PUSH    LR
        MOV     R4, #lo(FnkQuarter)
        MOV     R5, #hi(FnkQuarter)
        BL      FnUnitEntry
        MOV     ER2, ER4
        BL      BcdCopy
        POP     PC

; FnSixthTo: ER0 = dst. dst = a twelfth turn in the unit FuncWUnit.
FnSixthTo:
        PUSH    LR
        MOV     R4, #lo(FnkSixth)
        MOV     R5, #hi(FnkSixth)
        BL      FnUnitEntry
        MOV     ER2, ER4
        BL      BcdCopy
        POP     PC

; FnAtanCore: ER0 = dst, ER2 = x. dst = atan x in radians. Uses FnA1-FnA4.
FnAtanCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        MOV     ER8, ER0
        MOV     R12, #0
        L       R0, 9[ER2]
        BEQ     .pos
        MOV     R12, #1
.pos:
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        BL      BcdAbs
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        MOV     R2, #lo(FnkOne)
        MOV     R3, #hi(FnkOne)
        BL      BcdCompare
        CMP     R0, #1
        BNE     .le1
        FnCall3 FnDiv, FnA1, FnkOne, FnA1
        OR      R12, #2
.le1:
    ; c = x rounded to tenths, j = 10 c
        FnCall2 BcdCopy, FnA2, FnA1
        FnScale FnA2, 1
        FnCall3 FnAdd, FnA2, FnA2, FnkHalf
        FnCall2 BcdIntPart, FnA3, FnA2
        FnCall1 FnToSmallInt, FnA3
        MOV     R2, #10
        MUL     ER0, R2
        MOV     ER14, ER0
        FnScale FnA3, -1
    ; u = (x - c) / (1 + x c)
        FnCall3 FnMul, FnA2, FnA1, FnA3
        FnCall3 FnAdd, FnA2, FnA2, FnkOne
        FnCall3 FnSub, FnA4, FnA1, FnA3
        FnCall3 FnDiv, FnA4, FnA4, FnA2
        FnCall3 FnMul, FnA2, FnA4, FnA4
        MOV     R4, #lo(FnkAtanCoef)
        MOV     R5, #hi(FnkAtanCoef)
        MOV     R6, #9
        FnCall2 FnHorner, FnA1, FnA2
        FnCall3 FnMul, FnA1, FnA1, FnA4
        MOV     R4, #lo(FnkAtanJ)
        MOV     R5, #hi(FnkAtanJ)
        ADD     ER4, ER14
        FnCall2 FnAdd, FnA1, FnA1
        TB      R12.1
        BEQ     .noinv
        FnCall3 FnSub, FnA1, FnkHalfPi, FnA1
.noinv:
        TB      R12.0
        BEQ     .out
        FnCall2 BcdNegate, FnA1, FnA1
.out:
        MOV     ER0, ER8
        MOV     R2, #lo(FnA1)
        MOV     R3, #hi(FnA1)
        BL      BcdCopy
        POP     XR12
        POP     XR8
        POP     PC

; FnCmpInt: ER0 = record, ER2 = signed word n. Returns R0 as BcdCompare(record, n). Uses FnWI.
FnCmpInt:
        PUSH    LR
        PUSH    ER0
        MOV     R0, #lo(FnWI)
        MOV     R1, #hi(FnWI)
        BL      BcdFromInt
        POP     ER0
        MOV     R2, #lo(FnWI)
        MOV     R3, #hi(FnWI)
        BL      BcdCompare
        POP     PC

; FnSetSign: R0 != 0 negates FnR.
FnSetSign:
        PUSH    LR
        CMP     R0, #0
        BEQ     .done
        FnCall2 BcdNegate, FnR, FnR
.done:
        POP     PC

; ---------------------------------------------------------------------------------------------
; Public routines: powers, roots, exponentials and logarithms.
; ---------------------------------------------------------------------------------------------

; FuncSqrt: ER0 = dst, ER2 = x. dst = square root of x; x < 0 is a Math ERROR.
FuncSqrt:
        FnEnter
        FnLoadX
        L       R0, FnX+9
        BEQ     .ok
        B       FuncMathError
.ok:
        FnCall2 FnSqrtCore, FnR, FnX
        B       FuncDone

; FuncCbrt: ER0 = dst, ER2 = x. dst = cube root of x (any sign).
FuncCbrt:
        FnEnter
        FnLoadX
        FnCall2 FnCbrtCore, FnR, FnX
        B       FuncDone

; FuncExp: ER0 = dst, ER2 = x. dst = e^x.
FuncExp:
        FnEnter
        FnLoadX
        FnCall2 FnExpCore, FnR, FnX
        B       FuncDone

; FuncTenPow: ER0 = dst, ER2 = x. dst = 10^x.
FuncTenPow:
        FnEnter
        FnLoadX
        FnCall2 FnTenPowCore, FnR, FnX
        B       FuncDone

; FnPositiveX: a Math ERROR unless FnX > 0.
FnPositiveX:
        L       R0, FnX+7
        BEQ     .bad
        L       R0, FnX+9
        BNE     .bad
        RT
.bad:
        B       FuncMathError

; FuncLn: ER0 = dst, ER2 = x > 0. dst = ln x.
FuncLn:
        FnEnter
        FnLoadX
        BL      FnPositiveX
        MOV     R4, #0
        FnCall2 FnLnCore, FnR, FnX
        B       FuncDone

; FuncLog: ER0 = dst, ER2 = x > 0. dst = log10 x (exact for powers of ten).
FuncLog:
        FnEnter
        FnLoadX
        BL      FnPositiveX
        MOV     R4, #1
        FnCall2 FnLnCore, FnR, FnX
        B       FuncDone

; FuncLogB: ER0 = dst, ER2 = base b, stack word = x. dst = log to the base b of x; b <= 0,
; b = 1 and x <= 0 are Math ERRORs.
FuncLogB:
        FnEnter
        FnLoadX
        FnLoadY
        BL      FnPositiveX
        L       R0, FnY+7
        BEQ     .bad
        L       R0, FnY+9
        BNE     .bad
        MOV     R4, #0
        FnCall2 FnLnCore, FnH1, FnY
        MOV     R4, #0
        FnCall2 FnLnCore, FnH2, FnX
        FnCall3 FnDiv, FnR, FnH1, FnH2
        B       FuncDone
.bad:
        B       FuncMathError

; FuncPower: ER0 = dst (the base, and the result), ER2 = the exponent: dst = dst^src, as
; FuncPow.
FuncPower:
        FnEnter
        PUSH    ER2
        MOV     ER2, ER0
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        BL      BcdCopy
        POP     ER2
        MOV     R0, #lo(FnY)
        MOV     R1, #hi(FnY)
        BL      BcdCopy
        B       FnPowXY

; FuncPow: ER0 = dst, ER2 = x, stack word = y. dst = x^y. x < 0 needs a whole y; 0^y needs
; y > 0. Whole y with |y| <= 32 by repeated squaring (exact while the digits suffice), the
; rest as e^(y ln|x|) with y ln|x| carried to about 20 digits.
FuncPow:
        FnEnter
        FnLoadX
        FnLoadY
FnPowXY:
        L       R0, FnY+7
        BNE     .ynz
        L       R0, FnX+7
        BNE     .one
        B       FuncMathError
.one:
        FnCall2 BcdCopy, FnR, FnkOne
        B       FuncDone
.ynz:
        L       R0, FnX+7
        BNE     .xnz
        L       R0, FnY+9
        BEQ     .zero
        B       FuncMathError
.zero:
        FnCall2 BcdCopy, FnR, FnX
        B       FuncDone
.xnz:
        FnCall1 FnIsInt, FnY
        ST      R0, FuncWIsInt
        CMP     R0, #0
        BEQ     .real
        L       R0, FnY+8
        CMP     R0, #2
        BGES    .real
    ; whole y, |y| <= 32: the bits of |y| select the squares of x; for y < 0 the reciprocal
    ; of the power when it cannot overflow, else the power of 1/x
        FnCall1 FnToSmallInt, FnY
        MOV     ER12, ER0
        MOV     R15, #0
        TB      R13.7
        BEQ     .nabs
        MOV     R0, #0
        MOV     R1, #0
        SUB     R0, R12
        SUBC    R1, R13
        MOV     ER12, ER0
        MOV     R15, #1
.nabs:
        CMP     R12, #33
        BLT     .squaring
        B       .real
.squaring:
        FnCall2 BcdCopy, FnH1, FnX
        CMP     R15, #0
        BEQ     .npos
    ; safe when 1e-98 <= |x|^|y| < 1e99: (e + 1) |y| <= 99 for e >= 0, -e |y| <= 98 below
        L       R0, FnX+8
        MOV     R2, #99
        CMP     R0, #0
        BGES    .bigx
        NEG     R0
        MOV     R2, #98
        BAL     .limit
.bigx:
        ADD     R0, #1
.limit:
        MUL     ER0, R12
        MOV     R3, #0
        CMP     ER0, ER2
        BLE     .npos
.invbase:
        FnCall3 FnDiv, FnH1, FnkOne, FnX
        MOV     R15, #0
.npos:
        FnCall2 BcdCopy, FnR, FnkOne
.bit:
        BL      FnBreak
        TB      R12.0
        BEQ     .square
        FnCall3 FnMul, FnR, FnR, FnH1
.square:
        SRLC    R12, #1
        SRL     R13, #1
        MOV     R0, R12
        OR      R0, R13
        BEQ     .done
        FnCall3 FnMul, FnH1, FnH1, FnH1
        BAL     .bit
.done:
        CMP     R15, #0
        BEQ     .out
        FnCall3 FnDiv, FnR, FnkOne, FnR
.out:
        B       FuncDone
.real:
        MOV     R14, #0
        L       R0, FnX+9
        BEQ     .xpos
        L       R0, FuncWIsInt
        CMP     R0, #0
        BNE     .parity
        B       FuncMathError
.parity:
        FnCall1 FnMod4, FnY
        AND     R0, #1
        MOV     R14, R0
.xpos:
        FnCall2 BcdAbs, FnH1, FnX
        MOV     R4, #0
        FnCall2 FnLnCore, FnH2, FnH1
    ; y ln|x| beyond the range: the result overflows, or is 0 when the product is negative
        MOV     R0, #lo(FnY)
        MOV     R1, #hi(FnY)
        PUSH    ER0
        FnCall2 BcdMul, FnH3, FnH2
        ADD     SP, #2
        BGE     .split
        L       R0, FnH2+9
        L       R1, FnY+9
        XOR     R0, R1
        BNE     .under
        B       FuncMathError
.under:
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.split:
    ; y ln|x| to about 20 digits: y = y1 + y2 and ln|x| = h1 + h2 + FnLnLow with y1, h1 of
    ; 7 digits, so y1 h1 is exact and the rest is small
        FnCall2 BcdCopy, FnH4, FnY
        MOV     R0, #lo(FnH4)
        MOV     R1, #hi(FnH4)
        MOV     R2, #7
        BL      BcdClearFrom
        FnCall3 FnSub, FnH5, FnY, FnH4
        FnCall2 BcdCopy, FnH1, FnH2
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        MOV     R2, #7
        BL      BcdClearFrom
        FnCall3 FnSub, FnH2, FnH2, FnH1
    ; FnExpLow = y FnLnLow + y1 h2 + y2 h1 + y2 h2, FnH3 = y1 h1
        FnCall3 FnMul, FnExpLow, FnY, FnLnLow
        FnCall3 FnMul, FnH3, FnH4, FnH2
        FnCall3 FnAdd, FnExpLow, FnExpLow, FnH3
        FnCall3 FnMul, FnH3, FnH5, FnH1
        FnCall3 FnAdd, FnExpLow, FnExpLow, FnH3
        FnCall3 FnMul, FnH3, FnH5, FnH2
        FnCall3 FnAdd, FnExpLow, FnExpLow, FnH3
        FnCall3 FnMul, FnH3, FnH4, FnH1
        MOV     R4, #0
        FnCall2 FnExpAny, FnR, FnH3
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FuncRoot: ER0 = dst, ER2 = n, stack word = y. dst = the n-th root of y. y < 0 needs an odd
; whole n; n = 0 and 0 to a root index below 0 are Math ERRORs.
FuncRoot:
        FnEnter
        FnLoadX
        FnLoadY
        L       R0, FnX+7
        BNE     .nnz
        B       FuncMathError
.nnz:
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        MOV     ER2, #2
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .not2
        L       R0, FnY+9
        BEQ     .sqrt
        B       FuncMathError
.sqrt:
        FnCall2 FnSqrtCore, FnR, FnY
        B       FuncDone
.not2:
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        MOV     ER2, #3
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .general
        FnCall2 FnCbrtCore, FnR, FnY
        B       FuncDone
.general:
        L       R0, FnY+7
        BNE     .ynz
        L       R0, FnX+9
        BEQ     .zero
        B       FuncMathError
.zero:
        FnCall2 BcdCopy, FnR, FnY
        B       FuncDone
.ynz:
        MOV     R14, #0
        L       R0, FnY+9
        BEQ     .ypos
        FnCall1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .even
        FnCall1 FnMod4, FnX
        AND     R0, #1
        BNE     .odd
.even:
        B       FuncMathError
.odd:
        MOV     R14, #1
.ypos:
        FnCall2 BcdAbs, FnH1, FnY
        MOV     R4, #0
        FnCall2 FnLnCore, FnH2, FnH1
    ; q = ln|y| / n, and what it lacks: (ln|y| - q n + FnLnLow) / n, with q n from 7-digit
    ; halves q = q1 + q2, n = n1 + n2 (q1 n1 is exact). q beyond the range: the root
    ; overflows, or is 0 when q is negative.
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        PUSH    ER0
        FnCall2 BcdDiv, FnH3, FnH2
        ADD     SP, #2
        BGE     .quotient
        L       R0, FnH2+9
        L       R1, FnX+9
        XOR     R0, R1
        BNE     .tiny
        B       FuncMathError
.tiny:
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.quotient:
        FnCall2 BcdCopy, FnH4, FnH3
        MOV     R0, #lo(FnH4)
        MOV     R1, #hi(FnH4)
        MOV     R2, #7
        BL      BcdClearFrom
        FnCall3 FnSub, FnH5, FnH3, FnH4
        FnCall2 BcdCopy, FnA1, FnX
        MOV     R0, #lo(FnA1)
        MOV     R1, #hi(FnA1)
        MOV     R2, #7
        BL      BcdClearFrom
        FnCall3 FnSub, FnA2, FnX, FnA1
        FnCall3 FnMul, FnA3, FnH4, FnA1
        FnCall3 FnSub, FnH2, FnH2, FnA3
        FnCall3 FnMul, FnA3, FnH4, FnA2
        FnCall3 FnSub, FnH2, FnH2, FnA3
        FnCall3 FnMul, FnA3, FnH5, FnA1
        FnCall3 FnSub, FnH2, FnH2, FnA3
        FnCall3 FnMul, FnA3, FnH5, FnA2
        FnCall3 FnSub, FnH2, FnH2, FnA3
        FnCall3 FnAdd, FnH2, FnH2, FnLnLow
        FnCall3 FnDiv, FnExpLow, FnH2, FnX
        MOV     R4, #0
        FnCall2 FnExpAny, FnR, FnH3
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone
.bad:
        B       FuncMathError

; ---------------------------------------------------------------------------------------------
; Public routines: trigonometry (R4 = angle unit).
; ---------------------------------------------------------------------------------------------

; FuncSin / FuncCos / FuncTan: ER0 = dst, ER2 = x, R4 = unit. |x| must stay below 9e9 degrees
; (5e7 pi radians, 1e10 grads); tan at an odd multiple of a quarter turn is a Math ERROR.
FuncSin:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnTrigReduce
        L       R0, FuncWQuad
        BL      FnSinQuad
        B       FuncDone

FuncCos:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnTrigReduce
        L       R0, FuncWQuad
        ADD     R0, #1
        AND     R0, #3
        BL      FnSinQuad
        B       FuncDone

FuncTan:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnTrigReduce
    ; an eighth turn (45 degrees, 50 grads) from a quarter: exactly 1 or -1
        L       R0, FuncWUnit
        CMP     R0, #FuncUnitRad
        BEQ     .series
        MOV     R12, #45
        CMP     R0, #FuncUnitDeg
        BEQ     .eighth
        MOV     R12, #50
.eighth:
        MOV     R13, #0
        MOV     R2, R12
        MOV     R3, #0
        FnCall1 FnCmpInt, FnH3
        CMP     R0, #0
        BEQ     .one
        MOV     R13, #1
        MOV     R2, #0
        MOV     R3, #0
        SUB     R2, R12
        SUBC    R3, R3
        FnCall1 FnCmpInt, FnH3
        CMP     R0, #0
        BNE     .series
.one:
        FnCall2 BcdCopy, FnR, FnkOne
        L       R0, FuncWQuad
        AND     R0, #1
        XOR     R0, R13
        BL      FnSetSign
        B       FuncDone
.series:
        FnCall2 FnSinT, FnH1, FnH4
        FnCall2 FnCosT, FnH2, FnH4
        L       R0, FuncWQuad
        TB      R0.0
        BNE     .odd
        FnCall3 FnDiv, FnR, FnH1, FnH2
        B       FuncDone
.odd:
        FnCall3 FnDiv, FnR, FnH2, FnH1
        FnCall2 BcdNegate, FnR, FnR
        B       FuncDone

; FuncAtan: ER0 = dst, ER2 = x, R4 = unit. dst = atan x in the unit.
FuncAtan:
        FnEnter
        FnSetUnit
        FnLoadX
        FnCall2 FnAtanCore, FnH1, FnX
        FnCall2 FnToUnit, FnR, FnH1
        B       FuncDone

; FnAbsXVsOne: FnH1 = |FnX|; returns R0 = BcdCompare(FnH1, 1).
FnAbsXVsOne:
        PUSH    LR
        FnCall2 BcdAbs, FnH1, FnX
        FnCall2 BcdCompare, FnH1, FnkOne
        POP     PC

; FnCoSide: FnH3 = sqrt((1 - FnH1) (1 + FnH1)), exact differences near |x| = 1.
FnCoSide:
        PUSH    LR
        FnCall3 FnSub, FnH2, FnkOne, FnH1
        FnCall3 FnAdd, FnH3, FnkOne, FnH1
        FnCall3 FnMul, FnH2, FnH2, FnH3
        FnCall2 FnSqrtCore, FnH3, FnH2
        POP     PC

; FuncAsin: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAsin:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnAbsXVsOne
        CMP     R0, #0xFF
        BEQ     .inside
        CMP     R0, #0
        BEQ     .edge
        B       FuncMathError
.edge:
        FnCall1 FnQuarterTo, FnR
        L       R0, FnX+9
        BL      FnSetSign
        B       FuncDone
.inside:
    ; asin 0.5 is exactly a twelfth turn
        FnCall2 BcdCompare, FnH1, FnkHalf
        CMP     R0, #0
        BNE     .general
        FnCall1 FnSixthTo, FnR
        L       R0, FnX+9
        BL      FnSetSign
        B       FuncDone
.general:
        BL      FnCoSide
        FnCall3 FnDiv, FnH2, FnX, FnH3
        FnCall2 FnAtanCore, FnH1, FnH2
        FnCall2 FnToUnit, FnR, FnH1
        B       FuncDone

; FuncAcos: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAcos:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnAbsXVsOne
        CMP     R0, #0xFF
        BEQ     .inside
        CMP     R0, #0
        BEQ     .edge
        B       FuncMathError
.edge:
        L       R0, FnX+9
        BNE     .half
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.half:
        FnCall1 FnQuarterTo, FnH1
        FnCall3 FnAdd, FnR, FnH1, FnH1
        B       FuncDone
.inside:
        L       R0, FnX+7
        BNE     .nz
        FnCall1 FnQuarterTo, FnR
        B       FuncDone
.nz:
    ; acos of +-0.5 is exactly two or four twelfths of a turn
        FnCall2 BcdCompare, FnH1, FnkHalf
        CMP     R0, #0
        BNE     .general
        FnCall1 FnSixthTo, FnH2
        FnCall3 FnAdd, FnR, FnH2, FnH2
        L       R0, FnX+9
        BEQ     .twelfths
        FnCall3 FnAdd, FnR, FnR, FnR
.twelfths:
        B       FuncDone
.general:
        BL      FnCoSide
        FnCall3 FnDiv, FnH2, FnH3, FnH1
        FnCall2 FnAtanCore, FnH4, FnH2
        L       R0, FnX+9
        BEQ     .conv
        FnCall3 FnSub, FnH4, FnkPi, FnH4
.conv:
        FnCall2 FnToUnit, FnR, FnH4
        B       FuncDone

; FuncPol: ER0 = dst (two records: r, then theta), ER2 = x, stack word = y, R4 = unit.
; r = sqrt(x^2 + y^2) without squaring the larger one; theta in (-half turn, half turn].
; Pol(0, 0) gives r = 0, theta = 0.
FuncPol:
        FnEnter
        FnSetUnit
        FnLoadX
        FnLoadY
        FnCall2 BcdAbs, FnH1, FnX
        FnCall2 BcdAbs, FnH2, FnY
        FnCall2 BcdCompare, FnH1, FnH2
        CMP     R0, #0xFF
        BNE     .ordered
        FnCall2 BcdCopy, FnH3, FnH1
        FnCall2 BcdCopy, FnH1, FnH2
        FnCall2 BcdCopy, FnH2, FnH3
.ordered:
        L       R0, FnH1+7
        BNE     .nz
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        MOV     R4, #20
        BL      BcdBufZero
        B       FuncDone2
.nz:
        FnCall3 FnDiv, FnH3, FnH2, FnH1
        FnCall3 FnMul, FnH3, FnH3, FnH3
        FnCall3 FnAdd, FnH3, FnH3, FnkOne
        FnCall2 FnSqrtCore, FnH4, FnH3
        FnCall3 FnMul, FnR, FnH1, FnH4
    ; theta
        L       R0, FnX+7
        BNE     .xnz
        FnCall1 FnQuarterTo, FnR2
        L       R0, FnY+9
        BEQ     .out
        FnCall2 BcdNegate, FnR2, FnR2
        B       FuncDone2
.xnz:
    ; |y| > |x|: a quarter turn (with y's sign) - atan(x / y), so that y / x cannot overflow
        FnCall2 BcdAbs, FnH1, FnX
        FnCall2 BcdAbs, FnH2, FnY
        FnCall2 BcdCompare, FnH1, FnH2
        CMP     R0, #0xFF
        BNE     .flat
        FnCall3 FnDiv, FnH1, FnX, FnY
        FnCall2 FnAtanCore, FnH2, FnH1
        FnCall2 FnToUnit, FnH3, FnH2
        FnCall1 FnQuarterTo, FnR2
        L       R0, FnY+9
        BEQ     .steep
        FnCall2 BcdNegate, FnR2, FnR2
.steep:
        FnCall3 FnSub, FnR2, FnR2, FnH3
        B       FuncDone2
.flat:
        FnCall3 FnDiv, FnH1, FnY, FnX
        FnCall2 FnAtanCore, FnH2, FnH1
        FnCall2 FnToUnit, FnR2, FnH2
        L       R0, FnX+9
        BEQ     .out
        FnCall1 FnQuarterTo, FnH3
        FnCall3 FnAdd, FnH3, FnH3, FnH3
        L       R0, FnY+9
        BNE     .minus
        FnCall3 FnAdd, FnR2, FnR2, FnH3
        B       FuncDone2
.minus:
        FnCall3 FnSub, FnR2, FnR2, FnH3
.out:
        B       FuncDone2

; FuncRec: ER0 = dst (two records: x, then y), ER2 = r, stack word = theta, R4 = unit.
FuncRec:
        FnEnter
        FnSetUnit
        FnLoadX
        FnLoadY
        FnCall2 BcdCopy, FnH5, FnX
        FnCall2 BcdCopy, FnX, FnY
        BL      FnTrigReduce
        L       R0, FuncWQuad
        ADD     R0, #1
        AND     R0, #3
        BL      FnSinQuad
        FnCall2 BcdCopy, FnH1, FnR
        L       R0, FuncWQuad
        BL      FnSinQuad
        FnCall2 BcdCopy, FnH2, FnR
        FnCall3 FnMul, FnR, FnH5, FnH1
        FnCall3 FnMul, FnR2, FnH5, FnH2
        B       FuncDone2

; FuncAngleConvert: ER0 = dst, ER2 = x, R4 = the unit of the result, R5 = the unit of x.
; dst = x converted (degrees and grads through the exact factor 0.9, radians by one product).
FuncAngleConvert:
        FnEnter
        FnSetUnit
        CMP     R5, #3
        BLT     .from
        MOV     R5, #0
.from:
        MOV     R12, R5
        FnLoadX
        L       R0, FuncWUnit
        CMP     R0, R12
        BEQ     .same
        CMP     R0, #FuncUnitRad
        BEQ     .torad
        CMP     R12, #FuncUnitRad
        BEQ     .fromrad
    ; degrees <-> grads
        CMP     R0, #FuncUnitDeg
        BEQ     .todeg
        FnCall3 FnDiv, FnR, FnX, FnkNineTenths
        B       FuncDone
.todeg:
        FnCall3 FnMul, FnR, FnX, FnkNineTenths
        B       FuncDone
.torad:
    ; x in the unit R12 times one such unit in radians
        MOV     R6, R12
        MOV     R7, #10
        MUL     ER6, R7
        MOV     R4, #lo(FnkToRad)
        MOV     R5, #hi(FnkToRad)
        ADD     ER4, ER6
        FnCall2 FnMul, FnR, FnX
        B       FuncDone
.fromrad:
        FnCall2 FnToUnit, FnR, FnX
        B       FuncDone
.same:
        FnCall2 BcdCopy, FnR, FnX
        B       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: hyperbolic functions.
; ---------------------------------------------------------------------------------------------

; FnHypPrep: FnH1 = |FnX|, R14 = sign of FnX, R0 = BcdCompare(FnH1, 20) (beyond 20,
; e^-2|x| is below the 15th digit).
FnHypPrep:
        PUSH    LR
        L       R14, FnX+9
        FnCall2 BcdAbs, FnH1, FnX
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        MOV     ER2, #20
        BL      FnCmpInt
        POP     PC

; FnHalfExp: ER0 = dst. dst = e^FnH1 / 2.
FnHalfExp:
        MOV     R2, #lo(FnH1)
        MOV     R3, #hi(FnH1)
        B       FnExpHalf

; FnExpPair: FnH2 = e^FnH1, FnH3 = e^-FnH1.
FnExpPair:
        PUSH    LR
        FnCall2 FnExpCore, FnH2, FnH1
        FnCall3 FnDiv, FnH3, FnkOne, FnH2
        POP     PC

; FnSinhSeries: ER0 = dst. dst = sinh FnH1 by its series (for FnH1 < 1). Uses FnH4, FnH5.
FnSinhSeries:
        PUSH    LR
        PUSH    ER0
        FnCall3 FnMul, FnH4, FnH1, FnH1
        MOV     R4, #lo(FnkSinhCoef)
        MOV     R5, #hi(FnkSinhCoef)
        MOV     R6, #11
        FnCall2 FnHorner, FnH5, FnH4
        POP     ER0
        MOV     R2, #lo(FnH5)
        MOV     R3, #hi(FnH5)
        MOV     R4, #lo(FnH1)
        MOV     R5, #hi(FnH1)
        BL      FnMul
        POP     PC

; FuncSinh: ER0 = dst, ER2 = x.
FuncSinh:
        FnEnter
        FnLoadX
        BL      FnHypPrep
        CMP     R0, #0xFF
        BEQ     .notlarge
        FnCall1 FnHalfExp, FnR
        BAL     .sign
.notlarge:
        L       R0, FnH1+8
        CMP     R0, #0
        BGES    .mid
        FnCall1 FnSinhSeries, FnR
        BAL     .sign
.mid:
        BL      FnExpPair
        FnCall3 FnSub, FnR, FnH2, FnH3
        FnCall3 FnMul, FnR, FnR, FnkHalf
.sign:
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FuncCosh: ER0 = dst, ER2 = x.
FuncCosh:
        FnEnter
        FnLoadX
        BL      FnHypPrep
        CMP     R0, #0xFF
        BEQ     .notlarge
        FnCall1 FnHalfExp, FnR
        B       FuncDone
.notlarge:
        BL      FnExpPair
        FnCall3 FnAdd, FnR, FnH2, FnH3
        FnCall3 FnMul, FnR, FnR, FnkHalf
        B       FuncDone

; FuncTanh: ER0 = dst, ER2 = x.
FuncTanh:
        FnEnter
        FnLoadX
        BL      FnHypPrep
        CMP     R0, #0xFF
        BEQ     .notlarge
        FnCall2 BcdCopy, FnR, FnkOne
        BAL     .sign
.notlarge:
        L       R0, FnH1+8
        CMP     R0, #0
        BGES    .mid
    ; small: sinh by its series over cosh
        FnCall1 FnSinhSeries, FnR2
        BL      FnExpPair
        FnCall3 FnAdd, FnH2, FnH2, FnH3
        FnCall3 FnMul, FnH2, FnH2, FnkHalf
        FnCall3 FnDiv, FnR, FnR2, FnH2
        BAL     .sign
.mid:
    ; (e^2x - 1) / (e^2x + 1)
        FnCall3 FnAdd, FnH1, FnH1, FnH1
        FnCall2 FnExpCore, FnH2, FnH1
        FnCall3 FnSub, FnH3, FnH2, FnkOne
        FnCall3 FnAdd, FnH2, FnH2, FnkOne
        FnCall3 FnDiv, FnR, FnH3, FnH2
.sign:
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FnLnPlusLn2: FnR = ln FnH1 + ln 2 (asinh and acosh of huge arguments).
FnLnPlusLn2:
        PUSH    LR
        MOV     R4, #0
        FnCall2 FnLnCore, FnR, FnH1
        FnCall3 FnAdd, FnR, FnR, FnkLn2
        POP     PC

; FuncAsinh: ER0 = dst, ER2 = x. ln(1 + u), u = |x| + x^2 / (1 + sqrt(1 + x^2)).
FuncAsinh:
        FnEnter
        FnLoadX
        L       R14, FnX+9
        FnCall2 BcdAbs, FnH1, FnX
        L       R0, FnH1+8
        CMP     R0, #20
        BLTS    .normal
        BL      FnLnPlusLn2
        BAL     .sign
.normal:
        FnCall3 FnMul, FnH2, FnH1, FnH1
        FnCall3 FnAdd, FnH3, FnH2, FnkOne
        FnCall2 FnSqrtCore, FnH4, FnH3
        FnCall3 FnAdd, FnH4, FnH4, FnkOne
        FnCall3 FnDiv, FnH2, FnH2, FnH4
        FnCall3 FnAdd, FnH2, FnH2, FnH1
        FnCall2 FnLn1p, FnR, FnH2
.sign:
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FuncAcosh: ER0 = dst, ER2 = x >= 1. ln(1 + u), u = (x - 1) + sqrt((x - 1)(x + 1)).
FuncAcosh:
        FnEnter
        FnLoadX
        FnCall2 BcdCompare, FnX, FnkOne
        CMP     R0, #0xFF
        BNE     .ok
        B       FuncMathError
.ok:
        FnCall2 BcdCopy, FnH1, FnX
        L       R0, FnH1+8
        CMP     R0, #20
        BLTS    .normal
        BL      FnLnPlusLn2
        B       FuncDone
.normal:
        FnCall3 FnSub, FnH1, FnX, FnkOne
        FnCall3 FnAdd, FnH2, FnX, FnkOne
        FnCall3 FnMul, FnH2, FnH2, FnH1
        FnCall2 FnSqrtCore, FnH3, FnH2
        FnCall3 FnAdd, FnH3, FnH3, FnH1
        FnCall2 FnLn1p, FnR, FnH3
        B       FuncDone

; FuncAtanh: ER0 = dst, ER2 = x, |x| < 1. ln(1 + u) / 2, u = 2|x| / (1 - |x|).
FuncAtanh:
        FnEnter
        FnLoadX
        BL      FnAbsXVsOne
        CMP     R0, #0xFF
        BEQ     .ok
        B       FuncMathError
.ok:
        L       R14, FnX+9
        FnCall3 FnSub, FnH2, FnkOne, FnH1
        FnCall3 FnAdd, FnH3, FnH1, FnH1
        FnCall3 FnDiv, FnH3, FnH3, FnH2
        FnCall2 FnLn1p, FnR, FnH3
        FnCall3 FnMul, FnR, FnR, FnkHalf
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: factorial, permutations, combinations, constants.
; ---------------------------------------------------------------------------------------------

; FuncFact (also FuncFactorial): ER0 = dst, ER2 = n, a whole number 0..69.
FuncFactorial:
FuncFact:
        FnEnter
        FnLoadX
        FnCall1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .bad
        L       R0, FnX+9
        BNE     .bad
        MOV     R0, #lo(FnX)
        MOV     R1, #hi(FnX)
        MOV     R2, #69
        MOV     R3, #0
        BL      FnCmpInt
        CMP     R0, #1
        BEQ     .bad
        FnCall1 BcdToInt, FnX
        MOV     R2, #10
        MUL     ER0, R2
        MOV     R2, #lo(FnkFact)
        MOV     R3, #hi(FnkFact)
        ADD     ER2, ER0
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        BL      BcdCopy
        B       FuncDone
.bad:
        B       FuncMathError

; FnCheckNR: FnX = n, FnY = r must be whole, 0 <= r <= n < 1e10.
FnCheckNR:
        PUSH    LR
        FnCall1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .bad
        FnCall1 FnIsInt, FnY
        CMP     R0, #0
        BEQ     .bad
        L       R0, FnY+9
        BNE     .bad
        L       R0, FnX+8
        CMP     R0, #10
        BGES    .bad
        FnCall2 BcdCompare, FnY, FnX
        CMP     R0, #1
        BEQ     .bad
        POP     PC
.bad:
        B       FuncMathError

; FuncNPr: ER0 = dst, ER2 = n, stack word = r. dst = n (n-1) ... (n-r+1).
FuncNPr:
        FnEnter
        FnLoadX
        FnLoadY
        BL      FnCheckNR
        FnCall2 BcdCopy, FnR, FnkOne
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        MOV     R4, #10
        BL      BcdBufZero
.loop:
        FnCall2 BcdCompare, FnH1, FnY
        CMP     R0, #0
        BEQ     .done
        BL      FnBreak
        FnCall3 FnSub, FnH2, FnX, FnH1
        FnCall3 FnMul, FnR, FnR, FnH2
        FnCall3 FnAdd, FnH1, FnH1, FnkOne
        BAL     .loop
.done:
        B       FuncDone

; FuncNCr: ER0 = dst, ER2 = n, stack word = r. dst = n! / (r! (n-r)!), built as
; prod (n - r' + k) / k over k = 1..r', r' = min(r, n - r): whole at every step.
FuncNCr:
        FnEnter
        FnLoadX
        FnLoadY
        BL      FnCheckNR
        FnCall3 FnSub, FnH3, FnX, FnY
        FnCall2 BcdCompare, FnH3, FnY
        CMP     R0, #0xFF
        BEQ     .small
        FnCall2 BcdCopy, FnH3, FnY
.small:
        FnCall3 FnSub, FnH4, FnX, FnH3
        FnCall2 BcdCopy, FnR, FnkOne
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        MOV     R4, #10
        BL      BcdBufZero
.loop:
        FnCall2 BcdCompare, FnH1, FnH3
        CMP     R0, #0
        BEQ     .done
        BL      FnBreak
        FnCall3 FnAdd, FnH1, FnH1, FnkOne
        FnCall3 FnAdd, FnH2, FnH4, FnH1
        FnCall3 FnMul, FnR, FnR, FnH2
        FnCall3 FnDiv, FnR, FnR, FnH1
        BAL     .loop
.done:
        B       FuncDone

; FuncPi / FuncE: ER0 = dst. dst = pi / e.
FuncPi:
        FnEnter
        FnCall2 BcdCopy, FnR, FnkPi
        B       FuncDone

FuncE:
        FnEnter
        FnCall2 BcdCopy, FnR, FnkE
        B       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: degrees-minutes-seconds and random numbers.
; ---------------------------------------------------------------------------------------------

; FuncToDms: ER0 = dst (three records: degrees, minutes, seconds), ER2 = x (degrees as a
; decimal). Degrees and minutes are whole; seconds are rounded to 10 decimals, with the carry
; into minutes and degrees. A negative x gives three parts that are all negative (or 0).
FuncToDms:
        FnEnter
        FnLoadX
        L       R14, FnX+9
        FnCall2 BcdAbs, FnH1, FnX
        FnCall2 BcdIntPart, FnR, FnH1
        FnCall3 FnSub, FnH2, FnH1, FnR
        FnCall3 FnMul, FnH2, FnH2, FnkSixty
        FnCall2 BcdIntPart, FnR2, FnH2
        FnCall3 FnSub, FnH3, FnH2, FnR2
        FnCall3 FnMul, FnR3, FnH3, FnkSixty
        L       R0, FnR3+7
        BEQ     .signs
    ; round to 10 decimals: 11 + exponent significant digits
        L       R4, FnR3+8
        ADD     R4, #11
        CMP     R4, #0
        BGTS    .round
    ; less than 1e-10: no seconds at all
        MOV     R0, #lo(FnR3)
        MOV     R1, #hi(FnR3)
        MOV     R4, #10
        BL      BcdBufZero
        BAL     .signs
.round:
        FnCall2 BcdRound, FnR3, FnR3
        FnCall2 BcdCompare, FnR3, FnkSixty
        CMP     R0, #0xFF
        BEQ     .signs
        FnCall3 FnSub, FnR3, FnR3, FnkSixty
        FnCall3 FnAdd, FnR2, FnR2, FnkOne
        FnCall2 BcdCompare, FnR2, FnkSixty
        CMP     R0, #0xFF
        BEQ     .signs
        FnCall3 FnSub, FnR2, FnR2, FnkSixty
        FnCall3 FnAdd, FnR, FnR, FnkOne
.signs:
        CMP     R14, #0
        BEQ     .done
        FnCall2 BcdNegate, FnR, FnR
        FnCall2 BcdNegate, FnR2, FnR2
        FnCall2 BcdNegate, FnR3, FnR3
.done:
        B       FuncDone3

; FuncFromDms: ER0 = dst, ER2 = three records (degrees, minutes, seconds). dst = d + m/60 +
; s/3600; when any part is negative, the sum of the magnitudes, negated.
FuncFromDms:
        FnEnter
        MOV     R14, #0
        MOV     ER8, ER2
        MOV     R0, #lo(FnH1)
        MOV     R1, #hi(FnH1)
        BL      BcdAbs
        MOV     ER2, ER8
        ADD     ER2, #10
        MOV     R0, #lo(FnH2)
        MOV     R1, #hi(FnH2)
        BL      BcdAbs
        MOV     ER2, ER8
        ADD     ER2, #20
        MOV     R0, #lo(FnH3)
        MOV     R1, #hi(FnH3)
        BL      BcdAbs
        L       R0, 9[ER8]
        OR      R14, R0
        L       R0, 19[ER8]
        OR      R14, R0
        L       R0, 29[ER8]
        OR      R14, R0
        FnCall3 FnDiv, FnH3, FnH3, FnkSixty
        FnCall3 FnAdd, FnH2, FnH2, FnH3
        FnCall3 FnDiv, FnH2, FnH2, FnkSixty
        FnCall3 FnAdd, FnR, FnH1, FnH2
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FuncRand: ER0 = dst. dst = a random number 0.000 .. 0.999 (three decimals, evenly spread)
; from the seed word FuncRandSeed: seed = seed * 25173 + 13849 (mod 2^16), its top ten bits
; taken when they are below 1000, else the next step.
FuncRand:
        FnEnter
.step:
        L       ER0, FuncRandSeed
        MOV     R6, #0x55
        MOV     R2, R0
        MUL     ER2, R6
        MOV     R4, R1
        MUL     ER4, R6
        ADD     R3, R4
        MOV     R6, #0x62
        MOV     R4, R0
        MUL     ER4, R6
        ADD     R3, R4
        MOV     R4, #0x19
        MOV     R5, #0x36
        ADD     ER2, ER4
        ST      ER2, FuncRandSeed
        SRLC    R2, #6
        SRL     R3, #6
        MOV     R4, #0xE8
        MOV     R5, #0x03
        CMP     ER2, ER4
        BGE     .step
        MOV     R0, #lo(FnR)
        MOV     R1, #hi(FnR)
        BL      BcdFromInt
        FnScale FnR, -3
        B       FuncDone
