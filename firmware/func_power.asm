; The function library (func.asm): square and cube roots, x^y and the x-th root. Included by
; func.asm.

; ---------------------------------------------------------------------------------------------
; Roots.
; ---------------------------------------------------------------------------------------------

; FnRootArg: ER8 = the destination (ER0), FnE1 = x (ER2); Z set when x = 0, which is its own
; root: the destination is x then. Shared by FnSqrtCore and FnCbrtCore (after their PUSH LR,
; XR8, XR12).
FnRootArg:
        PUSH    LR
        MOV     ER8, ER0
        Call1 BcdCopy, FnE1
        L       R0, FnE1+7
        BNE     .done
        MOV     ER0, ER8
        LoadEr2 FnE1
        BL      BcdCopy
        MOV     R0, #0
.done:
        POP     PC

; FnSqrtCore: ER0 = dst, ER2 = x >= 0. Newton's method on the mantissa scaled to [1, 100).
; Uses FnE1-FnE4.
FnSqrtCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        BL      FnRootArg
        BEQ     FnRootRet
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
        Call1 BcdFromInt, FnE2
        MOV     R13, #7
.iter:
        BL      FnBreak
        Call3 FnDiv, FnE3, FnE1, FnE2
        Call3 FnAdd, FnE3, FnE3, FnE2
        Call3 FnMul, FnE2, FnE3, FnkHalf
        ADD     R13, #-1
        BNE     .iter
; The end FnSqrtCore and FnCbrtCore share (after their PUSH LR, XR8, XR12): FnRootOut: the
; destination (ER8) = FnE2 x 10^R12; FnRootRet: only the return.
FnRootOut:
        MOV     R2, R12
        EXTBW   ER2
        Call1 FnAddExp, FnE2
        MOV     ER0, ER8
        LoadEr2 FnE2
        BL      BcdCopy
FnRootRet:
        POP     XR12
        POP     XR8
        POP     PC

; FnCbrtCore: ER0 = dst, ER2 = x (any sign). Newton's method on the mantissa scaled to
; [1, 1000). Uses FnE1-FnE4.
FnCbrtCore:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        BL      FnRootArg
        BEQ     FnRootRet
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
        Call1 BcdFromInt, FnE2
        LoadEr0 FnE4
        MOV     ER2, #3
        BL      BcdFromInt
        MOV     R13, #9
.iter:
        BL      FnBreak
    ; y = (2y + m / y^2) / 3
        Call3 FnMul, FnE3, FnE2, FnE2
        Call3 FnDiv, FnE3, FnE1, FnE3
        Call3 FnAdd, FnE3, FnE3, FnE2
        Call3 FnAdd, FnE3, FnE3, FnE2
        Call3 FnDiv, FnE2, FnE3, FnE4
        ADD     R13, #-1
        BNE     .iter
    ; the sign before the scaling: with k in -33..33 the root's exponent stays in range
        ST      R14, FnE2+9
        BAL     FnRootOut

; ---------------------------------------------------------------------------------------------
; Public routines: roots and powers.
; ---------------------------------------------------------------------------------------------

; FuncSqrt: ER0 = dst, ER2 = x. dst = square root of x; x < 0 is a Math ERROR.
FuncSqrt:
        FnEnter
        FnLoadX
        L       R0, FnX+9
        BEQ     .ok
        B       FuncMathError
.ok:
        Call2 FnSqrtCore, FnR, FnX
        B       FuncDone

; FuncCbrt: ER0 = dst, ER2 = x. dst = cube root of x (any sign).
FuncCbrt:
        FnEnter
        FnLoadX
        Call2 FnCbrtCore, FnR, FnX
        B       FuncDone

; FuncPower: ER0 = dst (the base, and the result), ER2 = the exponent: dst = dst^src, as
; FuncPow.
FuncPower:
        FnEnter
        PUSH    ER2
        MOV     ER2, ER0
        Call1 BcdCopy, FnX
        POP     ER2
        Call1 BcdCopy, FnY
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
        Call2 BcdCopy, FnR, FnkOne
        B       FuncDone
.ynz:
        L       R0, FnX+7
        BNE     .xnz
        L       R0, FnY+9
        BEQ     .zero
        B       FuncMathError
.zero:
        Call2 BcdCopy, FnR, FnX
        B       FuncDone
.xnz:
        Call1 FnIsInt, FnY
        ST      R0, FuncWIsInt
        CMP     R0, #0
        BEQ     .real
        L       R0, FnY+8
        CMP     R0, #2
        BGES    .real
    ; whole y, |y| <= 32: the bits of |y| select the squares of x; for y < 0 the reciprocal
    ; of the power when it cannot overflow, else the power of 1/x
        Call1 FnToSmallInt, FnY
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
        Call2 BcdCopy, FnH1, FnX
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
        Call3 FnDiv, FnH1, FnkOne, FnX
        MOV     R15, #0
.npos:
        Call2 BcdCopy, FnR, FnkOne
.bit:
        BL      FnBreak
        TB      R12.0
        BEQ     .square
        Call3 FnMul, FnR, FnR, FnH1
.square:
        SRLC    R12, #1
        SRL     R13, #1
        MOV     R0, R12
        OR      R0, R13
        BEQ     .done
        Call3 FnMul, FnH1, FnH1, FnH1
        BAL     .bit
.done:
        CMP     R15, #0
        BEQ     .out
        Call3 FnDiv, FnR, FnkOne, FnR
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
        Call1 FnMod4, FnY
        AND     R0, #1
        MOV     R14, R0
.xpos:
        Call2 BcdAbs, FnH1, FnX
        MOV     R4, #0
        Call2 FnLnCore, FnH2, FnH1
    ; y ln|x| beyond the range: the result overflows, or is 0 when the product is negative
        LoadEr0 FnY
        PUSH    ER0
        Call2 BcdMul, FnH3, FnH2
        ADD     SP, #2
        BGE     .split
        L       R0, FnH2+9
        L       R1, FnY+9
        XOR     R0, R1
        BNE     .under
        B       FuncMathError
.under:
        LoadEr0 FnR
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.split:
    ; y ln|x| to about 20 digits: y = y1 + y2 and ln|x| = h1 + h2 + FnLnLow with y1, h1 of
    ; 7 digits, so y1 h1 is exact and the rest is small
        Call3 FnSplit, FnH4, FnY, FnH5
        Call3 FnSplit, FnH1, FnH2, FnH2
    ; FnExpLow = y FnLnLow + y1 h2 + y2 h1 + y2 h2, FnH3 = y1 h1
        Call3 FnMul, FnExpLow, FnY, FnLnLow
        Call3 FnMul, FnH3, FnH4, FnH2
        Call3 FnAdd, FnExpLow, FnExpLow, FnH3
        Call3 FnMul, FnH3, FnH5, FnH1
        Call3 FnAdd, FnExpLow, FnExpLow, FnH3
        Call3 FnMul, FnH3, FnH5, FnH2
        Call3 FnAdd, FnExpLow, FnExpLow, FnH3
        Call3 FnMul, FnH3, FnH4, FnH1
; r = e^FnH3 (with FnExpLow) with the sign in R14: the end of x^y and of the x-th root.
FnPowerOut:
        MOV     R4, #0
        Call2 FnExpAny, FnR, FnH3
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
        LoadEr0 FnX
        MOV     ER2, #2
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .not2
        L       R0, FnY+9
        BEQ     .sqrt
        B       FuncMathError
.sqrt:
        Call2 FnSqrtCore, FnR, FnY
        B       FuncDone
.not2:
        LoadEr0 FnX
        MOV     ER2, #3
        BL      FnCmpInt
        CMP     R0, #0
        BNE     .general
        Call2 FnCbrtCore, FnR, FnY
        B       FuncDone
.general:
        L       R0, FnY+7
        BNE     .ynz
        L       R0, FnX+9
        BEQ     .zero
        B       FuncMathError
.zero:
        Call2 BcdCopy, FnR, FnY
        B       FuncDone
.ynz:
        MOV     R14, #0
        L       R0, FnY+9
        BEQ     .ypos
        Call1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .even
        Call1 FnMod4, FnX
        AND     R0, #1
        BNE     .odd
.even:
        B       FuncMathError
.odd:
        MOV     R14, #1
.ypos:
        Call2 BcdAbs, FnH1, FnY
        MOV     R4, #0
        Call2 FnLnCore, FnH2, FnH1
    ; q = ln|y| / n, and what it lacks: (ln|y| - q n + FnLnLow) / n, with q n from 7-digit
    ; halves q = q1 + q2, n = n1 + n2 (q1 n1 is exact). q beyond the range: the root
    ; overflows, or is 0 when q is negative.
        LoadEr0 FnX
        PUSH    ER0
        Call2 BcdDiv, FnH3, FnH2
        ADD     SP, #2
        BGE     .quotient
        L       R0, FnH2+9
        L       R1, FnX+9
        XOR     R0, R1
        BNE     .tiny
        B       FuncMathError
.tiny:
        LoadEr0 FnR
        MOV     R4, #10
        BL      BcdBufZero
        B       FuncDone
.quotient:
        Call3 FnSplit, FnH4, FnH3, FnH5
        Call3 FnSplit, FnA1, FnX, FnA2
        Call3 FnMul, FnA3, FnH4, FnA1
        Call3 FnSub, FnH2, FnH2, FnA3
        Call3 FnMul, FnA3, FnH4, FnA2
        Call3 FnSub, FnH2, FnH2, FnA3
        Call3 FnMul, FnA3, FnH5, FnA1
        Call3 FnSub, FnH2, FnH2, FnA3
        Call3 FnMul, FnA3, FnH5, FnA2
        Call3 FnSub, FnH2, FnH2, FnA3
        Call3 FnAdd, FnH2, FnH2, FnLnLow
        Call3 FnDiv, FnExpLow, FnH2, FnX
        B       FnPowerOut
.bad:
        B       FuncMathError
