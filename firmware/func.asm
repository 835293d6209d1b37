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
; This file holds what the routines share (work area, macros, exits, the unwinding arithmetic
; and small helpers) and includes the routines by subject: func_explog.asm (e^x, 10^x, logs,
; hyperbolics), func_power.asm (roots, powers), func_trig.asm (trigonometry, Pol/Rec, angle
; units), func_comb.asm (factorial, nPr, nCr) and func_misc.asm (pi, e, DMS, Ran#).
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
    include "macros.inc"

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

; Adds the constant k (-64..63) to the exponent of record d (FnAddExp).
    macro FnScale d, k
        LoadEr0 \d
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
        Call1 BcdCopy, FnX
    endm

; FnY = the record the stack word argument points to.
    macro FnLoadY
        FnArg2
        MOV     ER2, ER0
        Call1 BcdCopy, FnY
    endm

; fn with ER0 = d, ER2 = the number at ER10 (where the exp and log cores keep their
; argument), ER4 = b.
    macro FnCallX fn, d, b
        LoadEr0 \d
        MOV     ER2, ER10
        LoadEr4 \b
        BL      \fn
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
        LoadEr2 FnR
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

; FnSplit: ER0 = hi, ER2 = x, ER4 = lo (lo may be x): hi = x cut after its 7th digit, lo =
; x - hi, exactly; a product of two such halves is exact. For the double-length remainders of
; ln and x^y.
FnSplit:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER10, ER2
        PUSH    ER4
        BL      BcdCopy
        MOV     ER0, ER8
        MOV     R2, #7
        BL      BcdClearFrom
        POP     ER0
        MOV     ER2, ER10
        MOV     ER4, ER8
        BL      FnSub
        POP     XR8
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
        LoadEr4 -99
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
        LoadEr4 FnkOne
        BL      FnSub
.done:
        POP     XR8
        POP     PC

; FnIsInt: ER0 = record. Returns R0 = 1 when it is an integer, else 0.
FnIsInt:
        PUSH    LR
        MOV     ER2, ER0
        Call1 BcdFracPart, FnWI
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

; The functions, by subject.
        include "func_explog.asm"
        include "func_power.asm"
        include "func_trig.asm"
        include "func_comb.asm"
        include "func_misc.asm"
