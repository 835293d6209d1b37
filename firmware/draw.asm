; Drawing the screen into frame buffer 0: the input line (laid out and scrolled to keep the
; cursor in view), the result or the Pol/Rec pair.

; Draws the whole screen into frame buffer 0: the input line and, when there is one, the
; result in the bottom row.
RenderScreen:
        PUSH    LR
        BL      ClearDrawBuf
        BL      RenderInputLine
        L       R0, ResultShown
        BEQ     .done
        L       R0, ResultPair
        BEQ     .single
        BL      RenderPair
        BAL     .done
.single:
        BL      FormatAns
        LoadEr0 ResultText
        MOV     R2, #RESULT_ROW
        BL      DrawStringRight
.done:
        POP     PC

; Draws a Pol / Rec result: its two values (the variables X and Y) in the bottom two rows,
; each right-aligned with its label on the left. X is formatted last, so ResultText holds
; the first value, which is Ans.
RenderPair:
        PUSH    LR
        PUSH    XR8
        LoadEr8 PolLabels
        L       R0, ResultPair
        CMP     R0, #T_POL
        BEQ     .labels
        LoadEr8 RecLabels
.labels:
        LoadEr2 Variables + 7 * NUM_SIZE
        MOV     R10, #RESULT_ROW
        MOV     ER0, ER8
        ADD     ER0, #3
        BL      RenderPairValue
        LoadEr2 Variables + 6 * NUM_SIZE
        MOV     R10, #RESULT_ROW - 1
        MOV     ER0, ER8
        BL      RenderPairValue
        POP     XR8
        POP     PC

; ER2 = the number, ER0 = its label, R10 = the text row (RenderPair's).
RenderPairValue:
        PUSH    LR
        PUSH    ER0
        BL      FormatNumber
        LoadEr0 ResultText
        MOV     R2, R10
        BL      DrawStringRight
        POP     ER0
        MOV     R2, #0
        MOV     R3, R10
        BL      DrawString
        POP     PC

; Returns ER0 = the text (NUL-terminated, font codes) of token R0.
TokenText:
        CMP     R0, #T_TEXT_FIRST
        BGE     .long
        CMP     R0, #TOKEN_FIRST
        BLT     .unknown
        ADD     R0, #-TOKEN_FIRST
        MOV     R1, #0
        ADD     ER0, ER0
        LoadEr2 AsciiTexts
        ADD     ER0, ER2
        RT
.long:
        CMP     R0, #T_LAST + 1
        BGE     .unknown
        ADD     R0, #-T_TEXT_FIRST
        MOV     R1, #0
        ADD     ER0, ER0
        MOV     ER2, ER0
        L       ER0, TokenTexts[ER2]
        RT
.unknown:
        LoadEr0 TextUnknownToken
        RT

; Returns ER0 = the number of characters of the first R0 tokens of the input line.
InputCharCount:
        PUSH    LR
        PUSH    XR8
        MOV     R8, R0
        MOV     R9, #0
        MOV     ER10, #0
.next:
        CMP     R9, R8
        BGE     .done
        MOV     R2, R9
        MOV     R3, #0
        L       R0, InputBuf[ER2]
        BL      TokenText
        BL      StrLen
        MOV     R1, #0
        ADD     ER10, ER0
        ADD     R9, #1
        BAL     .next
.done:
        MOV     ER0, ER10
        POP     XR8
        POP     PC

; Lays out and draws the input line in text row 0: keeps the cursor's character in view
; (InputScroll), records LineChars and CursorChar for the arrows and the cursor.
RenderInputLine:
        PUSH    LR
        PUSH    XR8
        PUSH    ER12
        L       R0, InputCursor
        BL      InputCharCount
        ST      ER0, CursorChar
        MOV     ER8, ER0
        L       R0, InputLen
        BL      InputCharCount
        ST      ER0, LineChars
        ; scroll so that scroll <= cursor <= scroll + 31
        L       ER0, InputScroll
        CMP     ER8, ER0
        BGE     .notleft
        MOV     ER0, ER8
.notleft:
        MOV     ER2, ER8
        SUB     R2, R0
        SUBC    R3, R1
        MOV     ER4, #FONT_COLUMNS - 1
        CMP     ER2, ER4
        BLE     .inview
        MOV     ER0, ER8
        ADD     ER0, #-(FONT_COLUMNS - 1)
.inview:
        ST      ER0, InputScroll
        MOV     R0, #INPUT_ROW
        BL      ClearTextRow
        ; draw the characters scroll .. scroll + 31
        MOV     ER10, #0                ; character index
        MOV     R12, #0                 ; token index
.token:
        L       R0, InputLen
        CMP     R12, R0
        BGE     .done
        MOV     R2, R12
        MOV     R3, #0
        L       R0, InputBuf[ER2]
        BL      TokenText
        MOV     ER8, ER0
.char:
        L       R0, [ER8]
        BEQ     .nexttoken
        L       ER2, InputScroll
        MOV     ER4, ER10
        SUB     R4, R2
        SUBC    R5, R3
        BLT     .skip
        MOV     ER6, #FONT_COLUMNS
        CMP     ER4, ER6
        BGE     .skip
        MOV     R1, R4
        MOV     R2, #INPUT_ROW
        BL      DrawChar
.skip:
        ADD     ER8, #1
        ADD     ER10, #1
        BAL     .char
.nexttoken:
        ADD     R12, #1
        BAL     .token
.done:
        POP     ER12
        POP     XR8
        POP     PC
