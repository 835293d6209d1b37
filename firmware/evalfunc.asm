; Glue between '=' and the scientific-function library (func.asm): the break check its loops
; call, the error code it reports for a break, and the small functions the library leaves to
; the evaluator.

; A break stops a function with this code in R0, the evaluator's own.
FuncErrBreak    equ EVAL_BREAK

; Called by the library's loops: C = 1 when the host reports the break key.
FuncCheckBreak:
        PUSH    LR
        BL      RequestCheckBreak
        BEQ     .go
        MOV     R0, #EVAL_BREAK
        SC
        POP     PC
.go:
        RC
        POP     PC

; dst = |src| (always succeeds).
EvAbs:
        PUSH    LR
        BL      BcdAbs
        RC
        POP     PC

; dst = a random number 0.000-0.999 (src is not used).
EvRandom:
        B       FuncRand
