; The function library (func.asm): the constants pi and e, degrees-minutes-seconds and random
; numbers. Included by func.asm.

; ---------------------------------------------------------------------------------------------
; Public routines: constants.
; ---------------------------------------------------------------------------------------------

; FuncPi / FuncE: ER0 = dst. dst = pi / e.
FuncPi:
        FnEnter
        Call2 BcdCopy, FnR, FnkPi
        B       FuncDone

FuncE:
        FnEnter
        Call2 BcdCopy, FnR, FnkE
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
        Call2 BcdAbs, FnH1, FnX
        Call2 BcdIntPart, FnR, FnH1
        Call3 FnSub, FnH2, FnH1, FnR
        Call3 FnMul, FnH2, FnH2, FnkSixty
        Call2 BcdIntPart, FnR2, FnH2
        Call3 FnSub, FnH3, FnH2, FnR2
        Call3 FnMul, FnR3, FnH3, FnkSixty
        L       R0, FnR3+7
        BEQ     .signs
    ; round to 10 decimals: 11 + exponent significant digits
        L       R4, FnR3+8
        ADD     R4, #11
        CMP     R4, #0
        BGTS    .round
    ; less than 1e-10: no seconds at all
        LoadEr0 FnR3
        MOV     R4, #10
        BL      BcdBufZero
        BAL     .signs
.round:
        Call2 BcdRound, FnR3, FnR3
        Call2 BcdCompare, FnR3, FnkSixty
        CMP     R0, #0xFF
        BEQ     .signs
        Call3 FnSub, FnR3, FnR3, FnkSixty
        Call3 FnAdd, FnR2, FnR2, FnkOne
        Call2 BcdCompare, FnR2, FnkSixty
        CMP     R0, #0xFF
        BEQ     .signs
        Call3 FnSub, FnR2, FnR2, FnkSixty
        Call3 FnAdd, FnR, FnR, FnkOne
.signs:
        CMP     R14, #0
        BEQ     .done
        Call2 BcdNegate, FnR, FnR
        Call2 BcdNegate, FnR2, FnR2
        Call2 BcdNegate, FnR3, FnR3
.done:
        B       FuncDone3

; FuncFromDms: ER0 = dst, ER2 = three records (degrees, minutes, seconds). dst = d + m/60 +
; s/3600; when any part is negative, the sum of the magnitudes, negated.
FuncFromDms:
        FnEnter
        MOV     R14, #0
        MOV     ER8, ER2
        Call1 BcdAbs, FnH1
        MOV     ER2, ER8
        ADD     ER2, #10
        Call1 BcdAbs, FnH2
        MOV     ER2, ER8
        ADD     ER2, #20
        Call1 BcdAbs, FnH3
        L       R0, 9[ER8]
        OR      R14, R0
        L       R0, 19[ER8]
        OR      R14, R0
        L       R0, 29[ER8]
        OR      R14, R0
        Call3 FnDiv, FnH3, FnH3, FnkSixty
        Call3 FnAdd, FnH2, FnH2, FnH3
        Call3 FnDiv, FnH2, FnH2, FnkSixty
        Call3 FnAdd, FnR, FnH1, FnH2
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
        Call1 BcdFromInt, FnR
        FnScale FnR, -3
        B       FuncDone
