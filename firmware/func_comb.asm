; The function library (func.asm): factorial, permutations and combinations. Included by
; func.asm.

; ---------------------------------------------------------------------------------------------
; Public routines: factorial, permutations, combinations.
; ---------------------------------------------------------------------------------------------

; FuncFact (also FuncFactorial): ER0 = dst, ER2 = n, a whole number 0..69.
FuncFactorial:
FuncFact:
        FnEnter
        FnLoadX
        Call1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .bad
        L       R0, FnX+9
        BNE     .bad
        LoadEr0 FnX
        MOV     R2, #69
        MOV     R3, #0
        BL      FnCmpInt
        CMP     R0, #1
        BEQ     .bad
        Call1 BcdToInt, FnX
        MOV     R2, #10
        MUL     ER0, R2
        LoadEr2 FnkFact
        ADD     ER2, ER0
        Call1 BcdCopy, FnR
        B       FuncDone
.bad:
        B       FuncMathError

; FnStartNR: FnX = n, FnY = r must be whole, 0 <= r <= n < 1e10. Then the start of the
; product of nPr and nCr: FnR = 1, FnH1 (the factors counted) = 0.
FnStartNR:
        PUSH    LR
        Call1 FnIsInt, FnX
        CMP     R0, #0
        BEQ     .bad
        Call1 FnIsInt, FnY
        CMP     R0, #0
        BEQ     .bad
        L       R0, FnY+9
        BNE     .bad
        L       R0, FnX+8
        CMP     R0, #10
        BGES    .bad
        Call2 BcdCompare, FnY, FnX
        CMP     R0, #1
        BEQ     .bad
        Call2 BcdCopy, FnR, FnkOne
        LoadEr0 FnH1
        MOV     R4, #10
        BL      BcdBufZero
        POP     PC
.bad:
        B       FuncMathError

; FuncNPr: ER0 = dst, ER2 = n, stack word = r. dst = n (n-1) ... (n-r+1).
FuncNPr:
        FnEnter
        FnLoadX
        FnLoadY
        BL      FnStartNR
.loop:
        Call2 BcdCompare, FnH1, FnY
        CMP     R0, #0
        BEQ     .done
        BL      FnBreak
        Call3 FnSub, FnH2, FnX, FnH1
        Call3 FnMul, FnR, FnR, FnH2
        Call3 FnAdd, FnH1, FnH1, FnkOne
        BAL     .loop
.done:
        B       FuncDone

; FuncNCr: ER0 = dst, ER2 = n, stack word = r. dst = n! / (r! (n-r)!), built as
; prod (n - r' + k) / k over k = 1..r', r' = min(r, n - r): whole at every step.
FuncNCr:
        FnEnter
        FnLoadX
        FnLoadY
        BL      FnStartNR
        Call3 FnSub, FnH3, FnX, FnY
        Call2 BcdCompare, FnH3, FnY
        CMP     R0, #0xFF
        BEQ     .small
        Call2 BcdCopy, FnH3, FnY
.small:
        Call3 FnSub, FnH4, FnX, FnH3
.loop:
        Call2 BcdCompare, FnH1, FnH3
        CMP     R0, #0
        BEQ     .done
        BL      FnBreak
        Call3 FnAdd, FnH1, FnH1, FnkOne
        Call3 FnAdd, FnH2, FnH4, FnH1
        Call3 FnMul, FnR, FnR, FnH2
        Call3 FnDiv, FnR, FnR, FnH1
        BAL     .loop
.done:
        B       FuncDone
