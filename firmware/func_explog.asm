; The function library (func.asm): e^x, 10^x, logarithms, and the hyperbolic functions and
; their inverses, which are built on them. Included by func.asm.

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
        Call1 BcdCopy, FnE6
        FnScale FnE6, 1
        Call2 BcdIntPart, FnE5, FnE6
        Call1 FnToSmallInt, FnE5
        MOV     R2, #10
        MUL     ER0, R2
        PUSH    ER0
    ; s = r - j/10 (exact)
        FnScale FnE5, -1
        FnCallX FnSub, FnE5, FnE5
        LoadEr0 FnE6
        LoadEr2 FnE5
        LoadEr4 FnkInvFact
        MOV     R6, #13
        BL      FnHorner
        POP     ER4
        LoadEr0 FnkExpJ
        ADD     ER4, ER0
        MOV     ER0, ER8
        LoadEr2 FnE6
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
        LoadEr2 FnkOne
        CMP     R14, #0
        BEQ     .copy1
        LoadEr2 FnkHalf
.copy1:
        BL      BcdCopy
        B       FnExpRet
.nz:
        L       R0, 8[ER10]
        CMP     R0, #3
        BLTS    .inrange
    ; |x| >= 1000
        L       R0, 9[ER10]
        BNE     FnExpZeroOut
        B       FuncMathError
.inrange:
    ; k = floor(x / ln 10)
        FnCallX FnDiv, FnE1, FnkLn10
        Call2 FnFloor, FnE2, FnE1
        Call1 FnToSmallInt, FnE2
        MOV     ER12, ER0
    ; r = (x - k ln10a) - k ln10b
        Call3 FnMul, FnE1, FnE2, FnkLn10a
        FnCallX FnSub, FnE3, FnE1
        Call3 FnMul, FnE1, FnE2, FnkLn10b
        Call3 FnSub, FnE3, FnE3, FnE1
        Call3 FnAdd, FnE3, FnE3, FnExpLow
        Call2 FnExpSmall, FnE4, FnE3
        CMP     R14, #0
        BEQ     FnExpOut
        Call3 FnMul, FnE4, FnE4, FnkHalf
; The end FnExpAny and FnTenPowCore share (after their PUSH LR, XR8, XR12): FnExpOut: the
; destination (ER8) = FnE4 x 10^ER12; FnExpZeroOut: the destination = 0.
FnExpOut:
        LoadEr0 FnE4
        MOV     ER2, ER12
        BL      FnAddExp
        MOV     ER0, ER8
        LoadEr2 FnE4
        BL      BcdCopy
        BAL     FnExpRet
FnExpZeroOut:
        MOV     ER0, ER8
        MOV     R4, #10
        BL      BcdBufZero
FnExpRet:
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
        BNE     FnExpZeroOut
        B       FuncMathError
.inrange:
        LoadEr0 FnE2
        MOV     ER2, ER10
        BL      FnFloor
        Call1 FnToSmallInt, FnE2
        MOV     ER12, ER0
        FnCallX FnSub, FnE3, FnE2
        Call3 FnMul, FnE3, FnE3, FnkLn10
        Call2 FnExpSmall, FnE4, FnE3
        BAL     FnExpOut
.one:
        MOV     ER0, ER8
        LoadEr2 FnkOne
        BL      BcdCopy
        BAL     FnExpRet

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
        LoadEr0 FnE5
        LoadEr4 FnkTwo
        BL      FnAdd
        FnCallX FnDiv, FnE5, FnE5
    ; FnE7 = s^2 (1/3 + s^2/5 + ...)
        Call3 FnMul, FnE6, FnE5, FnE5
        LoadEr0 FnE7
        LoadEr2 FnE6
        LoadEr4 FnkAtanhCoef+10
        MOV     R6, #8
        BL      FnHorner
        Call3 FnMul, FnE7, FnE7, FnE6
    ; remainder r = u - 2 s - s u from 7-digit halves s = s1 + s2, u = u1 + u2 (the first
    ; steps are exact, the rest is small)
        Call3 FnSplit, FnA1, FnE5, FnA2
        FnCallX FnSplit, FnA3, FnA4
        FnCallX FnSub, FnWI, FnA1
        Call3 FnSub, FnWI, FnWI, FnA1
        Call3 FnMul, FnE6, FnA1, FnA3
        Call3 FnSub, FnWI, FnWI, FnE6
        Call3 FnSub, FnWI, FnWI, FnA2
        Call3 FnSub, FnWI, FnWI, FnA2
        Call3 FnMul, FnE6, FnA1, FnA4
        Call3 FnSub, FnWI, FnWI, FnE6
        Call3 FnMul, FnE6, FnA2, FnA3
        Call3 FnSub, FnWI, FnWI, FnE6
        Call3 FnMul, FnE6, FnA2, FnA4
        Call3 FnSub, FnWI, FnWI, FnE6
    ; the rounding of s: r / (2 + u)
        FnCallX FnAdd, FnE6, FnkTwo
        Call3 FnDiv, FnWI, FnWI, FnE6
    ; t = 2s and its rounding (s - t) + s
        Call3 FnAdd, FnA1, FnE5, FnE5
        Call3 FnSub, FnA2, FnE5, FnA1
        Call3 FnAdd, FnA2, FnA2, FnE5
    ; dst = t + t FnE7, and its rounding (t - dst) + t FnE7
        Call3 FnMul, FnE7, FnE7, FnA1
        MOV     ER0, ER8
        LoadEr2 FnA1
        LoadEr4 FnE7
        BL      FnAdd
        LoadEr0 FnA3
        LoadEr2 FnA1
        MOV     ER4, ER8
        BL      FnSub
        Call3 FnAdd, FnA3, FnA3, FnE7
    ; FnLnLow = those roundings + 2 r / (2 + u)
        Call3 FnAdd, FnA3, FnA3, FnA2
        Call3 FnAdd, FnA3, FnA3, FnWI
        Call3 FnAdd, FnLnLow, FnA3, FnWI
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
        LoadEr0 FnE1
        LoadEr4 FnkOne
        BL      FnSub
        Call1 FnIsSmallU, FnE1
        BGE     .far
        Call2 FnLn1pSmall, FnE2, FnE1
        B       .out
.far:
    ; x = 10^e m, m = d (1 + u), d = m's first two digits
        L       R12, 8[ER10]
        LoadEr0 FnE1
        MOV     ER2, ER10
        BL      BcdCopy
        MOV     R0, #0
        ST      R0, FnE1+8
        Call2 BcdCopy, FnE2, FnE1
        LoadEr0 FnE2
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
        Call3 FnSub, FnE3, FnE1, FnE2
        Call3 FnDiv, FnE3, FnE3, FnE2
        Call2 FnLn1pSmall, FnE4, FnE3
        LoadEr4 FnkLnDLow
        ADD     ER4, ER14
        Call2 FnAdd, FnE4, FnE4
    ; log10 x = e + ln m / ln 10, except for e = -1, where that sum cancels
        CMP     R13, #0
        BEQ     .ln
        CMP     R12, #0xFF
        BEQ     .ln
        LoadEr4 FnkLnD
        ADD     ER4, ER14
        Call2 FnAdd, FnE4, FnE4
        Call3 FnMul, FnE4, FnE4, FnkInvLn10
        MOV     R2, R12
        EXTBW   ER2
        Call1 BcdFromInt, FnE3
        MOV     ER0, ER8
        LoadEr2 FnE4
        LoadEr4 FnE3
        BL      FnAdd
        B       .ret
.ln:
        MOV     R2, R12
        EXTBW   ER2
        Call1 BcdFromInt, FnE3
    ; B = ln(1 + u) + low digits of ln d + e ln10b (small)
        Call3 FnMul, FnE2, FnE3, FnkLn10b
        Call3 FnAdd, FnE4, FnE4, FnE2
    ; A = e ln10a + ln d; B takes what that sum rounds away, (e ln10a - A) + ln d
        Call3 FnMul, FnE3, FnE3, FnkLn10a
        LoadEr4 FnkLnD
        ADD     ER4, ER14
        Call2 FnAdd, FnE1, FnE3
        Call3 FnSub, FnE3, FnE3, FnE1
        LoadEr4 FnkLnD
        ADD     ER4, ER14
        Call2 FnAdd, FnE3, FnE3
        Call3 FnAdd, FnE4, FnE4, FnE3
    ; ln x = A + B, and what that rounds away, (A - ln x) + B (|A| >= |B| in both sums)
        Call3 FnAdd, FnE2, FnE1, FnE4
        Call3 FnSub, FnE1, FnE1, FnE2
        Call3 FnAdd, FnLnLow, FnE1, FnE4
        B       .out
.out:
    ; FnE2 = ln x
        CMP     R13, #0
        BNE     .log
        MOV     ER0, ER8
        LoadEr2 FnE2
        BL      BcdCopy
        BAL     .ret
.log:
        MOV     ER0, ER8
        LoadEr2 FnE2
        LoadEr4 FnkInvLn10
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
        FnCallX FnAdd, FnE1, FnkOne
    ; FnLnCore writes FnE1 before it is done with its argument: pass a copy
        Call2 BcdCopy, FnH5, FnE1
        MOV     ER0, ER8
        LoadEr2 FnH5
        MOV     R4, #0
        BL      FnLnCore
.ret:
        POP     XR8
        POP     PC

; ---------------------------------------------------------------------------------------------
; Public routines: exponentials and logarithms.
; ---------------------------------------------------------------------------------------------

; FuncExp: ER0 = dst, ER2 = x. dst = e^x.
FuncExp:
        FnEnter
        FnLoadX
        Call2 FnExpCore, FnR, FnX
        B       FuncDone

; FuncTenPow: ER0 = dst, ER2 = x. dst = 10^x.
FuncTenPow:
        FnEnter
        FnLoadX
        Call2 FnTenPowCore, FnR, FnX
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
        Call2 FnLnCore, FnR, FnX
        B       FuncDone

; FuncLog: ER0 = dst, ER2 = x > 0. dst = log10 x (exact for powers of ten).
FuncLog:
        FnEnter
        FnLoadX
        BL      FnPositiveX
        MOV     R4, #1
        Call2 FnLnCore, FnR, FnX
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
        Call2 FnLnCore, FnH1, FnY
        MOV     R4, #0
        Call2 FnLnCore, FnH2, FnX
        Call3 FnDiv, FnR, FnH1, FnH2
        B       FuncDone
.bad:
        B       FuncMathError

; ---------------------------------------------------------------------------------------------
; Public routines: hyperbolic functions.
; ---------------------------------------------------------------------------------------------

; FnHypPrep: FnH1 = |FnX|, R14 = sign of FnX, R0 = BcdCompare(FnH1, 20) (beyond 20,
; e^-2|x| is below the 15th digit).
FnHypPrep:
        PUSH    LR
        L       R14, FnX+9
        Call2 BcdAbs, FnH1, FnX
        LoadEr0 FnH1
        MOV     ER2, #20
        BL      FnCmpInt
        POP     PC

; FnHalfExp: ER0 = dst. dst = e^FnH1 / 2.
FnHalfExp:
        LoadEr2 FnH1
        B       FnExpHalf

; FnExpPair: FnH2 = e^FnH1, FnH3 = e^-FnH1.
FnExpPair:
        PUSH    LR
        Call2 FnExpCore, FnH2, FnH1
        Call3 FnDiv, FnH3, FnkOne, FnH2
        POP     PC

; FnSinhSeries: ER0 = dst. dst = sinh FnH1 by its series (for FnH1 < 1). Uses FnH4, FnH5.
FnSinhSeries:
        PUSH    LR
        PUSH    ER0
        Call3 FnMul, FnH4, FnH1, FnH1
        LoadEr4 FnkSinhCoef
        MOV     R6, #11
        Call2 FnHorner, FnH5, FnH4
        POP     ER0
        LoadEr2 FnH5
        LoadEr4 FnH1
        BL      FnMul
        POP     PC

; FuncSinh: ER0 = dst, ER2 = x.
FuncSinh:
        FnEnter
        FnLoadX
        BL      FnHypPrep
        CMP     R0, #0xFF
        BEQ     .notlarge
        Call1 FnHalfExp, FnR
        BAL     .sign
.notlarge:
        L       R0, FnH1+8
        CMP     R0, #0
        BGES    .mid
        Call1 FnSinhSeries, FnR
        BAL     .sign
.mid:
        BL      FnExpPair
        Call3 FnSub, FnR, FnH2, FnH3
        Call3 FnMul, FnR, FnR, FnkHalf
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
        Call1 FnHalfExp, FnR
        B       FuncDone
.notlarge:
        BL      FnExpPair
        Call3 FnAdd, FnR, FnH2, FnH3
        Call3 FnMul, FnR, FnR, FnkHalf
        B       FuncDone

; FuncTanh: ER0 = dst, ER2 = x.
FuncTanh:
        FnEnter
        FnLoadX
        BL      FnHypPrep
        CMP     R0, #0xFF
        BEQ     .notlarge
        Call2 BcdCopy, FnR, FnkOne
        BAL     .sign
.notlarge:
        L       R0, FnH1+8
        CMP     R0, #0
        BGES    .mid
    ; small: sinh by its series over cosh
        Call1 FnSinhSeries, FnR2
        BL      FnExpPair
        Call3 FnAdd, FnH2, FnH2, FnH3
        Call3 FnMul, FnH2, FnH2, FnkHalf
        Call3 FnDiv, FnR, FnR2, FnH2
        BAL     .sign
.mid:
    ; (e^2x - 1) / (e^2x + 1)
        Call3 FnAdd, FnH1, FnH1, FnH1
        Call2 FnExpCore, FnH2, FnH1
        Call3 FnSub, FnH3, FnH2, FnkOne
        Call3 FnAdd, FnH2, FnH2, FnkOne
        Call3 FnDiv, FnR, FnH3, FnH2
.sign:
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FnLnPlusLn2: FnR = ln FnH1 + ln 2 (asinh and acosh of huge arguments).
FnLnPlusLn2:
        PUSH    LR
        MOV     R4, #0
        Call2 FnLnCore, FnR, FnH1
        Call3 FnAdd, FnR, FnR, FnkLn2
        POP     PC

; FuncAsinh: ER0 = dst, ER2 = x. ln(1 + u), u = |x| + x^2 / (1 + sqrt(1 + x^2)).
FuncAsinh:
        FnEnter
        FnLoadX
        L       R14, FnX+9
        Call2 BcdAbs, FnH1, FnX
        L       R0, FnH1+8
        CMP     R0, #20
        BLTS    .normal
        BL      FnLnPlusLn2
        BAL     .sign
.normal:
        Call3 FnMul, FnH2, FnH1, FnH1
        Call3 FnAdd, FnH3, FnH2, FnkOne
        Call2 FnSqrtCore, FnH4, FnH3
        Call3 FnAdd, FnH4, FnH4, FnkOne
        Call3 FnDiv, FnH2, FnH2, FnH4
        Call3 FnAdd, FnH2, FnH2, FnH1
        Call2 FnLn1p, FnR, FnH2
.sign:
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone

; FuncAcosh: ER0 = dst, ER2 = x >= 1. ln(1 + u), u = (x - 1) + sqrt((x - 1)(x + 1)).
FuncAcosh:
        FnEnter
        FnLoadX
        Call2 BcdCompare, FnX, FnkOne
        CMP     R0, #0xFF
        BNE     .ok
        B       FuncMathError
.ok:
        Call2 BcdCopy, FnH1, FnX
        L       R0, FnH1+8
        CMP     R0, #20
        BLTS    .normal
        BL      FnLnPlusLn2
        B       FuncDone
.normal:
        Call3 FnSub, FnH1, FnX, FnkOne
        Call3 FnAdd, FnH2, FnX, FnkOne
        Call3 FnMul, FnH2, FnH2, FnH1
        Call2 FnSqrtCore, FnH3, FnH2
        Call3 FnAdd, FnH3, FnH3, FnH1
        Call2 FnLn1p, FnR, FnH3
        B       FuncDone

; FuncAtanh: ER0 = dst, ER2 = x, |x| < 1. ln(1 + u) / 2, u = 2|x| / (1 - |x|).
FuncAtanh:
        FnEnter
        FnLoadX
        BL      FnAbsXAtMostOne
        BNE     .ok
        B       FuncMathError
.ok:
        L       R14, FnX+9
        Call3 FnSub, FnH2, FnkOne, FnH1
        Call3 FnAdd, FnH3, FnH1, FnH1
        Call3 FnDiv, FnH3, FnH3, FnH2
        Call2 FnLn1p, FnR, FnH3
        Call3 FnMul, FnR, FnR, FnkHalf
        MOV     R0, R14
        BL      FnSetSign
        B       FuncDone
