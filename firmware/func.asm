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
    mov     r0, #lo(\d)
    mov     r1, #hi(\d)
    mov     r2, #lo(\a)
    mov     r3, #hi(\a)
    mov     r4, #lo(\b)
    mov     r5, #hi(\b)
    bl      \fn
    endm

; ER0 = d, ER2 = a, then BL fn.
    macro FnCall2 fn, d, a
    mov     r0, #lo(\d)
    mov     r1, #hi(\d)
    mov     r2, #lo(\a)
    mov     r3, #hi(\a)
    bl      \fn
    endm

; ER0 = d, then BL fn.
    macro FnCall1 fn, d
    mov     r0, #lo(\d)
    mov     r1, #hi(\d)
    bl      \fn
    endm

; Adds the constant k (-64..63) to the exponent of record d (FnAddExp).
    macro FnScale d, k
    mov     r0, #lo(\d)
    mov     r1, #hi(\d)
    mov     er2, #\k
    bl      FnAddExp
    endm

; Public entry: saves LR and R8-R15, the destination and SP (for FuncThrow). Leaves ER0-ER4.
    macro FnEnter
    push    lr
    push    xr8
    push    xr12
    st      er0, FuncWDst
    mov     er6, sp
    st      er6, FuncWSp
    endm

; ER0 = the stack word argument of a public routine (after FnEnter).
    macro FnArg2
    mov     er6, sp
    l       er0, 12[er6]
    endm

; FnX = the record at ER2 (the first argument).
    macro FnLoadX
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    bl      BcdCopy
    endm

; FnY = the record the stack word argument points to.
    macro FnLoadY
    FnArg2
    mov     er2, er0
    mov     r0, #lo(FnY)
    mov     r1, #hi(FnY)
    bl      BcdCopy
    endm

; Stores R4 (the angle unit) as 0..2.
    macro FnSetUnit
    cmp     r4, #3
    blt     .unit\@
    mov     r4, #0
.unit\@:
    st      r4, FuncWUnit
    endm

; The break check the loops call, unless the including program brought its own: C = 1 when the
; host reports the break key.
    ifndef FuncCheckBreak
FuncCheckBreak:
    push    lr
    bl      RequestCheckBreak
    beq     .go
    sc
    pop     pc
.go:
    rc
    pop     pc
    endif

; ---------------------------------------------------------------------------------------------
; Exits of the public routines.
; ---------------------------------------------------------------------------------------------

; FuncThrow: ends the running public routine with C = 1, R0 = error code (R0 as it is).
FuncThrow:
    l       er2, FuncWSp
    mov     sp, er2
    pop     xr12
    pop     xr8
    sc
    pop     pc

; FuncDone: the destination = FnR; FuncDone2: two records FnR, FnR2; FuncDone3: three.
FuncDone:
    mov     r6, #10
    bal     FuncDoneN
FuncDone2:
    mov     r6, #20
    bal     FuncDoneN
FuncDone3:
    mov     r6, #30
FuncDoneN:
    l       er2, FuncWSp
    mov     sp, er2
    l       er0, FuncWDst
    mov     r2, #lo(FnR)
    mov     r3, #hi(FnR)
    mov     r4, r6
    bl      BcdBufCopy
    mov     r0, #0
    rc
    pop     xr12
    pop     xr8
    pop     pc

; FuncMathError: ends the running public routine with a Math ERROR.
FuncMathError:
    mov     r0, #BcdErrMath
    b       FuncThrow

; ---------------------------------------------------------------------------------------------
; Arithmetic that unwinds on an error: ER0 = dst, ER2 = a, ER4 = b.
; ---------------------------------------------------------------------------------------------
FnMul:
    push    lr
    push    er4
    bl      BcdMul
    bal     FnOpEnd
FnDiv:
    push    lr
    push    er4
    bl      BcdDiv
    bal     FnOpEnd
FnAdd:
    push    lr
    push    er4
    bl      BcdAdd
    bal     FnOpEnd
FnSub:
    push    lr
    push    er4
    bl      BcdSub
FnOpEnd:
    add     sp, #2
    bge     .ok
    b       FuncThrow
.ok:
    pop     pc

; FnBreak: asks FuncCheckBreak and unwinds with FuncErrBreak when it says stop.
FnBreak:
    push    lr
    bl      FuncCheckBreak
    bge     .go
    mov     r0, #FuncErrBreak
    b       FuncThrow
.go:
    pop     pc

; FnAddExp: ER0 = record, ER2 = signed word k. Multiplies the record by 10^k: an exponent
; above 99 unwinds with a Math ERROR, one below -99 makes the record 0.
FnAddExp:
    l       r4, 7[er0]
    beq     .done
    l       r6, 8[er0]
    extbw   er6
    add     er6, er2
    mov     r4, #99
    mov     r5, #0
    cmp     er6, er4
    bgts    .over
    mov     r4, #lo(-99)
    mov     r5, #hi(-99)
    cmp     er6, er4
    blts    .under
    st      r6, 8[er0]
.done:
    rt
.under:
    mov     r4, #10
    b       BcdBufZero
.over:
    b       FuncMathError

; FnDigitAt: ER4 = record, R2 = digit index (d0 = 0). Returns R0 = the digit (0 past d15).
; Clobbers R1.
FnDigitAt:
    cmp     r2, #16
    bge     .none
    mov     r0, r2
    srl     r0, #1
    mov     r1, #7
    sub     r1, r0
    mov     r0, r1
    mov     r1, #0
    add     er0, er4
    l       r0, [er0]
    tb      r2.0
    bne     .low
    srl     r0, #4
    rt
.low:
    and     r0, #0x0F
    rt
.none:
    mov     r0, #0
    rt

; FnMod4: ER0 = an integer record. Returns R0 = the integer modulo 4 (0..3, also when it is
; negative). Clobbers R0-R7.
FnMod4:
    push    lr
    mov     er4, er0
    mov     r6, #0
    l       r0, 7[er4]
    beq     .done
    l       r7, 8[er4]
    mov     r2, r7
    bl      FnDigitAt
    mov     r6, r0
    cmp     r7, #0
    beq     .tensdone
    mov     r2, r7
    add     r2, #-1
    bl      FnDigitAt
    add     r0, r0
    add     r6, r0
.tensdone:
    and     r6, #3
    l       r0, 9[er4]
    beq     .done
    mov     r0, #4
    sub     r0, r6
    and     r0, #3
    mov     r6, r0
.done:
    mov     r0, r6
    pop     pc

; FnFloor: ER0 = dst, ER2 = src (different records). dst = the largest integer <= src.
FnFloor:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    bl      BcdIntPart
    l       r0, 9[er10]
    beq     .done
    mov     er0, er8
    mov     er2, er10
    bl      BcdCompare
    cmp     r0, #0
    beq     .done
    mov     er0, er8
    mov     er2, er8
    mov     r4, #lo(FnkOne)
    mov     r5, #hi(FnkOne)
    bl      FnSub
.done:
    pop     xr8
    pop     pc

; FnIsInt: ER0 = record. Returns R0 = 1 when it is an integer, else 0.
FnIsInt:
    push    lr
    mov     er2, er0
    mov     r0, #lo(FnWI)
    mov     r1, #hi(FnWI)
    bl      BcdFracPart
    l       r0, FnWI+7
    beq     .yes
    mov     r0, #0
    pop     pc
.yes:
    mov     r0, #1
    pop     pc

; FnToSmallInt: ER0 = an integer record. Returns ER0 = its value; a value outside
; -32768..32767 unwinds with a Math ERROR.
FnToSmallInt:
    push    lr
    bl      BcdToInt
    bge     .ok
    b       FuncMathError
.ok:
    pop     pc

; FnUnitEntry: ER4 = table of three records (one per angle unit). Returns ER4 = the record of
; the current unit. Clobbers R6, R7.
FnUnitEntry:
    l       r6, FuncWUnit
    mov     r7, #10
    mul     er6, r7
    add     er4, er6
    rt

; FnHorner: ER0 = dst, ER2 = x, ER4 = table of coefficients c0, c1 ... (records), R6 = their
; count n >= 1. dst = c0 + x (c1 + x (c2 + ...)). dst must not be x.
FnHorner:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     er10, er2
    mov     r12, r6
    mov     r7, #10
    add     r6, #-1
    mul     er6, r7
    add     er4, er6
    mov     er14, er4
    bl      FnBreak
    mov     er0, er8
    mov     er2, er14
    bl      BcdCopy
.loop:
    add     r12, #-1
    beq     .done
    add     er14, #-10
    mov     er0, er8
    mov     er2, er8
    mov     er4, er10
    bl      FnMul
    mov     er0, er8
    mov     er2, er8
    mov     er4, er14
    bl      FnAdd
    bal     .loop
.done:
    pop     xr12
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; e^x.
; ---------------------------------------------------------------------------------------------

; FnExpSmall: ER0 = dst, ER2 = r, -0.1 < r < 2.4. dst = e^r = e^(j/10) e^s, j = the tenths of r.
; Uses FnE5, FnE6.
FnExpSmall:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    ; FnE5 = the integer part of 10 r
    mov     r0, #lo(FnE6)
    mov     r1, #hi(FnE6)
    bl      BcdCopy
    FnScale FnE6, 1
    FnCall2 BcdIntPart, FnE5, FnE6
    FnCall1 FnToSmallInt, FnE5
    mov     r2, #10
    mul     er0, r2
    push    er0
    ; s = r - j/10 (exact)
    FnScale FnE5, -1
    mov     r0, #lo(FnE5)
    mov     r1, #hi(FnE5)
    mov     er2, er10
    mov     r4, #lo(FnE5)
    mov     r5, #hi(FnE5)
    bl      FnSub
    mov     r0, #lo(FnE6)
    mov     r1, #hi(FnE6)
    mov     r2, #lo(FnE5)
    mov     r3, #hi(FnE5)
    mov     r4, #lo(FnkInvFact)
    mov     r5, #hi(FnkInvFact)
    mov     r6, #13
    bl      FnHorner
    pop     er4
    mov     r0, #lo(FnkExpJ)
    mov     r1, #hi(FnkExpJ)
    add     er4, er0
    mov     er0, er8
    mov     r2, #lo(FnE6)
    mov     r3, #hi(FnE6)
    bl      FnMul
    pop     xr8
    pop     pc

; FnExpCore: ER0 = dst, ER2 = x. dst = e^x; an overflow unwinds with a Math ERROR, a result
; below 1e-99 is 0. FnExpHalf: the same for e^x / 2 (halved before the range check, so it
; reaches x = 230.95). FnExpAny (R4 = 0, or 1 for the half): e^(x + FnExpLow), FnExpLow a few
; units of x's last digit at most. Use FnE1-FnE6.
FnExpCore:
    mov     r4, #0
    bal     FnExpNoLow
FnExpHalf:
    mov     r4, #1
FnExpNoLow:
    mov     er6, #0
    st      er6, FnExpLow
    st      er6, FnExpLow+2
    st      er6, FnExpLow+4
    st      er6, FnExpLow+6
    st      er6, FnExpLow+8
FnExpAny:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     er10, er2
    mov     r14, r4
    l       r0, 7[er10]
    bne     .nz
    mov     er0, er8
    mov     r2, #lo(FnkOne)
    mov     r3, #hi(FnkOne)
    cmp     r14, #0
    beq     .copy1
    mov     r2, #lo(FnkHalf)
    mov     r3, #hi(FnkHalf)
.copy1:
    bl      BcdCopy
    b       .ret
.nz:
    l       r0, 8[er10]
    cmp     r0, #3
    blts    .inrange
    ; |x| >= 1000
    l       r0, 9[er10]
    bne     .zero
    b       FuncMathError
.inrange:
    ; k = floor(x / ln 10)
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    mov     er2, er10
    mov     r4, #lo(FnkLn10)
    mov     r5, #hi(FnkLn10)
    bl      FnDiv
    FnCall2 FnFloor, FnE2, FnE1
    FnCall1 FnToSmallInt, FnE2
    mov     er12, er0
    ; r = (x - k ln10a) - k ln10b
    FnCall3 FnMul, FnE1, FnE2, FnkLn10a
    mov     r0, #lo(FnE3)
    mov     r1, #hi(FnE3)
    mov     er2, er10
    mov     r4, #lo(FnE1)
    mov     r5, #hi(FnE1)
    bl      FnSub
    FnCall3 FnMul, FnE1, FnE2, FnkLn10b
    FnCall3 FnSub, FnE3, FnE3, FnE1
    FnCall3 FnAdd, FnE3, FnE3, FnExpLow
    FnCall2 FnExpSmall, FnE4, FnE3
    cmp     r14, #0
    beq     .scale
    FnCall3 FnMul, FnE4, FnE4, FnkHalf
.scale:
    mov     r0, #lo(FnE4)
    mov     r1, #hi(FnE4)
    mov     er2, er12
    bl      FnAddExp
    mov     er0, er8
    mov     r2, #lo(FnE4)
    mov     r3, #hi(FnE4)
    bl      BcdCopy
    bal     .ret
.zero:
    mov     er0, er8
    mov     r4, #10
    bl      BcdBufZero
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; FnTenPowCore: ER0 = dst, ER2 = x. dst = 10^x (errors as FnExpCore). Uses FnE1-FnE6.
FnTenPowCore:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     er10, er2
    l       r0, 7[er10]
    beq     .one
    l       r0, 8[er10]
    cmp     r0, #3
    blts    .inrange
    l       r0, 9[er10]
    bne     .zero
    b       FuncMathError
.inrange:
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    mov     er2, er10
    bl      FnFloor
    FnCall1 FnToSmallInt, FnE2
    mov     er12, er0
    mov     r0, #lo(FnE3)
    mov     r1, #hi(FnE3)
    mov     er2, er10
    mov     r4, #lo(FnE2)
    mov     r5, #hi(FnE2)
    bl      FnSub
    FnCall3 FnMul, FnE3, FnE3, FnkLn10
    FnCall2 FnExpSmall, FnE4, FnE3
    mov     r0, #lo(FnE4)
    mov     r1, #hi(FnE4)
    mov     er2, er12
    bl      FnAddExp
    mov     er0, er8
    mov     r2, #lo(FnE4)
    mov     r3, #hi(FnE4)
    bl      BcdCopy
    bal     .ret
.one:
    mov     er0, er8
    mov     r2, #lo(FnkOne)
    mov     r3, #hi(FnkOne)
    bl      BcdCopy
    bal     .ret
.zero:
    mov     er0, er8
    mov     r4, #10
    bl      BcdBufZero
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Logarithms.
; ---------------------------------------------------------------------------------------------

; FnLn1pSmall: ER0 = dst, ER2 = u, |u| < 0.2 (dst not u). dst = ln(1 + u) = 2 atanh(s),
; s = u / (2 + u), as 2s + 2s s^2 (1/3 + s^2/5 + ...); FnLnLow = what dst lacks (the rounding
; of s, found from the exact remainder u - s (2 + u), and of the last sums). Uses FnE5-FnE7,
; FnA1-FnA4 and FnWI.
FnLn1pSmall:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    ; s
    mov     r0, #lo(FnE5)
    mov     r1, #hi(FnE5)
    mov     r4, #lo(FnkTwo)
    mov     r5, #hi(FnkTwo)
    bl      FnAdd
    mov     r0, #lo(FnE5)
    mov     r1, #hi(FnE5)
    mov     er2, er10
    mov     r4, #lo(FnE5)
    mov     r5, #hi(FnE5)
    bl      FnDiv
    ; FnE7 = s^2 (1/3 + s^2/5 + ...)
    FnCall3 FnMul, FnE6, FnE5, FnE5
    mov     r0, #lo(FnE7)
    mov     r1, #hi(FnE7)
    mov     r2, #lo(FnE6)
    mov     r3, #hi(FnE6)
    mov     r4, #lo(FnkAtanhCoef+10)
    mov     r5, #hi(FnkAtanhCoef+10)
    mov     r6, #8
    bl      FnHorner
    FnCall3 FnMul, FnE7, FnE7, FnE6
    ; remainder r = u - 2 s - s u from 7-digit halves s = s1 + s2, u = u1 + u2 (the first
    ; steps are exact, the rest is small)
    FnCall2 BcdCopy, FnA1, FnE5
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    mov     r2, #7
    bl      BcdClearFrom
    FnCall3 FnSub, FnA2, FnE5, FnA1
    mov     r0, #lo(FnA3)
    mov     r1, #hi(FnA3)
    mov     er2, er10
    bl      BcdCopy
    mov     r0, #lo(FnA3)
    mov     r1, #hi(FnA3)
    mov     r2, #7
    bl      BcdClearFrom
    mov     r0, #lo(FnA4)
    mov     r1, #hi(FnA4)
    mov     er2, er10
    mov     r4, #lo(FnA3)
    mov     r5, #hi(FnA3)
    bl      FnSub
    mov     r0, #lo(FnWI)
    mov     r1, #hi(FnWI)
    mov     er2, er10
    mov     r4, #lo(FnA1)
    mov     r5, #hi(FnA1)
    bl      FnSub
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
    mov     r0, #lo(FnE6)
    mov     r1, #hi(FnE6)
    mov     er2, er10
    mov     r4, #lo(FnkTwo)
    mov     r5, #hi(FnkTwo)
    bl      FnAdd
    FnCall3 FnDiv, FnWI, FnWI, FnE6
    ; t = 2s and its rounding (s - t) + s
    FnCall3 FnAdd, FnA1, FnE5, FnE5
    FnCall3 FnSub, FnA2, FnE5, FnA1
    FnCall3 FnAdd, FnA2, FnA2, FnE5
    ; dst = t + t FnE7, and its rounding (t - dst) + t FnE7
    FnCall3 FnMul, FnE7, FnE7, FnA1
    mov     er0, er8
    mov     r2, #lo(FnA1)
    mov     r3, #hi(FnA1)
    mov     r4, #lo(FnE7)
    mov     r5, #hi(FnE7)
    bl      FnAdd
    mov     r0, #lo(FnA3)
    mov     r1, #hi(FnA3)
    mov     r2, #lo(FnA1)
    mov     r3, #hi(FnA1)
    mov     er4, er8
    bl      FnSub
    FnCall3 FnAdd, FnA3, FnA3, FnE7
    ; FnLnLow = those roundings + 2 r / (2 + u)
    FnCall3 FnAdd, FnA3, FnA3, FnA2
    FnCall3 FnAdd, FnA3, FnA3, FnWI
    FnCall3 FnAdd, FnLnLow, FnA3, FnWI
    pop     xr8
    pop     pc

; FnIsSmallU: ER0 = record u. Returns C = 1 when |u| < 0.2 (ln(1 + u) by its series), else
; C = 0. Clobbers R0, ER2.
FnIsSmallU:
    mov     er2, er0
    l       r0, 7[er2]
    beq     .yes
    l       r0, 8[er2]
    cmp     r0, #-1
    blts    .yes
    bne     .no
    l       r0, 7[er2]
    cmp     r0, #0x20
    blt     .yes
.no:
    rc
    rt
.yes:
    sc
    rt

; FnLnCore: ER0 = dst, ER2 = x > 0, R4 = 0 for ln x, 1 for log10 x. Uses FnE1-FnE7, FnA1-FnA4,
; FnWI; for ln also sets FnLnLow to what the result rounded away. Far from 1, x = 10^e d (1 + u)
; and ln x = (e ln10a + ln d) + (e ln10b + low digits of ln d + ln(1 + u)), the rounding error
; of each sum carried along (e ln10a is exact), so the result rounds about once.
FnLnCore:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     er10, er2
    mov     r13, r4
    ; near 1: ln(1 + u) with u = x - 1 exact
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    mov     r4, #lo(FnkOne)
    mov     r5, #hi(FnkOne)
    bl      FnSub
    FnCall1 FnIsSmallU, FnE1
    bge     .far
    FnCall2 FnLn1pSmall, FnE2, FnE1
    b       .out
.far:
    ; x = 10^e m, m = d (1 + u), d = m's first two digits
    l       r12, 8[er10]
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    mov     er2, er10
    bl      BcdCopy
    mov     r0, #0
    st      r0, FnE1+8
    FnCall2 BcdCopy, FnE2, FnE1
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    mov     r2, #2
    bl      BcdClearFrom
    ; table offset: (the two digits as a number - 10) * 10
    l       r0, FnE2+7
    mov     r1, r0
    srl     r1, #4
    mov     r2, #10
    mul     er2, r1
    and     r0, #0x0F
    add     r0, r2
    add     r0, #-10
    mov     r1, #10
    mul     er0, r1
    mov     er14, er0
    FnCall3 FnSub, FnE3, FnE1, FnE2
    FnCall3 FnDiv, FnE3, FnE3, FnE2
    FnCall2 FnLn1pSmall, FnE4, FnE3
    mov     r4, #lo(FnkLnDLow)
    mov     r5, #hi(FnkLnDLow)
    add     er4, er14
    FnCall2 FnAdd, FnE4, FnE4
    ; log10 x = e + ln m / ln 10, except for e = -1, where that sum cancels
    cmp     r13, #0
    beq     .ln
    cmp     r12, #0xFF
    beq     .ln
    mov     r4, #lo(FnkLnD)
    mov     r5, #hi(FnkLnD)
    add     er4, er14
    FnCall2 FnAdd, FnE4, FnE4
    FnCall3 FnMul, FnE4, FnE4, FnkInvLn10
    mov     r2, r12
    extbw   er2
    mov     r0, #lo(FnE3)
    mov     r1, #hi(FnE3)
    bl      BcdFromInt
    mov     er0, er8
    mov     r2, #lo(FnE4)
    mov     r3, #hi(FnE4)
    mov     r4, #lo(FnE3)
    mov     r5, #hi(FnE3)
    bl      FnAdd
    b       .ret
.ln:
    mov     r2, r12
    extbw   er2
    mov     r0, #lo(FnE3)
    mov     r1, #hi(FnE3)
    bl      BcdFromInt
    ; B = ln(1 + u) + low digits of ln d + e ln10b (small)
    FnCall3 FnMul, FnE2, FnE3, FnkLn10b
    FnCall3 FnAdd, FnE4, FnE4, FnE2
    ; A = e ln10a + ln d; B takes what that sum rounds away, (e ln10a - A) + ln d
    FnCall3 FnMul, FnE3, FnE3, FnkLn10a
    mov     r4, #lo(FnkLnD)
    mov     r5, #hi(FnkLnD)
    add     er4, er14
    FnCall2 FnAdd, FnE1, FnE3
    FnCall3 FnSub, FnE3, FnE3, FnE1
    mov     r4, #lo(FnkLnD)
    mov     r5, #hi(FnkLnD)
    add     er4, er14
    FnCall2 FnAdd, FnE3, FnE3
    FnCall3 FnAdd, FnE4, FnE4, FnE3
    ; ln x = A + B, and what that rounds away, (A - ln x) + B (|A| >= |B| in both sums)
    FnCall3 FnAdd, FnE2, FnE1, FnE4
    FnCall3 FnSub, FnE1, FnE1, FnE2
    FnCall3 FnAdd, FnLnLow, FnE1, FnE4
    b       .out
.out:
    ; FnE2 = ln x
    cmp     r13, #0
    bne     .log
    mov     er0, er8
    mov     r2, #lo(FnE2)
    mov     r3, #hi(FnE2)
    bl      BcdCopy
    bal     .ret
.log:
    mov     er0, er8
    mov     r2, #lo(FnE2)
    mov     r3, #hi(FnE2)
    mov     r4, #lo(FnkInvLn10)
    mov     r5, #hi(FnkInvLn10)
    bl      FnMul
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; FnLn1p: ER0 = dst, ER2 = u > -1. dst = ln(1 + u), accurate also for small u. Uses FnE1-FnE7,
; FnA1-FnA4, FnWI and FnH5.
FnLn1p:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    mov     er0, er10
    bl      FnIsSmallU
    bge     .large
    mov     er0, er8
    mov     er2, er10
    bl      FnLn1pSmall
    bal     .ret
.large:
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    mov     er2, er10
    mov     r4, #lo(FnkOne)
    mov     r5, #hi(FnkOne)
    bl      FnAdd
    ; FnLnCore writes FnE1 before it is done with its argument: pass a copy
    FnCall2 BcdCopy, FnH5, FnE1
    mov     er0, er8
    mov     r2, #lo(FnH5)
    mov     r3, #hi(FnH5)
    mov     r4, #0
    bl      FnLnCore
.ret:
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Roots.
; ---------------------------------------------------------------------------------------------

; FnSqrtCore: ER0 = dst, ER2 = x >= 0. Newton's method on the mantissa scaled to [1, 100).
; Uses FnE1-FnE4.
FnSqrtCore:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    bl      BcdCopy
    l       r0, FnE1+7
    bne     .nz
    mov     er0, er8
    mov     r2, #lo(FnE1)
    mov     r3, #hi(FnE1)
    bl      BcdCopy
    b       .ret
.nz:
    ; e = 2k + (0 or 1): the mantissa keeps the odd part
    l       r0, FnE1+8
    mov     r12, r0
    sra     r12, #1
    mov     r1, r12
    add     r1, r1
    sub     r0, r1
    st      r0, FnE1+8
    mov     er2, #2
    cmp     r0, #0
    beq     .guess
    mov     er2, #6
.guess:
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    bl      BcdFromInt
    mov     r13, #7
.iter:
    bl      FnBreak
    FnCall3 FnDiv, FnE3, FnE1, FnE2
    FnCall3 FnAdd, FnE3, FnE3, FnE2
    FnCall3 FnMul, FnE2, FnE3, FnkHalf
    add     r13, #-1
    bne     .iter
    mov     r2, r12
    extbw   er2
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    bl      FnAddExp
    mov     er0, er8
    mov     r2, #lo(FnE2)
    mov     r3, #hi(FnE2)
    bl      BcdCopy
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; FnCbrtCore: ER0 = dst, ER2 = x (any sign). Newton's method on the mantissa scaled to
; [1, 1000). Uses FnE1-FnE4.
FnCbrtCore:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     r0, #lo(FnE1)
    mov     r1, #hi(FnE1)
    bl      BcdCopy
    l       r0, FnE1+7
    bne     .nz
    mov     er0, er8
    mov     r2, #lo(FnE1)
    mov     r3, #hi(FnE1)
    bl      BcdCopy
    b       .ret
.nz:
    l       r14, FnE1+9
    mov     r0, #0
    st      r0, FnE1+9
    ; e + 102 = 3 (k + 34) + rest
    l       r0, FnE1+8
    extbw   er0
    add     er0, #51
    add     er0, #51
    mov     r2, #3
    div     er0, r2
    add     r0, #-34
    mov     r12, r0
    st      r2, FnE1+8
    mov     r0, #2
    cmp     r2, #0
    beq     .g
    mov     r0, #4
    cmp     r2, #1
    beq     .g
    mov     r0, #8
.g:
    mov     r2, r0
    mov     r3, #0
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    bl      BcdFromInt
    mov     r0, #lo(FnE4)
    mov     r1, #hi(FnE4)
    mov     er2, #3
    bl      BcdFromInt
    mov     r13, #9
.iter:
    bl      FnBreak
    ; y = (2y + m / y^2) / 3
    FnCall3 FnMul, FnE3, FnE2, FnE2
    FnCall3 FnDiv, FnE3, FnE1, FnE3
    FnCall3 FnAdd, FnE3, FnE3, FnE2
    FnCall3 FnAdd, FnE3, FnE3, FnE2
    FnCall3 FnDiv, FnE2, FnE3, FnE4
    add     r13, #-1
    bne     .iter
    mov     r2, r12
    extbw   er2
    mov     r0, #lo(FnE2)
    mov     r1, #hi(FnE2)
    bl      FnAddExp
    st      r14, FnE2+9
    mov     er0, er8
    mov     r2, #lo(FnE2)
    mov     r3, #hi(FnE2)
    bl      BcdCopy
.ret:
    pop     xr12
    pop     xr8
    pop     pc

; ---------------------------------------------------------------------------------------------
; Trigonometry.
; ---------------------------------------------------------------------------------------------

; FnSinT / FnCosT: ER0 = dst, ER2 = t (radians, |t| <= about pi/4). Use FnA1, FnA2.
FnSinT:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er10, er2
    mov     er4, er2
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    bl      FnMul
    mov     r4, #lo(FnkSinCoef)
    mov     r5, #hi(FnkSinCoef)
    mov     r6, #10
    FnCall2 FnHorner, FnA2, FnA1
    mov     er0, er8
    mov     r2, #lo(FnA2)
    mov     r3, #hi(FnA2)
    mov     er4, er10
    bl      FnMul
    pop     xr8
    pop     pc

FnCosT:
    push    lr
    push    xr8
    mov     er8, er0
    mov     er4, er2
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    bl      FnMul
    mov     er0, er8
    mov     r2, #lo(FnA1)
    mov     r3, #hi(FnA1)
    mov     r4, #lo(FnkCosCoef)
    mov     r5, #hi(FnkCosCoef)
    mov     r6, #11
    bl      FnHorner
    pop     xr8
    pop     pc

; FnTrigReduce: FnX = angle in the unit FuncWUnit. x = q quarter turns + t: FnH4 = t in
; radians (|t| <= about pi/4), FnH3 = t in degrees or grads (exact; 0 in radians),
; FuncWQuad = q mod 4. Too large an angle is a Math ERROR.
; Uses FnH1-FnH4.
FnTrigReduce:
    push    lr
    FnCall2 BcdAbs, FnH1, FnX
    mov     r4, #lo(FnkTrigLimit)
    mov     r5, #hi(FnkTrigLimit)
    bl      FnUnitEntry
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    mov     er2, er4
    bl      BcdCompare
    cmp     r0, #0xFF
    beq     .small
    b       FuncMathError
.small:
    ; q = floor(x / quarter + 1/2)
    mov     r4, #lo(FnkInvQuarter)
    mov     r5, #hi(FnkInvQuarter)
    bl      FnUnitEntry
    FnCall2 FnMul, FnH1, FnX
    FnCall3 FnAdd, FnH1, FnH1, FnkHalf
    FnCall2 FnFloor, FnH2, FnH1
    FnCall1 FnMod4, FnH2
    st      r0, FuncWQuad
    l       r0, FuncWUnit
    cmp     r0, #FuncUnitRad
    bne     .exact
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
    mov     r0, #lo(FnH3)
    mov     r1, #hi(FnH3)
    mov     r4, #10
    bl      BcdBufZero
    pop     pc
.exact:
    ; degrees and grads: x - q quarter is exact, then to radians
    mov     r4, #lo(FnkQuarter)
    mov     r5, #hi(FnkQuarter)
    bl      FnUnitEntry
    FnCall2 FnMul, FnH1, FnH2
    FnCall3 FnSub, FnH3, FnX, FnH1
    mov     r4, #lo(FnkToRad)
    mov     r5, #hi(FnkToRad)
    bl      FnUnitEntry
    FnCall2 FnMul, FnH4, FnH3
    pop     pc

; FnSinQuad: FnH4 = t, FnH3 (as FnTrigReduce leaves them), R0 = quarter turns n (0..3).
; FnR = sin(n quarter + t).
FnSinQuad:
    push    lr
    push    r0
    tb      r0.0
    bne     .cos
    ; sin 30 degrees is exactly 1/2, so that sin 30, cos 60 ... give 0.5
    l       r0, FuncWUnit
    cmp     r0, #FuncUnitDeg
    bne     .series
    mov     r0, #lo(FnH3)
    mov     r1, #hi(FnH3)
    mov     er2, #30
    bl      FnCmpInt
    cmp     r0, #0
    beq     .half
    mov     r0, #lo(FnH3)
    mov     r1, #hi(FnH3)
    mov     er2, #-30
    bl      FnCmpInt
    cmp     r0, #0
    bne     .series
    FnCall2 BcdNegate, FnR, FnkHalf
    bal     .sign
.half:
    FnCall2 BcdCopy, FnR, FnkHalf
    bal     .sign
.series:
    FnCall2 FnSinT, FnR, FnH4
    bal     .sign
.cos:
    FnCall2 FnCosT, FnR, FnH4
.sign:
    pop     r0
    tb      r0.1
    beq     .done
    FnCall2 BcdNegate, FnR, FnR
.done:
    pop     pc

; FnToUnit: ER0 = dst, ER2 = angle in radians. dst = the angle in the unit FuncWUnit.
FnToUnit:
    push    lr
    l       r4, FuncWUnit
    cmp     r4, #FuncUnitRad
    bne     .conv
    bl      BcdCopy
    pop     pc
.conv:
    push    er0
    mov     r4, #lo(FnkFromRad)
    mov     r5, #hi(FnkFromRad)
    bl      FnUnitEntry
    pop     er0
    bl      FnMul
    pop     pc

; FnQuarterTo: ER0 = dst. dst = a quarter turn in the unit FuncWUnit.
FnQuarterTo:
    push    lr
    mov     r4, #lo(FnkQuarter)
    mov     r5, #hi(FnkQuarter)
    bl      FnUnitEntry
    mov     er2, er4
    bl      BcdCopy
    pop     pc

; FnSixthTo: ER0 = dst. dst = a twelfth turn in the unit FuncWUnit.
FnSixthTo:
    push    lr
    mov     r4, #lo(FnkSixth)
    mov     r5, #hi(FnkSixth)
    bl      FnUnitEntry
    mov     er2, er4
    bl      BcdCopy
    pop     pc

; FnAtanCore: ER0 = dst, ER2 = x. dst = atan x in radians. Uses FnA1-FnA4.
FnAtanCore:
    push    lr
    push    xr8
    push    xr12
    mov     er8, er0
    mov     r12, #0
    l       r0, 9[er2]
    beq     .pos
    mov     r12, #1
.pos:
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    bl      BcdAbs
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    mov     r2, #lo(FnkOne)
    mov     r3, #hi(FnkOne)
    bl      BcdCompare
    cmp     r0, #1
    bne     .le1
    FnCall3 FnDiv, FnA1, FnkOne, FnA1
    or      r12, #2
.le1:
    ; c = x rounded to tenths, j = 10 c
    FnCall2 BcdCopy, FnA2, FnA1
    FnScale FnA2, 1
    FnCall3 FnAdd, FnA2, FnA2, FnkHalf
    FnCall2 BcdIntPart, FnA3, FnA2
    FnCall1 FnToSmallInt, FnA3
    mov     r2, #10
    mul     er0, r2
    mov     er14, er0
    FnScale FnA3, -1
    ; u = (x - c) / (1 + x c)
    FnCall3 FnMul, FnA2, FnA1, FnA3
    FnCall3 FnAdd, FnA2, FnA2, FnkOne
    FnCall3 FnSub, FnA4, FnA1, FnA3
    FnCall3 FnDiv, FnA4, FnA4, FnA2
    FnCall3 FnMul, FnA2, FnA4, FnA4
    mov     r4, #lo(FnkAtanCoef)
    mov     r5, #hi(FnkAtanCoef)
    mov     r6, #9
    FnCall2 FnHorner, FnA1, FnA2
    FnCall3 FnMul, FnA1, FnA1, FnA4
    mov     r4, #lo(FnkAtanJ)
    mov     r5, #hi(FnkAtanJ)
    add     er4, er14
    FnCall2 FnAdd, FnA1, FnA1
    tb      r12.1
    beq     .noinv
    FnCall3 FnSub, FnA1, FnkHalfPi, FnA1
.noinv:
    tb      r12.0
    beq     .out
    FnCall2 BcdNegate, FnA1, FnA1
.out:
    mov     er0, er8
    mov     r2, #lo(FnA1)
    mov     r3, #hi(FnA1)
    bl      BcdCopy
    pop     xr12
    pop     xr8
    pop     pc

; FnCmpInt: ER0 = record, ER2 = signed word n. Returns R0 as BcdCompare(record, n). Uses FnWI.
FnCmpInt:
    push    lr
    push    er0
    mov     r0, #lo(FnWI)
    mov     r1, #hi(FnWI)
    bl      BcdFromInt
    pop     er0
    mov     r2, #lo(FnWI)
    mov     r3, #hi(FnWI)
    bl      BcdCompare
    pop     pc

; FnSetSign: R0 != 0 negates FnR.
FnSetSign:
    push    lr
    cmp     r0, #0
    beq     .done
    FnCall2 BcdNegate, FnR, FnR
.done:
    pop     pc

; ---------------------------------------------------------------------------------------------
; Public routines: powers, roots, exponentials and logarithms.
; ---------------------------------------------------------------------------------------------

; FuncSqrt: ER0 = dst, ER2 = x. dst = square root of x; x < 0 is a Math ERROR.
FuncSqrt:
    FnEnter
    FnLoadX
    l       r0, FnX+9
    beq     .ok
    b       FuncMathError
.ok:
    FnCall2 FnSqrtCore, FnR, FnX
    b       FuncDone

; FuncCbrt: ER0 = dst, ER2 = x. dst = cube root of x (any sign).
FuncCbrt:
    FnEnter
    FnLoadX
    FnCall2 FnCbrtCore, FnR, FnX
    b       FuncDone

; FuncExp: ER0 = dst, ER2 = x. dst = e^x.
FuncExp:
    FnEnter
    FnLoadX
    FnCall2 FnExpCore, FnR, FnX
    b       FuncDone

; FuncTenPow: ER0 = dst, ER2 = x. dst = 10^x.
FuncTenPow:
    FnEnter
    FnLoadX
    FnCall2 FnTenPowCore, FnR, FnX
    b       FuncDone

; FnPositiveX: a Math ERROR unless FnX > 0.
FnPositiveX:
    l       r0, FnX+7
    beq     .bad
    l       r0, FnX+9
    bne     .bad
    rt
.bad:
    b       FuncMathError

; FuncLn: ER0 = dst, ER2 = x > 0. dst = ln x.
FuncLn:
    FnEnter
    FnLoadX
    bl      FnPositiveX
    mov     r4, #0
    FnCall2 FnLnCore, FnR, FnX
    b       FuncDone

; FuncLog: ER0 = dst, ER2 = x > 0. dst = log10 x (exact for powers of ten).
FuncLog:
    FnEnter
    FnLoadX
    bl      FnPositiveX
    mov     r4, #1
    FnCall2 FnLnCore, FnR, FnX
    b       FuncDone

; FuncLogB: ER0 = dst, ER2 = base b, stack word = x. dst = log to the base b of x; b <= 0,
; b = 1 and x <= 0 are Math ERRORs.
FuncLogB:
    FnEnter
    FnLoadX
    FnLoadY
    bl      FnPositiveX
    l       r0, FnY+7
    beq     .bad
    l       r0, FnY+9
    bne     .bad
    mov     r4, #0
    FnCall2 FnLnCore, FnH1, FnY
    mov     r4, #0
    FnCall2 FnLnCore, FnH2, FnX
    FnCall3 FnDiv, FnR, FnH1, FnH2
    b       FuncDone
.bad:
    b       FuncMathError

; FuncPower: ER0 = dst (the base, and the result), ER2 = the exponent: dst = dst^src, as
; FuncPow.
FuncPower:
    FnEnter
    push    er2
    mov     er2, er0
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    bl      BcdCopy
    pop     er2
    mov     r0, #lo(FnY)
    mov     r1, #hi(FnY)
    bl      BcdCopy
    b       FnPowXY

; FuncPow: ER0 = dst, ER2 = x, stack word = y. dst = x^y. x < 0 needs a whole y; 0^y needs
; y > 0. Whole y with |y| <= 32 by repeated squaring (exact while the digits suffice), the
; rest as e^(y ln|x|) with y ln|x| carried to about 20 digits.
FuncPow:
    FnEnter
    FnLoadX
    FnLoadY
FnPowXY:
    l       r0, FnY+7
    bne     .ynz
    l       r0, FnX+7
    bne     .one
    b       FuncMathError
.one:
    FnCall2 BcdCopy, FnR, FnkOne
    b       FuncDone
.ynz:
    l       r0, FnX+7
    bne     .xnz
    l       r0, FnY+9
    beq     .zero
    b       FuncMathError
.zero:
    FnCall2 BcdCopy, FnR, FnX
    b       FuncDone
.xnz:
    FnCall1 FnIsInt, FnY
    st      r0, FuncWIsInt
    cmp     r0, #0
    beq     .real
    l       r0, FnY+8
    cmp     r0, #2
    bges    .real
    ; whole y, |y| <= 32: the bits of |y| select the squares of x; for y < 0 the reciprocal
    ; of the power when it cannot overflow, else the power of 1/x
    FnCall1 FnToSmallInt, FnY
    mov     er12, er0
    mov     r15, #0
    tb      r13.7
    beq     .nabs
    mov     r0, #0
    mov     r1, #0
    sub     r0, r12
    subc    r1, r13
    mov     er12, er0
    mov     r15, #1
.nabs:
    cmp     r12, #33
    blt     .squaring
    b       .real
.squaring:
    FnCall2 BcdCopy, FnH1, FnX
    cmp     r15, #0
    beq     .npos
    ; safe when 1e-98 <= |x|^|y| < 1e99: (e + 1) |y| <= 99 for e >= 0, -e |y| <= 98 below
    l       r0, FnX+8
    mov     r2, #99
    cmp     r0, #0
    bges    .bigx
    neg     r0
    mov     r2, #98
    bal     .limit
.bigx:
    add     r0, #1
.limit:
    mul     er0, r12
    mov     r3, #0
    cmp     er0, er2
    ble     .npos
.invbase:
    FnCall3 FnDiv, FnH1, FnkOne, FnX
    mov     r15, #0
.npos:
    FnCall2 BcdCopy, FnR, FnkOne
.bit:
    bl      FnBreak
    tb      r12.0
    beq     .square
    FnCall3 FnMul, FnR, FnR, FnH1
.square:
    srlc    r12, #1
    srl     r13, #1
    mov     r0, r12
    or      r0, r13
    beq     .done
    FnCall3 FnMul, FnH1, FnH1, FnH1
    bal     .bit
.done:
    cmp     r15, #0
    beq     .out
    FnCall3 FnDiv, FnR, FnkOne, FnR
.out:
    b       FuncDone
.real:
    mov     r14, #0
    l       r0, FnX+9
    beq     .xpos
    l       r0, FuncWIsInt
    cmp     r0, #0
    bne     .parity
    b       FuncMathError
.parity:
    FnCall1 FnMod4, FnY
    and     r0, #1
    mov     r14, r0
.xpos:
    FnCall2 BcdAbs, FnH1, FnX
    mov     r4, #0
    FnCall2 FnLnCore, FnH2, FnH1
    ; y ln|x| beyond the range: the result overflows, or is 0 when the product is negative
    mov     r0, #lo(FnY)
    mov     r1, #hi(FnY)
    push    er0
    FnCall2 BcdMul, FnH3, FnH2
    add     sp, #2
    bge     .split
    l       r0, FnH2+9
    l       r1, FnY+9
    xor     r0, r1
    bne     .under
    b       FuncMathError
.under:
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    mov     r4, #10
    bl      BcdBufZero
    b       FuncDone
.split:
    ; y ln|x| to about 20 digits: y = y1 + y2 and ln|x| = h1 + h2 + FnLnLow with y1, h1 of
    ; 7 digits, so y1 h1 is exact and the rest is small
    FnCall2 BcdCopy, FnH4, FnY
    mov     r0, #lo(FnH4)
    mov     r1, #hi(FnH4)
    mov     r2, #7
    bl      BcdClearFrom
    FnCall3 FnSub, FnH5, FnY, FnH4
    FnCall2 BcdCopy, FnH1, FnH2
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    mov     r2, #7
    bl      BcdClearFrom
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
    mov     r4, #0
    FnCall2 FnExpAny, FnR, FnH3
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; FuncRoot: ER0 = dst, ER2 = n, stack word = y. dst = the n-th root of y. y < 0 needs an odd
; whole n; n = 0 and 0 to a root index below 0 are Math ERRORs.
FuncRoot:
    FnEnter
    FnLoadX
    FnLoadY
    l       r0, FnX+7
    bne     .nnz
    b       FuncMathError
.nnz:
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    mov     er2, #2
    bl      FnCmpInt
    cmp     r0, #0
    bne     .not2
    l       r0, FnY+9
    beq     .sqrt
    b       FuncMathError
.sqrt:
    FnCall2 FnSqrtCore, FnR, FnY
    b       FuncDone
.not2:
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    mov     er2, #3
    bl      FnCmpInt
    cmp     r0, #0
    bne     .general
    FnCall2 FnCbrtCore, FnR, FnY
    b       FuncDone
.general:
    l       r0, FnY+7
    bne     .ynz
    l       r0, FnX+9
    beq     .zero
    b       FuncMathError
.zero:
    FnCall2 BcdCopy, FnR, FnY
    b       FuncDone
.ynz:
    mov     r14, #0
    l       r0, FnY+9
    beq     .ypos
    FnCall1 FnIsInt, FnX
    cmp     r0, #0
    beq     .even
    FnCall1 FnMod4, FnX
    and     r0, #1
    bne     .odd
.even:
    b       FuncMathError
.odd:
    mov     r14, #1
.ypos:
    FnCall2 BcdAbs, FnH1, FnY
    mov     r4, #0
    FnCall2 FnLnCore, FnH2, FnH1
    ; q = ln|y| / n, and what it lacks: (ln|y| - q n + FnLnLow) / n, with q n from 7-digit
    ; halves q = q1 + q2, n = n1 + n2 (q1 n1 is exact). q beyond the range: the root
    ; overflows, or is 0 when q is negative.
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    push    er0
    FnCall2 BcdDiv, FnH3, FnH2
    add     sp, #2
    bge     .quotient
    l       r0, FnH2+9
    l       r1, FnX+9
    xor     r0, r1
    bne     .tiny
    b       FuncMathError
.tiny:
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    mov     r4, #10
    bl      BcdBufZero
    b       FuncDone
.quotient:
    FnCall2 BcdCopy, FnH4, FnH3
    mov     r0, #lo(FnH4)
    mov     r1, #hi(FnH4)
    mov     r2, #7
    bl      BcdClearFrom
    FnCall3 FnSub, FnH5, FnH3, FnH4
    FnCall2 BcdCopy, FnA1, FnX
    mov     r0, #lo(FnA1)
    mov     r1, #hi(FnA1)
    mov     r2, #7
    bl      BcdClearFrom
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
    mov     r4, #0
    FnCall2 FnExpAny, FnR, FnH3
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone
.bad:
    b       FuncMathError

; ---------------------------------------------------------------------------------------------
; Public routines: trigonometry (R4 = angle unit).
; ---------------------------------------------------------------------------------------------

; FuncSin / FuncCos / FuncTan: ER0 = dst, ER2 = x, R4 = unit. |x| must stay below 9e9 degrees
; (5e7 pi radians, 1e10 grads); tan at an odd multiple of a quarter turn is a Math ERROR.
FuncSin:
    FnEnter
    FnSetUnit
    FnLoadX
    bl      FnTrigReduce
    l       r0, FuncWQuad
    bl      FnSinQuad
    b       FuncDone

FuncCos:
    FnEnter
    FnSetUnit
    FnLoadX
    bl      FnTrigReduce
    l       r0, FuncWQuad
    add     r0, #1
    and     r0, #3
    bl      FnSinQuad
    b       FuncDone

FuncTan:
    FnEnter
    FnSetUnit
    FnLoadX
    bl      FnTrigReduce
    ; an eighth turn (45 degrees, 50 grads) from a quarter: exactly 1 or -1
    l       r0, FuncWUnit
    cmp     r0, #FuncUnitRad
    beq     .series
    mov     r12, #45
    cmp     r0, #FuncUnitDeg
    beq     .eighth
    mov     r12, #50
.eighth:
    mov     r13, #0
    mov     r2, r12
    mov     r3, #0
    FnCall1 FnCmpInt, FnH3
    cmp     r0, #0
    beq     .one
    mov     r13, #1
    mov     r2, #0
    mov     r3, #0
    sub     r2, r12
    subc    r3, r3
    FnCall1 FnCmpInt, FnH3
    cmp     r0, #0
    bne     .series
.one:
    FnCall2 BcdCopy, FnR, FnkOne
    l       r0, FuncWQuad
    and     r0, #1
    xor     r0, r13
    bl      FnSetSign
    b       FuncDone
.series:
    FnCall2 FnSinT, FnH1, FnH4
    FnCall2 FnCosT, FnH2, FnH4
    l       r0, FuncWQuad
    tb      r0.0
    bne     .odd
    FnCall3 FnDiv, FnR, FnH1, FnH2
    b       FuncDone
.odd:
    FnCall3 FnDiv, FnR, FnH2, FnH1
    FnCall2 BcdNegate, FnR, FnR
    b       FuncDone

; FuncAtan: ER0 = dst, ER2 = x, R4 = unit. dst = atan x in the unit.
FuncAtan:
    FnEnter
    FnSetUnit
    FnLoadX
    FnCall2 FnAtanCore, FnH1, FnX
    FnCall2 FnToUnit, FnR, FnH1
    b       FuncDone

; FnAbsXVsOne: FnH1 = |FnX|; returns R0 = BcdCompare(FnH1, 1).
FnAbsXVsOne:
    push    lr
    FnCall2 BcdAbs, FnH1, FnX
    FnCall2 BcdCompare, FnH1, FnkOne
    pop     pc

; FnCoSide: FnH3 = sqrt((1 - FnH1) (1 + FnH1)), exact differences near |x| = 1.
FnCoSide:
    push    lr
    FnCall3 FnSub, FnH2, FnkOne, FnH1
    FnCall3 FnAdd, FnH3, FnkOne, FnH1
    FnCall3 FnMul, FnH2, FnH2, FnH3
    FnCall2 FnSqrtCore, FnH3, FnH2
    pop     pc

; FuncAsin: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAsin:
    FnEnter
    FnSetUnit
    FnLoadX
    bl      FnAbsXVsOne
    cmp     r0, #0xFF
    beq     .inside
    cmp     r0, #0
    beq     .edge
    b       FuncMathError
.edge:
    FnCall1 FnQuarterTo, FnR
    l       r0, FnX+9
    bl      FnSetSign
    b       FuncDone
.inside:
    ; asin 0.5 is exactly a twelfth turn
    FnCall2 BcdCompare, FnH1, FnkHalf
    cmp     r0, #0
    bne     .general
    FnCall1 FnSixthTo, FnR
    l       r0, FnX+9
    bl      FnSetSign
    b       FuncDone
.general:
    bl      FnCoSide
    FnCall3 FnDiv, FnH2, FnX, FnH3
    FnCall2 FnAtanCore, FnH1, FnH2
    FnCall2 FnToUnit, FnR, FnH1
    b       FuncDone

; FuncAcos: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAcos:
    FnEnter
    FnSetUnit
    FnLoadX
    bl      FnAbsXVsOne
    cmp     r0, #0xFF
    beq     .inside
    cmp     r0, #0
    beq     .edge
    b       FuncMathError
.edge:
    l       r0, FnX+9
    bne     .half
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    mov     r4, #10
    bl      BcdBufZero
    b       FuncDone
.half:
    FnCall1 FnQuarterTo, FnH1
    FnCall3 FnAdd, FnR, FnH1, FnH1
    b       FuncDone
.inside:
    l       r0, FnX+7
    bne     .nz
    FnCall1 FnQuarterTo, FnR
    b       FuncDone
.nz:
    ; acos of +-0.5 is exactly two or four twelfths of a turn
    FnCall2 BcdCompare, FnH1, FnkHalf
    cmp     r0, #0
    bne     .general
    FnCall1 FnSixthTo, FnH2
    FnCall3 FnAdd, FnR, FnH2, FnH2
    l       r0, FnX+9
    beq     .twelfths
    FnCall3 FnAdd, FnR, FnR, FnR
.twelfths:
    b       FuncDone
.general:
    bl      FnCoSide
    FnCall3 FnDiv, FnH2, FnH3, FnH1
    FnCall2 FnAtanCore, FnH4, FnH2
    l       r0, FnX+9
    beq     .conv
    FnCall3 FnSub, FnH4, FnkPi, FnH4
.conv:
    FnCall2 FnToUnit, FnR, FnH4
    b       FuncDone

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
    cmp     r0, #0xFF
    bne     .ordered
    FnCall2 BcdCopy, FnH3, FnH1
    FnCall2 BcdCopy, FnH1, FnH2
    FnCall2 BcdCopy, FnH2, FnH3
.ordered:
    l       r0, FnH1+7
    bne     .nz
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    mov     r4, #20
    bl      BcdBufZero
    b       FuncDone2
.nz:
    FnCall3 FnDiv, FnH3, FnH2, FnH1
    FnCall3 FnMul, FnH3, FnH3, FnH3
    FnCall3 FnAdd, FnH3, FnH3, FnkOne
    FnCall2 FnSqrtCore, FnH4, FnH3
    FnCall3 FnMul, FnR, FnH1, FnH4
    ; theta
    l       r0, FnX+7
    bne     .xnz
    FnCall1 FnQuarterTo, FnR2
    l       r0, FnY+9
    beq     .out
    FnCall2 BcdNegate, FnR2, FnR2
    b       FuncDone2
.xnz:
    ; |y| > |x|: a quarter turn (with y's sign) - atan(x / y), so that y / x cannot overflow
    FnCall2 BcdAbs, FnH1, FnX
    FnCall2 BcdAbs, FnH2, FnY
    FnCall2 BcdCompare, FnH1, FnH2
    cmp     r0, #0xFF
    bne     .flat
    FnCall3 FnDiv, FnH1, FnX, FnY
    FnCall2 FnAtanCore, FnH2, FnH1
    FnCall2 FnToUnit, FnH3, FnH2
    FnCall1 FnQuarterTo, FnR2
    l       r0, FnY+9
    beq     .steep
    FnCall2 BcdNegate, FnR2, FnR2
.steep:
    FnCall3 FnSub, FnR2, FnR2, FnH3
    b       FuncDone2
.flat:
    FnCall3 FnDiv, FnH1, FnY, FnX
    FnCall2 FnAtanCore, FnH2, FnH1
    FnCall2 FnToUnit, FnR2, FnH2
    l       r0, FnX+9
    beq     .out
    FnCall1 FnQuarterTo, FnH3
    FnCall3 FnAdd, FnH3, FnH3, FnH3
    l       r0, FnY+9
    bne     .minus
    FnCall3 FnAdd, FnR2, FnR2, FnH3
    b       FuncDone2
.minus:
    FnCall3 FnSub, FnR2, FnR2, FnH3
.out:
    b       FuncDone2

; FuncRec: ER0 = dst (two records: x, then y), ER2 = r, stack word = theta, R4 = unit.
FuncRec:
    FnEnter
    FnSetUnit
    FnLoadX
    FnLoadY
    FnCall2 BcdCopy, FnH5, FnX
    FnCall2 BcdCopy, FnX, FnY
    bl      FnTrigReduce
    l       r0, FuncWQuad
    add     r0, #1
    and     r0, #3
    bl      FnSinQuad
    FnCall2 BcdCopy, FnH1, FnR
    l       r0, FuncWQuad
    bl      FnSinQuad
    FnCall2 BcdCopy, FnH2, FnR
    FnCall3 FnMul, FnR, FnH5, FnH1
    FnCall3 FnMul, FnR2, FnH5, FnH2
    b       FuncDone2

; FuncAngleConvert: ER0 = dst, ER2 = x, R4 = the unit of the result, R5 = the unit of x.
; dst = x converted (degrees and grads through the exact factor 0.9, radians by one product).
FuncAngleConvert:
    FnEnter
    FnSetUnit
    cmp     r5, #3
    blt     .from
    mov     r5, #0
.from:
    mov     r12, r5
    FnLoadX
    l       r0, FuncWUnit
    cmp     r0, r12
    beq     .same
    cmp     r0, #FuncUnitRad
    beq     .torad
    cmp     r12, #FuncUnitRad
    beq     .fromrad
    ; degrees <-> grads
    cmp     r0, #FuncUnitDeg
    beq     .todeg
    FnCall3 FnDiv, FnR, FnX, FnkNineTenths
    b       FuncDone
.todeg:
    FnCall3 FnMul, FnR, FnX, FnkNineTenths
    b       FuncDone
.torad:
    ; x in the unit R12 times one such unit in radians
    mov     r6, r12
    mov     r7, #10
    mul     er6, r7
    mov     r4, #lo(FnkToRad)
    mov     r5, #hi(FnkToRad)
    add     er4, er6
    FnCall2 FnMul, FnR, FnX
    b       FuncDone
.fromrad:
    FnCall2 FnToUnit, FnR, FnX
    b       FuncDone
.same:
    FnCall2 BcdCopy, FnR, FnX
    b       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: hyperbolic functions.
; ---------------------------------------------------------------------------------------------

; FnHypPrep: FnH1 = |FnX|, R14 = sign of FnX, R0 = BcdCompare(FnH1, 20) (beyond 20,
; e^-2|x| is below the 15th digit).
FnHypPrep:
    push    lr
    l       r14, FnX+9
    FnCall2 BcdAbs, FnH1, FnX
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    mov     er2, #20
    bl      FnCmpInt
    pop     pc

; FnHalfExp: ER0 = dst. dst = e^FnH1 / 2.
FnHalfExp:
    mov     r2, #lo(FnH1)
    mov     r3, #hi(FnH1)
    b       FnExpHalf

; FnExpPair: FnH2 = e^FnH1, FnH3 = e^-FnH1.
FnExpPair:
    push    lr
    FnCall2 FnExpCore, FnH2, FnH1
    FnCall3 FnDiv, FnH3, FnkOne, FnH2
    pop     pc

; FnSinhSeries: ER0 = dst. dst = sinh FnH1 by its series (for FnH1 < 1). Uses FnH4, FnH5.
FnSinhSeries:
    push    lr
    push    er0
    FnCall3 FnMul, FnH4, FnH1, FnH1
    mov     r4, #lo(FnkSinhCoef)
    mov     r5, #hi(FnkSinhCoef)
    mov     r6, #11
    FnCall2 FnHorner, FnH5, FnH4
    pop     er0
    mov     r2, #lo(FnH5)
    mov     r3, #hi(FnH5)
    mov     r4, #lo(FnH1)
    mov     r5, #hi(FnH1)
    bl      FnMul
    pop     pc

; FuncSinh: ER0 = dst, ER2 = x.
FuncSinh:
    FnEnter
    FnLoadX
    bl      FnHypPrep
    cmp     r0, #0xFF
    beq     .notlarge
    FnCall1 FnHalfExp, FnR
    bal     .sign
.notlarge:
    l       r0, FnH1+8
    cmp     r0, #0
    bges    .mid
    FnCall1 FnSinhSeries, FnR
    bal     .sign
.mid:
    bl      FnExpPair
    FnCall3 FnSub, FnR, FnH2, FnH3
    FnCall3 FnMul, FnR, FnR, FnkHalf
.sign:
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; FuncCosh: ER0 = dst, ER2 = x.
FuncCosh:
    FnEnter
    FnLoadX
    bl      FnHypPrep
    cmp     r0, #0xFF
    beq     .notlarge
    FnCall1 FnHalfExp, FnR
    b       FuncDone
.notlarge:
    bl      FnExpPair
    FnCall3 FnAdd, FnR, FnH2, FnH3
    FnCall3 FnMul, FnR, FnR, FnkHalf
    b       FuncDone

; FuncTanh: ER0 = dst, ER2 = x.
FuncTanh:
    FnEnter
    FnLoadX
    bl      FnHypPrep
    cmp     r0, #0xFF
    beq     .notlarge
    FnCall2 BcdCopy, FnR, FnkOne
    bal     .sign
.notlarge:
    l       r0, FnH1+8
    cmp     r0, #0
    bges    .mid
    ; small: sinh by its series over cosh
    FnCall1 FnSinhSeries, FnR2
    bl      FnExpPair
    FnCall3 FnAdd, FnH2, FnH2, FnH3
    FnCall3 FnMul, FnH2, FnH2, FnkHalf
    FnCall3 FnDiv, FnR, FnR2, FnH2
    bal     .sign
.mid:
    ; (e^2x - 1) / (e^2x + 1)
    FnCall3 FnAdd, FnH1, FnH1, FnH1
    FnCall2 FnExpCore, FnH2, FnH1
    FnCall3 FnSub, FnH3, FnH2, FnkOne
    FnCall3 FnAdd, FnH2, FnH2, FnkOne
    FnCall3 FnDiv, FnR, FnH3, FnH2
.sign:
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; FnLnPlusLn2: FnR = ln FnH1 + ln 2 (asinh and acosh of huge arguments).
FnLnPlusLn2:
    push    lr
    mov     r4, #0
    FnCall2 FnLnCore, FnR, FnH1
    FnCall3 FnAdd, FnR, FnR, FnkLn2
    pop     pc

; FuncAsinh: ER0 = dst, ER2 = x. ln(1 + u), u = |x| + x^2 / (1 + sqrt(1 + x^2)).
FuncAsinh:
    FnEnter
    FnLoadX
    l       r14, FnX+9
    FnCall2 BcdAbs, FnH1, FnX
    l       r0, FnH1+8
    cmp     r0, #20
    blts    .normal
    bl      FnLnPlusLn2
    bal     .sign
.normal:
    FnCall3 FnMul, FnH2, FnH1, FnH1
    FnCall3 FnAdd, FnH3, FnH2, FnkOne
    FnCall2 FnSqrtCore, FnH4, FnH3
    FnCall3 FnAdd, FnH4, FnH4, FnkOne
    FnCall3 FnDiv, FnH2, FnH2, FnH4
    FnCall3 FnAdd, FnH2, FnH2, FnH1
    FnCall2 FnLn1p, FnR, FnH2
.sign:
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; FuncAcosh: ER0 = dst, ER2 = x >= 1. ln(1 + u), u = (x - 1) + sqrt((x - 1)(x + 1)).
FuncAcosh:
    FnEnter
    FnLoadX
    FnCall2 BcdCompare, FnX, FnkOne
    cmp     r0, #0xFF
    bne     .ok
    b       FuncMathError
.ok:
    FnCall2 BcdCopy, FnH1, FnX
    l       r0, FnH1+8
    cmp     r0, #20
    blts    .normal
    bl      FnLnPlusLn2
    b       FuncDone
.normal:
    FnCall3 FnSub, FnH1, FnX, FnkOne
    FnCall3 FnAdd, FnH2, FnX, FnkOne
    FnCall3 FnMul, FnH2, FnH2, FnH1
    FnCall2 FnSqrtCore, FnH3, FnH2
    FnCall3 FnAdd, FnH3, FnH3, FnH1
    FnCall2 FnLn1p, FnR, FnH3
    b       FuncDone

; FuncAtanh: ER0 = dst, ER2 = x, |x| < 1. ln(1 + u) / 2, u = 2|x| / (1 - |x|).
FuncAtanh:
    FnEnter
    FnLoadX
    bl      FnAbsXVsOne
    cmp     r0, #0xFF
    beq     .ok
    b       FuncMathError
.ok:
    l       r14, FnX+9
    FnCall3 FnSub, FnH2, FnkOne, FnH1
    FnCall3 FnAdd, FnH3, FnH1, FnH1
    FnCall3 FnDiv, FnH3, FnH3, FnH2
    FnCall2 FnLn1p, FnR, FnH3
    FnCall3 FnMul, FnR, FnR, FnkHalf
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: factorial, permutations, combinations, constants.
; ---------------------------------------------------------------------------------------------

; FuncFact (also FuncFactorial): ER0 = dst, ER2 = n, a whole number 0..69.
FuncFactorial:
FuncFact:
    FnEnter
    FnLoadX
    FnCall1 FnIsInt, FnX
    cmp     r0, #0
    beq     .bad
    l       r0, FnX+9
    bne     .bad
    mov     r0, #lo(FnX)
    mov     r1, #hi(FnX)
    mov     r2, #69
    mov     r3, #0
    bl      FnCmpInt
    cmp     r0, #1
    beq     .bad
    FnCall1 BcdToInt, FnX
    mov     r2, #10
    mul     er0, r2
    mov     r2, #lo(FnkFact)
    mov     r3, #hi(FnkFact)
    add     er2, er0
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    bl      BcdCopy
    b       FuncDone
.bad:
    b       FuncMathError

; FnCheckNR: FnX = n, FnY = r must be whole, 0 <= r <= n < 1e10.
FnCheckNR:
    push    lr
    FnCall1 FnIsInt, FnX
    cmp     r0, #0
    beq     .bad
    FnCall1 FnIsInt, FnY
    cmp     r0, #0
    beq     .bad
    l       r0, FnY+9
    bne     .bad
    l       r0, FnX+8
    cmp     r0, #10
    bges    .bad
    FnCall2 BcdCompare, FnY, FnX
    cmp     r0, #1
    beq     .bad
    pop     pc
.bad:
    b       FuncMathError

; FuncNPr: ER0 = dst, ER2 = n, stack word = r. dst = n (n-1) ... (n-r+1).
FuncNPr:
    FnEnter
    FnLoadX
    FnLoadY
    bl      FnCheckNR
    FnCall2 BcdCopy, FnR, FnkOne
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    mov     r4, #10
    bl      BcdBufZero
.loop:
    FnCall2 BcdCompare, FnH1, FnY
    cmp     r0, #0
    beq     .done
    bl      FnBreak
    FnCall3 FnSub, FnH2, FnX, FnH1
    FnCall3 FnMul, FnR, FnR, FnH2
    FnCall3 FnAdd, FnH1, FnH1, FnkOne
    bal     .loop
.done:
    b       FuncDone

; FuncNCr: ER0 = dst, ER2 = n, stack word = r. dst = n! / (r! (n-r)!), built as
; prod (n - r' + k) / k over k = 1..r', r' = min(r, n - r): whole at every step.
FuncNCr:
    FnEnter
    FnLoadX
    FnLoadY
    bl      FnCheckNR
    FnCall3 FnSub, FnH3, FnX, FnY
    FnCall2 BcdCompare, FnH3, FnY
    cmp     r0, #0xFF
    beq     .small
    FnCall2 BcdCopy, FnH3, FnY
.small:
    FnCall3 FnSub, FnH4, FnX, FnH3
    FnCall2 BcdCopy, FnR, FnkOne
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    mov     r4, #10
    bl      BcdBufZero
.loop:
    FnCall2 BcdCompare, FnH1, FnH3
    cmp     r0, #0
    beq     .done
    bl      FnBreak
    FnCall3 FnAdd, FnH1, FnH1, FnkOne
    FnCall3 FnAdd, FnH2, FnH4, FnH1
    FnCall3 FnMul, FnR, FnR, FnH2
    FnCall3 FnDiv, FnR, FnR, FnH1
    bal     .loop
.done:
    b       FuncDone

; FuncPi / FuncE: ER0 = dst. dst = pi / e.
FuncPi:
    FnEnter
    FnCall2 BcdCopy, FnR, FnkPi
    b       FuncDone

FuncE:
    FnEnter
    FnCall2 BcdCopy, FnR, FnkE
    b       FuncDone

; ---------------------------------------------------------------------------------------------
; Public routines: degrees-minutes-seconds and random numbers.
; ---------------------------------------------------------------------------------------------

; FuncToDms: ER0 = dst (three records: degrees, minutes, seconds), ER2 = x (degrees as a
; decimal). Degrees and minutes are whole; seconds are rounded to 10 decimals, with the carry
; into minutes and degrees. A negative x gives three parts that are all negative (or 0).
FuncToDms:
    FnEnter
    FnLoadX
    l       r14, FnX+9
    FnCall2 BcdAbs, FnH1, FnX
    FnCall2 BcdIntPart, FnR, FnH1
    FnCall3 FnSub, FnH2, FnH1, FnR
    FnCall3 FnMul, FnH2, FnH2, FnkSixty
    FnCall2 BcdIntPart, FnR2, FnH2
    FnCall3 FnSub, FnH3, FnH2, FnR2
    FnCall3 FnMul, FnR3, FnH3, FnkSixty
    l       r0, FnR3+7
    beq     .signs
    ; round to 10 decimals: 11 + exponent significant digits
    l       r4, FnR3+8
    add     r4, #11
    cmp     r4, #0
    bgts    .round
    ; less than 1e-10: no seconds at all
    mov     r0, #lo(FnR3)
    mov     r1, #hi(FnR3)
    mov     r4, #10
    bl      BcdBufZero
    bal     .signs
.round:
    FnCall2 BcdRound, FnR3, FnR3
    FnCall2 BcdCompare, FnR3, FnkSixty
    cmp     r0, #0xFF
    beq     .signs
    FnCall3 FnSub, FnR3, FnR3, FnkSixty
    FnCall3 FnAdd, FnR2, FnR2, FnkOne
    FnCall2 BcdCompare, FnR2, FnkSixty
    cmp     r0, #0xFF
    beq     .signs
    FnCall3 FnSub, FnR2, FnR2, FnkSixty
    FnCall3 FnAdd, FnR, FnR, FnkOne
.signs:
    cmp     r14, #0
    beq     .done
    FnCall2 BcdNegate, FnR, FnR
    FnCall2 BcdNegate, FnR2, FnR2
    FnCall2 BcdNegate, FnR3, FnR3
.done:
    b       FuncDone3

; FuncFromDms: ER0 = dst, ER2 = three records (degrees, minutes, seconds). dst = d + m/60 +
; s/3600; when any part is negative, the sum of the magnitudes, negated.
FuncFromDms:
    FnEnter
    mov     r14, #0
    mov     er8, er2
    mov     r0, #lo(FnH1)
    mov     r1, #hi(FnH1)
    bl      BcdAbs
    mov     er2, er8
    add     er2, #10
    mov     r0, #lo(FnH2)
    mov     r1, #hi(FnH2)
    bl      BcdAbs
    mov     er2, er8
    add     er2, #20
    mov     r0, #lo(FnH3)
    mov     r1, #hi(FnH3)
    bl      BcdAbs
    l       r0, 9[er8]
    or      r14, r0
    l       r0, 19[er8]
    or      r14, r0
    l       r0, 29[er8]
    or      r14, r0
    FnCall3 FnDiv, FnH3, FnH3, FnkSixty
    FnCall3 FnAdd, FnH2, FnH2, FnH3
    FnCall3 FnDiv, FnH2, FnH2, FnkSixty
    FnCall3 FnAdd, FnR, FnH1, FnH2
    mov     r0, r14
    bl      FnSetSign
    b       FuncDone

; FuncRand: ER0 = dst. dst = a random number 0.000 .. 0.999 (three decimals, evenly spread)
; from the seed word FuncRandSeed: seed = seed * 25173 + 13849 (mod 2^16), its top ten bits
; taken when they are below 1000, else the next step.
FuncRand:
    FnEnter
.step:
    l       er0, FuncRandSeed
    mov     r6, #0x55
    mov     r2, r0
    mul     er2, r6
    mov     r4, r1
    mul     er4, r6
    add     r3, r4
    mov     r6, #0x62
    mov     r4, r0
    mul     er4, r6
    add     r3, r4
    mov     r4, #0x19
    mov     r5, #0x36
    add     er2, er4
    st      er2, FuncRandSeed
    srlc    r2, #6
    srl     r3, #6
    mov     r4, #0xE8
    mov     r5, #0x03
    cmp     er2, er4
    bge     .step
    mov     r0, #lo(FnR)
    mov     r1, #hi(FnR)
    bl      BcdFromInt
    FnScale FnR, -3
    b       FuncDone
