; The function library (func.asm): trigonometric functions and their inverses in the three
; angle units, Pol/Rec and the conversion between the units. Included by func.asm.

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
        Call1 FnMul, FnA1
        LoadEr4 FnkSinCoef
        MOV     R6, #10
        Call2 FnHorner, FnA2, FnA1
        MOV     ER0, ER8
        LoadEr2 FnA2
        MOV     ER4, ER10
        BL      FnMul
        POP     XR8
        POP     PC

FnCosT:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     ER4, ER2
        Call1 FnMul, FnA1
        MOV     ER0, ER8
        LoadEr2 FnA1
        LoadEr4 FnkCosCoef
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
        Call2 BcdAbs, FnH1, FnX
        LoadEr4 FnkTrigLimit
        BL      FnUnitEntry
        LoadEr0 FnH1
        MOV     ER2, ER4
        BL      BcdCompare
        CMP     R0, #0xFF
        BEQ     .small
        B       FuncMathError
.small:
    ; q = floor(x / quarter + 1/2)
        LoadEr4 FnkInvQuarter
        BL      FnUnitEntry
        Call2 FnMul, FnH1, FnX
        Call3 FnAdd, FnH1, FnH1, FnkHalf
        Call2 FnFloor, FnH2, FnH1
        Call1 FnMod4, FnH2
        ST      R0, FuncWQuad
        L       R0, FuncWUnit
        CMP     R0, #FuncUnitRad
        BNE     .exact
    ; radians: t = x - q pi/2 with pi/2 in four parts (q times each of the first three is exact)
        Call3 FnMul, FnH1, FnH2, FnkHalfPi1
        Call3 FnSub, FnH4, FnX, FnH1
        Call3 FnMul, FnH1, FnH2, FnkHalfPi2
        Call3 FnSub, FnH4, FnH4, FnH1
        Call3 FnMul, FnH1, FnH2, FnkHalfPi3
        Call3 FnSub, FnH4, FnH4, FnH1
        Call3 FnMul, FnH1, FnH2, FnkHalfPi4
        Call3 FnSub, FnH4, FnH4, FnH1
    ; no exact angle to look at in radians
        LoadEr0 FnH3
        MOV     R4, #10
        BL      BcdBufZero
        POP     PC
.exact:
    ; degrees and grads: x - q quarter is exact, then to radians
        LoadEr4 FnkQuarter
        BL      FnUnitEntry
        Call2 FnMul, FnH1, FnH2
        Call3 FnSub, FnH3, FnX, FnH1
        LoadEr4 FnkToRad
        BL      FnUnitEntry
        Call2 FnMul, FnH4, FnH3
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
        LoadEr0 FnH3
        MOV     ER2, #30
        BL      FnCmpInt
        CMP     R0, #0
        BEQ     .half
        LoadEr0 FnH3
        MOV     ER2, #-30
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .series
        Call2 BcdNegate, FnR, FnkHalf
        BAL     .sign
.half:
        Call2 BcdCopy, FnR, FnkHalf
        BAL     .sign
.series:
        Call2 FnSinT, FnR, FnH4
        BAL     .sign
.cos:
        Call2 FnCosT, FnR, FnH4
.sign:
        POP     R0
        TB      R0.1
        BEQ     .done
        Call2 BcdNegate, FnR, FnR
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
        LoadEr4 FnkFromRad
        BL      FnUnitEntry
        POP     ER0
        BL      FnMul
        POP     PC

; FnQuarterTo: ER0 = dst. dst = a quarter turn in the unit FuncWUnit.
FnQuarterTo:
        PUSH    LR
        LoadEr4 FnkQuarter
        BL      FnUnitEntry
        MOV     ER2, ER4
        BL      BcdCopy
        POP     PC

; FnSixthTo: ER0 = dst. dst = a twelfth turn in the unit FuncWUnit.
FnSixthTo:
        PUSH    LR
        LoadEr4 FnkSixth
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
        Call1 BcdAbs, FnA1
        Call2 BcdCompare, FnA1, FnkOne
        CMP     R0, #1
        BNE     .le1
        Call3 FnDiv, FnA1, FnkOne, FnA1
        OR      R12, #2
.le1:
    ; c = x rounded to tenths, j = 10 c
        Call2 BcdCopy, FnA2, FnA1
        FnScale FnA2, 1
        Call3 FnAdd, FnA2, FnA2, FnkHalf
        Call2 BcdIntPart, FnA3, FnA2
        Call1 FnToSmallInt, FnA3
        MOV     R2, #10
        MUL     ER0, R2
        MOV     ER14, ER0
        FnScale FnA3, -1
    ; u = (x - c) / (1 + x c)
        Call3 FnMul, FnA2, FnA1, FnA3
        Call3 FnAdd, FnA2, FnA2, FnkOne
        Call3 FnSub, FnA4, FnA1, FnA3
        Call3 FnDiv, FnA4, FnA4, FnA2
        Call3 FnMul, FnA2, FnA4, FnA4
        LoadEr4 FnkAtanCoef
        MOV     R6, #9
        Call2 FnHorner, FnA1, FnA2
        Call3 FnMul, FnA1, FnA1, FnA4
        LoadEr4 FnkAtanJ
        ADD     ER4, ER14
        Call2 FnAdd, FnA1, FnA1
        TB      R12.1
        BEQ     .noinv
        Call3 FnSub, FnA1, FnkHalfPi, FnA1
.noinv:
        TB      R12.0
        BEQ     .out
        Call2 BcdNegate, FnA1, FnA1
.out:
        MOV     ER0, ER8
        LoadEr2 FnA1
        BL      BcdCopy
        POP     XR12
        POP     XR8
        POP     PC

; FnCmpInt: ER0 = record, ER2 = signed word n. Returns R0 as BcdCompare(record, n). Uses FnWI.
FnCmpInt:
        PUSH    LR
        PUSH    ER0
        Call1 BcdFromInt, FnWI
        POP     ER0
        LoadEr2 FnWI
        BL      BcdCompare
        POP     PC

; FnSetSign: R0 != 0 negates FnR.
FnSetSign:
        PUSH    LR
        CMP     R0, #0
        BEQ     .done
        Call2 BcdNegate, FnR, FnR
.done:
        POP     PC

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
        Call1 FnCmpInt, FnH3
        CMP     R0, #0
        BEQ     .one
        MOV     R13, #1
        MOV     R2, #0
        MOV     R3, #0
        SUB     R2, R12
        SUBC    R3, R3
        Call1 FnCmpInt, FnH3
        CMP     R0, #0
        BNE     .series
.one:
        Call2 BcdCopy, FnR, FnkOne
        L       R0, FuncWQuad
        AND     R0, #1
        XOR     R0, R13
        BL      FnSetSign
        B       FuncDone
.series:
        Call2 FnSinT, FnH1, FnH4
        Call2 FnCosT, FnH2, FnH4
        L       R0, FuncWQuad
        TB      R0.0
        BNE     .odd
        Call3 FnDiv, FnR, FnH1, FnH2
        B       FuncDone
.odd:
        Call3 FnDiv, FnR, FnH2, FnH1
        Call2 BcdNegate, FnR, FnR
        B       FuncDone

; FuncAtan: ER0 = dst, ER2 = x, R4 = unit. dst = atan x in the unit.
FuncAtan:
        FnEnter
        FnSetUnit
        FnLoadX
        Call2 FnAtanCore, FnH1, FnX
        Call2 FnToUnit, FnR, FnH1
        B       FuncDone

; FnAbsXAtMostOne: FnH1 = |FnX|; a Math ERROR when it is above 1, else R0 = 0 (Z set) when it
; is 1, R0 = 0xFF (Z clear) when it is below (the domain of asin, acos and atanh).
FnAbsXAtMostOne:
        PUSH    LR
        Call2 BcdAbs, FnH1, FnX
        Call2 BcdCompare, FnH1, FnkOne
        CMP     R0, #1
        BNE     .inside
        B       FuncMathError
.inside:
        CMP     R0, #0
        POP     PC

; FnCoSide: FnH3 = sqrt((1 - FnH1) (1 + FnH1)), exact differences near |x| = 1.
FnCoSide:
        PUSH    LR
        Call3 FnSub, FnH2, FnkOne, FnH1
        Call3 FnAdd, FnH3, FnkOne, FnH1
        Call3 FnMul, FnH2, FnH2, FnH3
        Call2 FnSqrtCore, FnH3, FnH2
        POP     PC

; FuncAsin: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAsin:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnAbsXAtMostOne
        BNE     .inside
        Call1 FnQuarterTo, FnR
        L       R0, FnX+9
        BL      FnSetSign
        B       FuncDone
.inside:
    ; asin 0.5 is exactly a twelfth turn
        Call2 BcdCompare, FnH1, FnkHalf
        CMP     R0, #0
        BNE     .general
        Call1 FnSixthTo, FnR
        L       R0, FnX+9
        BL      FnSetSign
        B       FuncDone
.general:
        BL      FnCoSide
        Call3 FnDiv, FnH2, FnX, FnH3
        Call2 FnAtanCore, FnH1, FnH2
        Call2 FnToUnit, FnR, FnH1
        B       FuncDone

; FuncAcos: ER0 = dst, ER2 = x (|x| <= 1), R4 = unit.
FuncAcos:
        FnEnter
        FnSetUnit
        FnLoadX
        BL      FnAbsXAtMostOne
        BNE     .inside
        L       R0, FnX+9
        BNE     .half
        LoadEr0 FnR
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.half:
        Call1 FnQuarterTo, FnH1
        Call3 FnAdd, FnR, FnH1, FnH1
        B       FuncDone
.inside:
        L       R0, FnX+7
        BNE     .nz
        Call1 FnQuarterTo, FnR
        B       FuncDone
.nz:
    ; acos of +-0.5 is exactly two or four twelfths of a turn
        Call2 BcdCompare, FnH1, FnkHalf
        CMP     R0, #0
        BNE     .general
        Call1 FnSixthTo, FnH2
        Call3 FnAdd, FnR, FnH2, FnH2
        L       R0, FnX+9
        BEQ     .twelfths
        Call3 FnAdd, FnR, FnR, FnR
.twelfths:
        B       FuncDone
.general:
        BL      FnCoSide
        Call3 FnDiv, FnH2, FnH3, FnH1
        Call2 FnAtanCore, FnH4, FnH2
        L       R0, FnX+9
        BEQ     .conv
        Call3 FnSub, FnH4, FnkPi, FnH4
.conv:
        Call2 FnToUnit, FnR, FnH4
        B       FuncDone

; FnAbsXY: FnH1 = |FnX|, FnH2 = |FnY|; Z set when |x| < |y|.
FnAbsXY:
        PUSH    LR
        Call2 BcdAbs, FnH1, FnX
        Call2 BcdAbs, FnH2, FnY
        Call2 BcdCompare, FnH1, FnH2
        CMP     R0, #0xFF
        POP     PC

; FnQuarterY: FnR2 = a quarter turn with the sign of FnY (Pol's angle on and near the y axis).
FnQuarterY:
        PUSH    LR
        Call1 FnQuarterTo, FnR2
        L       R0, FnY+9
        BEQ     .done
        Call2 BcdNegate, FnR2, FnR2
.done:
        POP     PC

; FuncPol: ER0 = dst (two records: r, then theta), ER2 = x, stack word = y, R4 = unit.
; r = sqrt(x^2 + y^2) without squaring the larger one; theta in (-half turn, half turn].
; Pol(0, 0) gives r = 0, theta = 0.
FuncPol:
        FnEnter
        FnSetUnit
        FnLoadX
        FnLoadY
        BL      FnAbsXY
        BNE     .ordered
        Call2 BcdCopy, FnH3, FnH1
        Call2 BcdCopy, FnH1, FnH2
        Call2 BcdCopy, FnH2, FnH3
.ordered:
        L       R0, FnH1+7
        BNE     .nz
        LoadEr0 FnR
        MOV     R4, #20
        BL      BcdBufZero
        B       FuncDone2
.nz:
        Call3 FnDiv, FnH3, FnH2, FnH1
        Call3 FnMul, FnH3, FnH3, FnH3
        Call3 FnAdd, FnH3, FnH3, FnkOne
        Call2 FnSqrtCore, FnH4, FnH3
        Call3 FnMul, FnR, FnH1, FnH4
    ; theta
        L       R0, FnX+7
        BNE     .xnz
        BL      FnQuarterY
        B       FuncDone2
.xnz:
    ; |y| > |x|: a quarter turn (with y's sign) - atan(x / y), so that y / x cannot overflow
        BL      FnAbsXY
        BNE     .flat
        Call3 FnDiv, FnH1, FnX, FnY
        Call2 FnAtanCore, FnH2, FnH1
        Call2 FnToUnit, FnH3, FnH2
        BL      FnQuarterY
        Call3 FnSub, FnR2, FnR2, FnH3
        B       FuncDone2
.flat:
        Call3 FnDiv, FnH1, FnY, FnX
        Call2 FnAtanCore, FnH2, FnH1
        Call2 FnToUnit, FnR2, FnH2
        L       R0, FnX+9
        BEQ     .out
        Call1 FnQuarterTo, FnH3
        Call3 FnAdd, FnH3, FnH3, FnH3
        L       R0, FnY+9
        BNE     .minus
        Call3 FnAdd, FnR2, FnR2, FnH3
        B       FuncDone2
.minus:
        Call3 FnSub, FnR2, FnR2, FnH3
.out:
        B       FuncDone2

; FuncRec: ER0 = dst (two records: x, then y), ER2 = r, stack word = theta, R4 = unit.
FuncRec:
        FnEnter
        FnSetUnit
        FnLoadX
        FnLoadY
        Call2 BcdCopy, FnH5, FnX
        Call2 BcdCopy, FnX, FnY
        BL      FnTrigReduce
        L       R0, FuncWQuad
        ADD     R0, #1
        AND     R0, #3
        BL      FnSinQuad
        Call2 BcdCopy, FnH1, FnR
        L       R0, FuncWQuad
        BL      FnSinQuad
        Call2 BcdCopy, FnH2, FnR
        Call3 FnMul, FnR, FnH5, FnH1
        Call3 FnMul, FnR2, FnH5, FnH2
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
        Call3 FnDiv, FnR, FnX, FnkNineTenths
        B       FuncDone
.todeg:
        Call3 FnMul, FnR, FnX, FnkNineTenths
        B       FuncDone
.torad:
    ; x in the unit R12 times one such unit in radians
        MOV     R6, R12
        MOV     R7, #10
        MUL     ER6, R7
        LoadEr4 FnkToRad
        ADD     ER4, ER6
        Call2 FnMul, FnR, FnX
        B       FuncDone
.fromrad:
        Call2 FnToUnit, FnR, FnX
        B       FuncDone
.same:
        Call2 BcdCopy, FnR, FnX
        B       FuncDone
