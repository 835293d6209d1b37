; The functions '=' evaluates so far, on the BCD arithmetic: square and cube roots (Newton's
; method), whole powers (repeated squaring), the factorial and Abs. Each takes ER0 = dst and ER2 = src
; (they may be the same record) and returns C = 0, or C = 1 with R0 = EVAL_MATH (no value,
; overflow) or EVAL_BREAK (the break key, checked once per iteration). dst is only written
; when the function succeeds, except that a failing power may leave it changed.

; dst = b op c, all three in registers (any but ER0/ER2); C from the operation.
macro EV3 routine, dst, b, c
        PUSH    \c
        MOV     ER0, \dst
        MOV     ER2, \b
        BL      \routine
        ADD     SP, #2
endm

SQRT_ITERATIONS equ 12
CBRT_ITERATIONS equ 24
FACTORIAL_MAX   equ 69

; C = 1 with R0 = EVAL_BREAK when the host reports the break key, else C = 0.
EvCheckBreak:
        PUSH    LR
        BL      RequestCheckBreak
        BEQ     .go
        MOV     R0, #EVAL_BREAK
        SC
        POP     PC
.go:
        RC
        POP     PC

; dst = square root of src; a negative src has none.
EvSqrt:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ADD     SP, #-30
        MOV     ER8, SP                 ; g, the guess
        MOV     ER10, SP
        ADD     ER10, #10               ; x
        MOV     ER12, SP
        ADD     ER12, #20               ; t
        PUSH    ER0                     ; dst
        MOV     ER0, ER10
        BL      BcdCopy
        L       R0, 9[ER10]
        BNE     .math
        ; g0 = the mantissa of x times 10^floor(e/2): within a factor of 3.2 of the root
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCopy
        L       R0, 7[ER8]
        BEQ     .done                   ; the root of 0 is 0
        L       R0, 8[ER8]
        SRA     R0, #1
        ST      R0, 8[ER8]
        MOV     R0, #SQRT_ITERATIONS
        ST      R0, EvIterations
        MOV     R14, #lo(ConstHalf)
        MOV     R15, #hi(ConstHalf)
.step:
        ; g' = (x / g + g) / 2
        BL      EvCheckBreak
        BLT     .fail
        EV3    BcdDiv, ER12, ER10, ER8
        BLT     .math
        EV3    BcdAdd, ER12, ER12, ER8
        BLT     .math
        EV3    BcdMul, ER12, ER12, ER14
        BLT     .math
        MOV     ER0, ER12
        MOV     ER2, ER8
        BL      BcdCompare
        CMP     R0, #0
        BEQ     .done
        MOV     ER0, ER8
        MOV     ER2, ER12
        BL      BcdCopy
        L       R0, EvIterations
        ADD     R0, #-1
        ST      R0, EvIterations
        BNE     .step
.done:
        POP     ER0
        MOV     ER2, ER8
        BL      BcdCopy
        RC
        BAL     .return
.math:
        MOV     R0, #EVAL_MATH
.fail:
        POP     ER2                     ; dst, not written
        SC
.return:
        ADD     SP, #30
        POP     XR12
        POP     XR8
        POP     PC

; dst = cube root of src (of either sign).
EvCbrt:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ADD     SP, #-40
        MOV     ER8, SP                 ; g
        MOV     ER10, SP
        ADD     ER10, #10               ; x = |src|
        MOV     ER12, SP
        ADD     ER12, #20               ; t
        MOV     ER14, SP
        ADD     ER14, #30               ; 3
        PUSH    ER0                     ; dst
        L       R0, 9[ER2]
        ST      R0, EvSign
        MOV     ER0, ER10
        BL      BcdAbs
        MOV     ER0, ER14
        MOV     ER2, #3
        BL      BcdFromInt
        ; g0 = the mantissa of x times 10^floor(e/3): within a factor of 4.7 of the root
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCopy
        L       R0, 7[ER8]
        BEQ     .done
        L       R0, 8[ER8]
        ADD     R0, #102                ; e + 102 > 0, a multiple of 3 more
        MOV     R1, #0
        MOV     R2, #3
        DIV     ER0, R2
        ADD     R0, #-34
        ST      R0, 8[ER8]
        MOV     R0, #CBRT_ITERATIONS
        ST      R0, EvIterations
.step:
        ; g' = (x / g / g + 2g) / 3
        BL      EvCheckBreak
        BLT     .fail
        EV3    BcdDiv, ER12, ER10, ER8
        BLT     .math
        EV3    BcdDiv, ER12, ER12, ER8
        BLT     .math
        EV3    BcdAdd, ER12, ER12, ER8
        BLT     .math
        EV3    BcdAdd, ER12, ER12, ER8
        BLT     .math
        EV3    BcdDiv, ER12, ER12, ER14
        BLT     .math
        MOV     ER0, ER12
        MOV     ER2, ER8
        BL      BcdCompare
        CMP     R0, #0
        BEQ     .done
        MOV     ER0, ER8
        MOV     ER2, ER12
        BL      BcdCopy
        L       R0, EvIterations
        ADD     R0, #-1
        ST      R0, EvIterations
        BNE     .step
.done:
        L       R0, 7[ER8]
        BEQ     .copy
        L       R0, EvSign
        ST      R0, 9[ER8]
.copy:
        POP     ER0
        MOV     ER2, ER8
        BL      BcdCopy
        RC
        BAL     .return
.math:
        MOV     R0, #EVAL_MATH
.fail:
        POP     ER2
        SC
.return:
        ADD     SP, #40
        POP     XR12
        POP     XR8
        POP     PC

; dst = dst to the power of src, for a whole src (-32768..32767); other powers, 0 to a
; power of 0 or less, and overflows have no value.
EvPower:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ADD     SP, #-20
        MOV     ER8, ER0                ; dst: the base, then the result
        MOV     ER10, SP                ; scratch
        MOV     ER12, SP
        ADD     ER12, #10               ; the base, squared as it goes
        PUSH    ER2
        MOV     ER0, ER10
        BL      BcdFracPart
        MOV     ER0, ER10
        BL      BcdIsZero
        POP     ER2
        CMP     R0, #0
        BEQ     .math
        MOV     ER0, ER2
        BL      BcdToInt
        BLT     .math
        MOV     ER14, ER0
        ; 0 to a power of 0 or less has no value
        L       R0, 7[ER8]
        BNE     .base
        MOV     ER0, ER14
        BEQ     .math
        TB      R15.7
        BNE     .math
.base:
        MOV     ER0, ER12
        MOV     ER2, ER8
        BL      BcdCopy
        MOV     R0, R15
        ST      R0, EvSign            ; bit 7: a negative power
        MOV     ER14, ER14
        BPS     .positive
        ; |n|, unsigned (32768 fits)
        XOR     R14, #0xFF
        XOR     R15, #0xFF
        ADD     ER14, #1
.positive:
        MOV     ER0, ER8
        MOV     ER2, #1
        BL      BcdFromInt
.bit:
        MOV     ER14, ER14
        BEQ     .done
        BL      EvCheckBreak
        BLT     .fail
        TB      R14.0
        BEQ     .square
        EV3    BcdMul, ER8, ER8, ER12
        BLT     .math
.square:
        SRLC    R14, #1
        SRL     R15, #1
        MOV     ER14, ER14
        BEQ     .done
        EV3    BcdMul, ER12, ER12, ER12
        BLT     .math
        BAL     .bit
.done:
        L       R0, EvSign
        TB      R0.7
        BEQ     .ok
        MOV     ER0, ER10
        MOV     ER2, #1
        BL      BcdFromInt
        EV3    BcdDiv, ER8, ER10, ER8
        BLT     .math
.ok:
        RC
        BAL     .return
.math:
        MOV     R0, #EVAL_MATH
.fail:
        SC
.return:
        ADD     SP, #20
        POP     XR12
        POP     XR8
        POP     PC

; dst = src! for a whole src from 0 to 69.
EvFactorial:
        PUSH    LR
        PUSH    XR8
        PUSH    XR12
        ADD     SP, #-20
        MOV     ER8, ER0                ; dst
        MOV     ER10, SP                ; the product
        MOV     ER12, SP
        ADD     ER12, #10               ; the factor k
        PUSH    ER2
        MOV     ER0, ER10
        BL      BcdFracPart
        MOV     ER0, ER10
        BL      BcdIsZero
        POP     ER2
        CMP     R0, #0
        BEQ     .math
        MOV     ER0, ER2
        BL      BcdToInt
        BLT     .math
        MOV     ER14, ER0
        MOV     R2, #FACTORIAL_MAX
        MOV     R3, #0
        CMP     ER14, ER2
        BGT     .math                   ; unsigned: a negative n is above too
        MOV     ER0, ER10
        MOV     ER2, #1
        BL      BcdFromInt
        MOV     R15, #2                 ; k (n <= 69 is all in R14)
.factor:
        CMP     R15, R14
        BGT     .done
        MOV     R0, R15
        AND     R0, #7
        BNE     .multiply
        BL      EvCheckBreak
        BLT     .fail
.multiply:
        MOV     ER0, ER12
        MOV     R2, R15
        MOV     R3, #0
        BL      BcdFromInt
        EV3    BcdMul, ER10, ER10, ER12
        BLT     .math
        ADD     R15, #1
        BAL     .factor
.done:
        MOV     ER0, ER8
        MOV     ER2, ER10
        BL      BcdCopy
        RC
        BAL     .return
.math:
        MOV     R0, #EVAL_MATH
.fail:
        SC
.return:
        ADD     SP, #20
        POP     XR12
        POP     XR8
        POP     PC

; dst = |src| (always succeeds).
EvAbs:
        PUSH    LR
        BL      BcdAbs
        RC
        POP     PC
