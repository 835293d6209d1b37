; The input line's editing commands: inserting a token, DEL, AC, the cursor arrows, and
; leaving a shown result for editing.

; Copies R4 bytes from ER2 to ER0 (R4 > 0).
CopyBytes:
        L       R5, [ER2]
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     CopyBytes
        RT

; Leaves the shown result and makes the input line editable again, cursor at its end.
LeaveResult:
        L       R0, ResultShown
        BEQ     .done
        MOV     R0, #0
        ST      R0, ResultShown
        L       R0, InputLen
        ST      R0, InputCursor
.done:
        RT

; Inserts token R0 at the cursor. After a result, a new calculation starts: from Ans when the
; token needs a left operand, else from an empty line. A full line refuses the token.
InsertToken:
        PUSH    LR
        PUSH    ER8
        MOV     R8, R0
        L       R0, ResultShown
        BEQ     .insert
        BL      CommandClear            ; a new line, unscrolled
        MOV     R0, R8
        BL      TokenTakesLeftOperand
        BEQ     .insert
        MOV     R0, #T_ANS
        ST      R0, InputBuf
        MOV     R0, #1
        ST      R0, InputLen
        ST      R0, InputCursor
.insert:
        L       R0, InputLen
        CMP     R0, #INPUT_MAX
        BLT     .room
        BL      FlashIndicator
        BAL     .done
.room:
        ; move tokens cursor..len-1 one place up, from the end
        L       R1, InputCursor
        MOV     R2, R0
        MOV     R3, #0
.shift:
        CMP     R2, R1
        BLE     .store
        ADD     R2, #-1
        L       R4, InputBuf[ER2]
        ST      R4, InputBuf1[ER2]
        BAL     .shift
.store:
        ; R2 = cursor here
        ST      R8, InputBuf[ER2]
        ADD     R0, #1
        ST      R0, InputLen
        ADD     R1, #1
        ST      R1, InputCursor
.done:
        POP     ER8
        POP     PC

; Z clear (BNE) when R0 is one of the variable letters.
IsVariableLetter:
        LoadEr2 VariableLetters
        BAL     TokenInList

; Z clear (BNE) when token R0 continues the value before it (an operator or a postfix
; function); such a token typed after a result applies to Ans.
TokenTakesLeftOperand:
        LoadEr2 LeftOperandTokens
; Z clear (BNE) when R0 is in the 0-terminated byte list at ER2.
TokenInList:
.next:
        L       R1, [ER2]
        BEQ     .no
        ADD     ER2, #1
        CMP     R1, R0
        BNE     .next
        MOV     R0, #1
        RT
.no:
        MOV     R0, #0
        RT

; DEL: removes the token before the cursor (the first token when the cursor is at the start);
; an empty line refuses it. After a result it only returns to editing.
CommandDelete:
        PUSH    LR
        L       R0, ResultShown
        BEQ     .edit
        BL      LeaveResult
        POP     PC
.edit:
        L       R0, InputLen
        BNE     .nonempty
        BL      FlashIndicator
        POP     PC
.nonempty:
        L       R1, InputCursor
        CMP     R1, #0
        BEQ     .atstart
        ADD     R1, #-1
        ST      R1, InputCursor
.atstart:
        ; move tokens R1+1..len-1 one place down
        MOV     R2, R1
        MOV     R3, #0
        ADD     R0, #-1
        ST      R0, InputLen
.move:
        CMP     R2, R0
        BGE     .done
        L       R4, InputBuf1[ER2]
        ST      R4, InputBuf[ER2]
        ADD     R2, #1
        BAL     .move
.done:
        POP     PC

; AC: empties the input line and leaves any result.
CommandClear:
        MOV     R0, #0
        ST      R0, InputLen
        ST      R0, InputCursor
        ST      R0, ResultShown
        MOV     ER0, #0
        ST      ER0, InputScroll
        RT

; Cursor left, wrapping from the start to the end; after a result, editing at the end.
CommandLeft:
        L       R0, ResultShown
        BEQ     .edit
        B       LeaveResult
.edit:
        L       R0, InputCursor
        BEQ     .wrap
        ADD     R0, #-1
        ST      R0, InputCursor
        RT
.wrap:
        L       R0, InputLen
        ST      R0, InputCursor
        RT

; Cursor right, wrapping from the end to the start; after a result, editing at the start.
CommandRight:
        L       R0, ResultShown
        BEQ     .edit
        MOV     R0, #0
        ST      R0, ResultShown
        ST      R0, InputCursor
        RT
.edit:
        L       R0, InputCursor
        L       R1, InputLen
        CMP     R0, R1
        BGE     .wrap
        ADD     R0, #1
        ST      R0, InputCursor
        RT
.wrap:
        MOV     R0, #0
        ST      R0, InputCursor
        RT
