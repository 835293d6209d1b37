; '=': evaluates the input line with the BCD arithmetic. Recursive descent over the tokens:
;   expr    := term { ('+' | '-') term }
;   term    := unary { (x | divide) unary | unary }     (a value after a value multiplies)
;   unary   := ('-' | negative sign) unary | '+' unary | postfix
;   postfix := primary { tight-op | '%' | ('P' | 'C') tight
;                        | degree-mark [number degree-mark [number degree-mark]]
;                        | fraction-bar primary [fraction-bar primary] }
;   tight   := primary { tight-op }
;   tight-op := square | reciprocal | '!' | ('^(' | 'x-th root(') expr [')']
; (the priority table in README-fw.md says the same level by level)
;   primary := number | '(' expr [')'] | function '(' expr [')'] | 'log(' expr ',' expr [')']
;              | ('Pol(' | 'Rec(') expr ',' expr [')'] | Ran# | Ans | pi | e | variable
; (functions: FunctionTable; the argument's ')' may be missing at the end of the line)
; Every routine takes ER0 = where its value goes (10 bytes) and returns C = 0, or C = 1 with
; EvalError set. Each binary operation asks the host for the break key first, so a long
; input can be stopped.

EVAL_MATH       equ 1               ; overflow, division by zero
EVAL_SYNTAX     equ 2               ; a token that cannot stand where it is
EVAL_BREAK      equ 3               ; the break key stopped the calculation
EVAL_STACK      equ 4               ; brackets nested deeper than the stack allows
; The lowest stack pointer an expression may start at: below it the evaluation stops with a
; Stack ERROR. While an expression is evaluated the message buffer (frame buffer 1) holds
; nothing - every message copies the screen into it afresh, after the evaluation has
; returned - so the stack may grow into it; 0x200 bytes of it stay for the functions called
; at the deepest level, above the screen's frame buffer.
EVAL_STACK_LIMIT equ FrameBuf1 + 0x200

; Returns R0 = the token at EvalPos, or 0 (Z set) at the end of the line.
EvalPeek:
        L       R0, EvalPos
        L       R1, InputLen
        CMP     R0, R1
        BGE     .end
        MOV     R2, R0
        MOV     R3, #0
        L       R0, InputBuf[ER2]
        RT
.end:
        MOV     R0, #0
        RT

; Moves EvalPos to the next token.
EvalSkip:
        L       R0, EvalPos
        ADD     R0, #1
        ST      R0, EvalPos
        RT

; Fails with a Syntax ERROR at the token being read, C = 1.
EvalSyntax:
        MOV     R0, #EVAL_SYNTAX
; Fails with error R0 at the token being read: records both, C = 1.
EvalFail:
        L       R1, EvalPos
; Fails with error R0 at token index R1 (an operator or function that failed on its values,
; which were read after it): records both, C = 1.
EvalFailAt:
        ST      R0, EvalError
        ST      R1, EvalErrPos
        SC
        RT

; Asks the host for the break key; C = 1 with EVAL_BREAK when it was pressed.
EvalCheckBreak:
        PUSH    LR
        BL      RequestCheckBreak
        BEQ     .go
        MOV     R0, #EVAL_BREAK
        BL      EvalFail
        POP     PC
.go:
        RC
        POP     PC

; The rest of an operator's step in EvalExpr and EvalTerm, and their end: operand reads the
; right operand into the record at SP, EvalApplyOp combines, and the loop goes on. A macro, not
; a call: a return address more on every bracket level would lower the nesting the stack holds.
    macro EvalRightOperand operand
        BL      EvalCheckBreak
        BLT     .fail
        CallOnStack \operand
        BLT     .fail
        BL      EvalApplyOp
        BGE     .loop
.fail:
        ADD     SP, #NUM_SIZE
        POP     XR8
        POP     PC
    endm

; ER0 = dst. expr := term { ('+' | '-') term }
EvalExpr:
        MOV     ER2, SP
        LoadEr4 EVAL_STACK_LIMIT
        CMP     ER2, ER4
        BGE     .room
        MOV     R0, #EVAL_STACK
        B       EvalFail
.room:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-NUM_SIZE
        MOV     ER8, ER0
        BL      EvalTerm
        BLT     .fail
.loop:
        BL      EvalPeek
        CMP     R0, #'+'
        BEQ     .operator
        CMP     R0, #'-'
        BEQ     .operator
        RC
        BAL     .fail
.operator:
        MOV     R10, R0
        L       R11, EvalPos
        BL      EvalSkip
        EvalRightOperand EvalTerm

; ER0 = dst. term := unary { (x | divide) unary }
EvalTerm:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-NUM_SIZE
        MOV     ER8, ER0
        BL      EvalUnary
        BLT     .fail
.loop:
        BL      EvalPeek
        CMP     R0, #T_MUL
        BEQ     .operator
        CMP     R0, #T_DIV
        BEQ     .operator
        ; a value right after a value multiplies: 2pi, 3(4+5), Ans A
        BL      EvalStartsValue
        BNE     .implicit
        RC
        BAL     .fail
.operator:
        MOV     R10, R0
        L       R11, EvalPos
        BL      EvalSkip
        BAL     .right
.implicit:
        MOV     R10, #T_MUL
        L       R11, EvalPos
.right:
        EvalRightOperand EvalUnary

; The binary step of EvalExpr and EvalTerm: ER8 = ER8 (R10) the number at SP (the caller's
; right operand), R10 = '+', '-', T_MUL or T_DIV. An overflow or a division by zero is a Math
; ERROR at the operator (R11): C = 1. Keeps R8-R15.
EvalApplyOp:
        MOV     ER4, SP
        PUSH    LR
        PUSH    ER4
        MOV     ER0, ER8
        MOV     ER2, ER8
        CMP     R10, #'+'
        BEQ     .add
        CMP     R10, #'-'
        BEQ     .subtract
        CMP     R10, #T_MUL
        BEQ     .multiply
        BL      BcdDiv
        BAL     .done
.add:
        BL      BcdAdd
        BAL     .done
.subtract:
        BL      BcdSub
        BAL     .done
.multiply:
        BL      BcdMul
.done:
        ADD     SP, #2
        BGE     .ok
        MOV     R0, #EVAL_MATH
        MOV     R1, R11
        BL      EvalFailAt
.ok:
        POP     PC

; Z clear (BNE) when token R0 begins a value of its own: a number, '(', Ans, pi, e or a
; variable.
EvalStartsValue:
        MOV     R1, R0
        ADD     R1, #-'0'
        CMP     R1, #10
        BLT     .yes
        LoadEr2 ValueStartTokens
        B       TokenInList
.yes:
        MOV     R0, #1
        RT

; ER0 = dst. unary := ('-' | negative sign) unary | '+' unary | postfix
EvalUnary:
        PUSH    LR
        PUSH    ER8
        MOV     ER8, ER0
        BL      EvalPeek
        CMP     R0, #'+'
        BEQ     .plus
        CMP     R0, #'-'
        BEQ     .minus
        CMP     R0, #T_NEG
        BEQ     .minus
        MOV     ER0, ER8
        BL      EvalPostfix
        BAL     .done
.plus:
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalUnary
        BAL     .done
.minus:
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalUnary
        BLT     .done
        CallInPlace BcdNegate
        RC
.done:
        POP     ER8
        POP     PC

; ER0 = dst. The right operand of nPr and nCr: tight := primary { square | reciprocal |
; '!' | '^(' expr [')'] | 'x-th root(' expr [')'] }, which bind tighter than P and C.
EvalPostfixTight:
        MOV     R2, #1
        BAL     EvalPostfixLevel
; ER0 = dst. postfix := primary { postfix operators and functions, see the top }
EvalPostfix:
        MOV     R2, #0
; R2 = 1: the tight operators only (EvalPostfixTight).
EvalPostfixLevel:
        PUSH    LR
        PUSH    XR8
        PUSH    ER12
        ADD     SP, #-NUM_SIZE
        MOV     ER8, ER0
        MOV     R12, R2
        BL      EvalPrimary
        BGE     .loop
        B       .fail
.loop:
        L       R11, EvalPos
        BL      EvalPeek
        CMP     R0, #T_SQR
        BEQ     .square
        CMP     R0, #T_INV
        BEQ     .reciprocal
        CMP     R0, #'!'
        BEQ     .factorial
        CMP     R0, #T_POW
        BEQ     .power
        CMP     R0, #T_XROOT
        BEQ     .xroot
        CMP     R12, #0
        BNE     .end
        CMP     R0, #'%'
        BEQ     .percent
        CMP     R0, #T_DEG
        BEQ     .dms
        CMP     R0, #T_FRAC
        BEQ     .fraction
        CMP     R0, #T_NPR
        BEQ     .combinatorial
        CMP     R0, #T_NCR
        BEQ     .combinatorial
.end:
        RC
        BAL     .fail
.xroot:
        ; index x-th root( radicand [)]
        BL      EvalSkip
        CallOnStack EvalBracketed
        BLT     .fail
        CallStackOp FuncRoot
        BGE     .loop
        BAL     .failcode
.fraction:
        MOV     ER0, ER8
        BL      EvalFraction
        BGE     .loop
        BAL     .fail
.dms:
        ; degrees, then minutes and seconds if they follow with their own marks
        MOV     ER0, ER8
        BL      EvalDms
        BGE     .loop
        BAL     .fail
.combinatorial:
        ; n P r, n C r: r is the value right after the sign with its tight operators
        MOV     R10, R0
        BL      EvalSkip
        CallOnStack EvalPostfixTight
        BLT     .fail
        CMP     R10, #T_NPR
        BNE     .ncr
        CallStackOp FuncNPr
        BAL     .counted
.ncr:
        CallStackOp FuncNCr
.counted:
        BGE     .loop
        BAL     .failcode
.factorial:
        BL      EvalSkip
        CallInPlace FuncFact
        BGE     .loop
        BAL     .failcode
.percent:
        BL      EvalSkip
        LoadEr0 ConstHundred
        CallInPlaceOp BcdDiv, ER0
        BGE     .loop
        BAL     .math
.power:
        ; ^( exponent [)]
        BL      EvalSkip
        CallOnStack EvalBracketed
        BLT     .fail
        MOV     ER0, ER8
        MOV     ER2, SP
        BL      FuncPower
        BGE     .loop
.failcode:
        MOV     R1, R11
        BL      EvalFailAt
        BAL     .fail
.square:
        BL      EvalSkip
        CallInPlaceOp BcdMul, ER8
        BGE     .loop
        BAL     .math
.reciprocal:
        BL      EvalSkip
        MOV     ER0, SP
        MOV     ER2, #1
        BL      BcdFromInt
        PUSH    ER8
        MOV     ER0, ER8
        MOV     ER2, SP
        ADD     ER2, #2
        BL      BcdDiv
        ADD     SP, #2
        BLT     .math
        B       .loop
.math:
        MOV     R0, #EVAL_MATH
        MOV     R1, R11
        BL      EvalFailAt
.fail:
        ADD     SP, #NUM_SIZE
        POP     ER12
        POP     XR8
        POP     PC

; ER0 = dst. primary := number | '(' expr [')'] | function '(' expr [')'] | Ans | pi | e |
; variable
EvalPrimary:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        BL      EvalPeek
        CMP     R0, #'('
        BEQ     .paren
        CMP     R0, #T_ANS
        BEQ     .ans
        CMP     R0, #T_PI
        BEQ     .pi
        CMP     R0, #T_EULER
        BEQ     .euler
        CMP     R0, #T_RAN
        BEQ     .random
        CMP     R0, #T_POL
        BEQ     .polrec
        CMP     R0, #T_REC
        BEQ     .polrec
        ; a function of a bracketed argument?
        LoadEr2 FunctionTable
.function:
        L       R1, 2[ER2]
        BEQ     .notfunction
        CMP     R1, R0
        BEQ     .callfunction
        ADD     ER2, #4
        BAL     .function
.notfunction:
        CMP     R0, #'.'
        BEQ     .number
        CMP     R0, #T_EXP
        BEQ     .number
        MOV     R1, R0
        ADD     R1, #-'0'
        CMP     R1, #10
        BLT     .number
        ; variables
        LoadEr2 VariableLetters
        MOV     R10, #0
.variable:
        L       R1, [ER2]
        BEQ     .syntax
        CMP     R1, R0
        BEQ     .isvariable
        ADD     ER2, #1
        ADD     R10, #1
        BAL     .variable
.isvariable:
        BL      EvalSkip
        MOV     R0, R10
        MOV     R1, #NUM_SIZE
        MUL     ER0, R1
        LoadEr2 Variables
        ADD     ER2, ER0
        BAL     .copy
.ans:
        BL      EvalSkip
        LoadEr2 VarAns
        BAL     .copy
.pi:
        BL      EvalSkip
        LoadEr2 ConstPi
        BAL     .copy
.euler:
        BL      EvalSkip
        LoadEr2 ConstE
.copy:
        MOV     ER0, ER8
        BL      BcdCopy
        RC
        BAL     .done
.random:
        BL      EvalSkip
        MOV     ER0, ER8
        BL      FuncRand
        RC
        BAL     .done
.polrec:
        MOV     ER2, ER8
        BL      EvalPolRec
        BAL     .done
.paren:
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalBracketed
        BAL     .done
.callfunction:
        ; the bracketed argument, then the function (FunctionTable) on it
        L       ER10, [ER2]
        CMP     R0, #T_LOG
        BNE     .oneargument
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalLog
        BAL     .done
.oneargument:
        L       R0, EvalPos
        PUSH    R0                      ; the function's token: the fault if it fails
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalBracketed
        BLT     .argument
        MOV     ER0, ER8
        MOV     ER2, ER8
        L       R4, SetAngleUnit
        BL      ER10
        POP     R1
        BGE     .done
        BL      EvalFailAt
        BAL     .done
.argument:
        ADD     SP, #2
        BAL     .done
.number:
        L       R10, EvalPos            ; a number out of range is at fault as a whole
        BL      EvalNumberText
        BLT     .done
        MOV     ER0, ER8
        LoadEr2 ScratchText
        BL      BcdParse
        BGE     .done
        MOV     R0, R2
        MOV     R1, R10
        BL      EvalFailAt
        BAL     .done
.syntax:
        BL      EvalSyntax
.done:
        POP     XR8
        POP     PC

; ER0 = dst. The expression after an opening bracket (already read) and its closing ')',
; which may be missing at the end of the line.
EvalBracketed:
        PUSH    LR
        BL      EvalExpr
        BLT     .done
        BL      EvalPeek
        CMP     R0, #')'
        BNE     .closed
        BL      EvalSkip
.closed:
        RC
.done:
        POP     PC

; ER0 = dst. log( x [)] or log( b , x [)] (the logarithm of x to the base b).
EvalLog:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-NUM_SIZE
        MOV     ER8, ER0
        L       R10, EvalPos
        ADD     R10, #-1                ; the log token: the fault if the logarithm fails
        BL      EvalExpr
        BLT     .done
        BL      EvalPeek
        CMP     R0, #','
        BEQ     .base
        CMP     R0, #')'
        BNE     .one
        BL      EvalSkip
.one:
        CallInPlace FuncLog
        BAL     .result
.base:
        BL      EvalSkip
        CallOnStack EvalBracketed
        BLT     .done
        CallStackOp FuncLogB
.result:
        BGE     .done
        MOV     R1, R10
        BL      EvalFailAt
.done:
        ADD     SP, #NUM_SIZE
        POP     XR8
        POP     PC

; ER2 = dst, R0 = T_POL or T_REC at EvalPos. Pol( x , y [)] / Rec( r , angle [)]: the first
; result goes to dst and the variable X, the second to Y.
EvalPolRec:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-30                ; the second argument, then the two results
        MOV     ER8, ER2
        MOV     R10, R0
        L       R11, EvalPos            ; the Pol/Rec token: the fault if it fails
        BL      EvalSkip
        MOV     ER0, ER8
        BL      EvalExpr
        BLT     .done
        BL      EvalPeek
        CMP     R0, #','
        BNE     .syntax
        BL      EvalSkip
        CallOnStack EvalBracketed
        BLT     .done
        MOV     ER0, SP
        PUSH    ER0
        ADD     ER0, #NUM_SIZE
        MOV     ER2, ER8
        L       R4, SetAngleUnit
        CMP     R10, #T_POL
        BNE     .rec
        BL      FuncPol
        BAL     .computed
.rec:
        BL      FuncRec
.computed:
        ADD     SP, #2
        BLT     .failed
        MOV     ER0, ER8
        MOV     ER2, SP
        ADD     ER2, #NUM_SIZE
        BL      BcdCopy
        LoadEr0 Variables + 6 * NUM_SIZE
        MOV     ER2, SP
        ADD     ER2, #NUM_SIZE
        BL      BcdCopy
        LoadEr0 Variables + 7 * NUM_SIZE
        MOV     ER2, SP
        ADD     ER2, #2 * NUM_SIZE
        BL      BcdCopy
        ; the pair is the result when it is the whole line: it starts the line here, and
        ; EvaluateInput checks that it ends the line
        CMP     R11, #0
        BNE     .inner
        ST      R10, ResultPair
        L       R0, EvalPos
        ST      R0, EvalPairEnd
.inner:
        RC
        BAL     .done
.syntax:
        BL      EvalSyntax
        BAL     .done
.failed:
        MOV     R1, R11
        BL      EvalFailAt
.done:
        ADD     SP, #30
        POP     XR8
        POP     PC

; ER0 = the value just read, with a fraction bar at EvalPos: a bar b is a / b, a bar b bar c
; is a + b / c (b and c are values of their own: numbers, brackets, variables ...).
EvalFraction:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-2 * NUM_SIZE
        MOV     ER8, ER0
        L       R10, EvalPos            ; the bar: the fault if the division fails
        BL      EvalSkip
        CallOnStack EvalPrimary
        BLT     .done
        BL      EvalPeek
        CMP     R0, #T_FRAC
        BEQ     .mixed
        CallStackOp BcdDiv
        BAL     .checked
.mixed:
        BL      EvalSkip
        MOV     ER0, SP
        ADD     ER0, #NUM_SIZE
        BL      EvalPrimary
        BLT     .done
        MOV     ER0, SP
        ADD     ER0, #NUM_SIZE
        PUSH    ER0
        MOV     ER0, SP
        ADD     ER0, #2
        MOV     ER2, ER0
        BL      BcdDiv
        ADD     SP, #2
        BLT     .math
        CallStackOp BcdAdd
        BLT     .math
        ; a⌟b⌟c is the longest fraction: a fourth part is a Syntax ERROR at its bar
        BL      EvalPeek
        CMP     R0, #T_FRAC
        BNE     .whole
        BL      EvalSyntax
        BAL     .done
.whole:
        RC
.checked:
        BGE     .done
.math:
        MOV     R0, #EVAL_MATH
        MOV     R1, R10
        BL      EvalFailAt
.done:
        ADD     SP, #2 * NUM_SIZE
        POP     XR8
        POP     PC

; ER0 = the degrees just read, with the degree mark at EvalPos. Reads "m mark" and "s mark"
; after it when they are there (numbers, each followed by the mark) and makes the value
; degrees + minutes / 60 + seconds / 3600 (FuncFromDms), in the angle unit of the settings.
EvalDms:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-30                ; degrees, minutes, seconds
        MOV     ER8, ER0
        MOV     ER0, SP
        MOV     ER2, ER8
        BL      BcdCopy
        MOV     ER0, SP
        ADD     ER0, #NUM_SIZE
        MOV     ER2, #0
        BL      BcdFromInt
        MOV     ER0, SP
        ADD     ER0, #2 * NUM_SIZE
        MOV     ER2, #0
        BL      BcdFromInt
        BL      EvalSkip
        MOV     R10, #NUM_SIZE          ; where the next part goes
.part:
        CMP     R10, #3 * NUM_SIZE
        BGE     .sum
        BL      EvalPeek
        MOV     R1, R0
        ADD     R1, #-'0'
        CMP     R1, #10
        BLT     .number
        CMP     R0, #'.'
        BNE     .sum
.number:
        ; a number counts only when its own mark follows it
        L       R11, EvalPos
        BL      EvalNumberText
        BLT     .done
        BL      EvalPeek
        CMP     R0, #T_DEG
        BEQ     .marked
        ST      R11, EvalPos
        BAL     .sum
.marked:
        BL      EvalSkip
        MOV     ER0, SP
        MOV     R2, R10
        MOV     R3, #0
        ADD     ER0, ER2
        LoadEr2 ScratchText
        BL      BcdParse
        BLT     .parsefail
        ADD     R10, #NUM_SIZE
        BAL     .part
.sum:
        MOV     ER0, ER8
        MOV     ER2, SP
        BL      FuncFromDms
        BLT     .failed
        ; degrees typed in another angle unit count in that unit
        L       R4, SetAngleUnit
        CMP     R4, #ANGLE_DEG
        BEQ     .done
        MOV     ER0, ER8
        MOV     ER2, ER8
        MOV     R5, #ANGLE_DEG
        BL      FuncAngleConvert
        BGE     .done
.failed:
        BL      EvalFail
        BAL     .done
.parsefail:
        MOV     R0, R2
        BL      EvalFail
.done:
        ADD     SP, #30
        POP     XR8
        POP     PC

; Copies the number at EvalPos to ScratchText as text for BcdParse: digits and one '.', then
; after the exponent marker an optional sign and digits. Moves EvalPos past it. A second
; point, or a point in the exponent, is a Syntax ERROR at that point (C = 1), rather than
; the end of the number.
EvalNumberText:
        PUSH    LR
        PUSH    XR8
        LoadEr8 ScratchText
        MOV     R10, #0                 ; points seen
.mantissa:
        BL      EvalPeek
        CMP     R0, #'.'
        BNE     .digit
        CMP     R10, #0
        BNE     .syntax
        MOV     R10, #1
        BAL     .take
.digit:
        MOV     R1, R0
        ADD     R1, #-'0'
        CMP     R1, #10
        BGE     .exponent
.take:
        ST      R0, [ER8]
        ADD     ER8, #1
        BL      EvalSkip
        BAL     .mantissa
.exponent:
        CMP     R0, #T_EXP
        BNE     .end
        MOV     R0, #CH_EXP
        ST      R0, [ER8]
        ADD     ER8, #1
        BL      EvalSkip
        BL      EvalPeek
        CMP     R0, #T_NEG
        BEQ     .sign
        CMP     R0, #'-'
        BNE     .digits
.sign:
        MOV     R0, #'-'
        ST      R0, [ER8]
        ADD     ER8, #1
        BL      EvalSkip
.digits:
        BL      EvalPeek
        CMP     R0, #'.'
        BEQ     .syntax
        MOV     R1, R0
        ADD     R1, #-'0'
        CMP     R1, #10
        BGE     .end
        ST      R0, [ER8]
        ADD     ER8, #1
        BL      EvalSkip
        BAL     .digits
.end:
        MOV     R0, #0
        ST      R0, [ER8]
        RC
        BAL     .done
.syntax:
        BL      EvalSyntax
.done:
        POP     XR8
        POP     PC

; '=': evaluates the input line (EvaluateInput).
CommandEquals:
        B       EvaluateInput

; Evaluates the input line into Ans and shows it as the result: C = 0. An error shows its
; message and puts the cursor where the evaluation stopped; a break stops quietly; an empty
; line does nothing: C = 1 in these cases.
EvaluateInput:
        PUSH    LR
        L       R0, InputLen
        BNE     .evaluate
        SC
        POP     PC
.evaluate:
        MOV     R0, #0
        ST      R0, EvalPos
        ST      R0, EvalError
        ST      R0, ResultPair
        Call1 EvalExpr, EvalAcc
        BLT     .error
        BL      EvalPeek
        BEQ     .result
        BL      EvalSyntax
        BAL     .error
.result:
        Call2 BcdCopy, VarAns, EvalAcc
        BL      HistoryPush
        L       R0, EvalPairEnd
        L       R1, InputLen
        CMP     R0, R1
        BEQ     .pair
        MOV     R0, #0
        ST      R0, ResultPair
.pair:
        ; fraction arithmetic shows its result as a fraction when it is one
        BL      InputHasFraction
        MOV     R1, #RESULT_DECIMAL
        ST      R1, ResultDms
        CMP     R0, #0
        BEQ     .shown
        BL      AnsAsFraction
        BLT     .shown
        MOV     R0, #RESULT_FRAC
        ST      R0, ResultDms
.shown:
        MOV     R0, #1
        ST      R0, ResultShown
        RC
        POP     PC
.error:
        L       R0, EvalError
        CMP     R0, #EVAL_BREAK
        BEQ     .failed
        L       R1, EvalErrPos
        L       R2, InputLen
        CMP     R1, R2
        BLT     .cursor
        MOV     R1, R2
.cursor:
        ST      R1, InputCursor
        MOV     R0, #0
        ST      R0, ResultShown
        BL      RenderScreen
        LoadEr2 MsgSyntaxError
        L       R0, EvalError
        CMP     R0, #EVAL_MATH
        BNE     .notmath
        LoadEr2 MsgMathError
.notmath:
        CMP     R0, #EVAL_STACK
        BNE     .show
        LoadEr2 MsgStackError
.show:
        MOV     ER0, ER2
        BL      ShowMessage
.failed:
        SC
        POP     PC

; The value that STO and M+ work with, in Ans: the result on show, else the input line
; evaluated (EvaluateInput). C = 1 when there is none.
ValueForMemory:
        L       R0, ResultShown
        BNE     .shown
        B       EvaluateInput
.shown:
        RC
        RT

; S<>D: a shown result switches between fraction and decimal. Refused while editing and for
; a decimal result that has no fraction form.
CommandSD:
        PUSH    LR
        L       R0, ResultShown
        BEQ     .refused
        L       R0, ResultDms
        CMP     R0, #RESULT_FRAC
        BEQ     .decimal
        BL      AnsAsFraction
        BLT     .nofraction
        MOV     R0, #RESULT_FRAC
        BAL     .set
.nofraction:
        L       R0, ResultDms
        BEQ     .refused
.decimal:
        MOV     R0, #RESULT_DECIMAL
.set:
        ST      R0, ResultDms
        POP     PC
.refused:
        BL      FlashIndicator
        POP     PC

; SHIFT and the degree key: a shown result switches between degrees-minutes-seconds and
; decimal; refused while editing.
CommandDmsView:
        L       R0, ResultShown
        BEQ     .refused
        L       R0, ResultDms
        MOV     R1, #RESULT_DMS
        CMP     R0, #RESULT_DMS
        BNE     .set
        MOV     R1, #RESULT_DECIMAL
.set:
        ST      R1, ResultDms
        RT
.refused:
        B       FlashIndicator

; Z clear (BNE) when the input line has a fraction bar, or Ans while the last result was a
; fraction (ResultDms not yet reset).
InputHasFraction:
        L       R4, ResultDms
        L       R1, InputLen
        LoadEr2 InputBuf
.next:
        CMP     R1, #0
        BEQ     .no
        L       R0, [ER2]
        ADD     ER2, #1
        ADD     R1, #-1
        CMP     R0, #T_FRAC
        BEQ     .yes
        CMP     R0, #T_ANS
        BNE     .next
        CMP     R4, #RESULT_FRAC
        BNE     .next
.yes:
        MOV     R0, #1
        RT
.no:
        MOV     R0, #0
        RT

; C = 0 when Ans has a fraction form (FracFromBcd, mixed); with ER0 != 0 its text is written
; there (FracFormat). C = 1 when it has none (or its text cannot be written).
AnsAsFraction:
        MOV     ER0, #0
AnsAsFractionText:
        PUSH    LR
        PUSH    ER8
        ADD     SP, #-(FRAC_SIZE + 1)
        MOV     ER8, ER0
        MOV     ER0, SP
        LoadEr2 VarAns
        MOV     R4, #FracMixed
        BL      FracFromBcd
        BLT     .done
        MOV     ER0, ER8
        MOV     R2, #0
        CMP     ER0, ER2
        BEQ     .yes
        MOV     ER2, SP
        MOV     R4, #FracMixed
        BL      FracFormat
        BAL     .done                   ; C as FracFormat left it
.yes:
        RC
.done:
        ADD     SP, #FRAC_SIZE + 1
        POP     ER8
        POP     PC

; STO then a variable letter: the value (ValueForMemory) goes into that variable.
CommandStore:
        PUSH    LR
        BL      ValueForMemory
        BLT     .done
        L       R0, StoreTarget
        BL      VariableAddress
        LoadEr2 VarAns
        BL      BcdCopy
.done:
        POP     PC

; RCL then a variable letter: the input line becomes that variable alone and is evaluated,
; so the value shows as the result and is Ans for what follows.
CommandRecall:
        L       R0, StoreTarget
        ST      R0, InputBuf
        MOV     R0, #1
        ST      R0, InputLen
        ST      R0, InputCursor
        MOV     ER0, #0                 ; the old line's scrolling is no longer of use
        ST      ER0, InputScroll
        B       EvaluateInput

; M+ and M-: adds the value (ValueForMemory) to M or subtracts it; an overflow leaves M as it
; was and shows Math ERROR.
CommandMemoryAdd:
        PUSH    LR
        PUSH    ER8
        MOV     R8, #0
        BAL     CommandMemory
CommandMemorySubtract:
        PUSH    LR
        PUSH    ER8
        MOV     R8, #1
CommandMemory:
        BL      ValueForMemory
        BLT     .done
        CMP     R8, #0
        BNE     .subtract
        CallOp  BcdAdd, VarM, VarM, VarAns
        BAL     .added
.subtract:
        CallOp  BcdSub, VarM, VarM, VarAns
.added:
        BGE     .done
        Call1 ShowMessage, MsgMathError
.done:
        POP     ER8
        POP     PC

; Returns ER0 = the record of the variable whose letter is R0 (one of VariableLetters; any
; other letter gives the record after M, which is Ans).
VariableAddress:
        LoadEr2 VariableLetters
        MOV     R4, #0
.next:
        L       R1, [ER2]
        BEQ     .found
        CMP     R1, R0
        BEQ     .found
        ADD     ER2, #1
        ADD     R4, #1
        BAL     .next
.found:
        MOV     R0, R4
        MOV     R1, #NUM_SIZE
        MUL     ER0, R1
        LoadEr2 Variables
        ADD     ER0, ER2
        RT

; Writes ResultText: Ans in the display mode of the settings.
FormatAns:
        PUSH    LR
        L       R0, ResultDms
        BEQ     .decimal
        CMP     R0, #RESULT_FRAC
        BNE     .dms
        Call1 AnsAsFractionText, ResultText
        BGE     .done
        BAL     .decimal
.dms:
        BL      FormatAnsDms
        BGE     .done
.decimal:
        LoadEr2 VarAns
        BL      FormatNumber
.done:
        POP     PC

; Writes ResultText: the number at ER2 in the display mode of the settings.
FormatNumber:
        PUSH    LR
        LoadEr0 ResultText
        L       R4, SetDisplayMode
        L       R5, SetDisplayDigits
        CMP     R4, #DISP_NORM
        BNE     .format
        CMP     R5, #2                  ; Norm 2, else Norm 1
        BEQ     .format
        MOV     R5, #1
.format:
        BL      BcdFormat
.done:
        POP     PC

; Writes ResultText: Ans as degrees, minutes and seconds, each with the degree mark
; ("-1°30°0°"). C = 1 when Ans has no such form (FuncToDms fails), ResultText then unwritten.
FormatAnsDms:
        PUSH    LR
        PUSH    XR8
        ADD     SP, #-3 * NUM_SIZE
        MOV     ER0, SP
        LoadEr2 VarAns
        BL      FuncToDms
        BLT     .done
        LoadEr8 ResultText
        L       R0, VarAns + 9
        BEQ     .parts
        MOV     R0, #'-'
        ST      R0, [ER8]
        ADD     ER8, #1
.parts:
        MOV     R10, #0                 ; offset of the part
.part:
        MOV     ER0, SP
        MOV     R2, R10
        MOV     R3, #0
        ADD     ER0, ER2
        MOV     ER2, ER0
        BL      BcdAbs
        MOV     ER2, SP
        MOV     R0, R10
        MOV     R1, #0
        ADD     ER2, ER0
        MOV     ER0, ER8
        MOV     R4, #DISP_NORM
        MOV     R5, #1
        BL      BcdFormat
        MOV     ER8, ER0
        MOV     R0, #CH_DEGREE
        ST      R0, [ER8]
        ADD     ER8, #1
        ADD     R10, #NUM_SIZE
        CMP     R10, #3 * NUM_SIZE
        BLT     .part
        MOV     R0, #0
        ST      R0, [ER8]
        RC
.done:
        ADD     SP, #3 * NUM_SIZE
        POP     XR8
        POP     PC
