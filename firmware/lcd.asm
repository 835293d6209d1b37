; The display: two frame buffers of 64 rows x 24 bytes (row 0 the indicator bytes, rows 1-63
; the dot rows), text drawn into the buffer named by DrawBuf with the 6x8 font, the transfer
; to the LCD buffer, the cursor (drawn on the LCD buffer itself so blinking never touches the
; frame buffer) and the indicators.

; Copies frame buffer 1 (the message buffer) to the LCD buffer.
TransferFrameBuffer1:
        LoadEr0 FrameBuf1
        BAL     TransferFrom
; Copies frame buffer 0 (the screen) to the LCD buffer.
TransferFrameBuffer:
        LoadEr0 FrameBuf0
; ER0 = frame buffer: its 64 rows of 24 bytes go to the first 24 bytes of the LCD rows,
; 12 bytes at a time.
TransferFrom:
        PUSH    QR8
        MOV     ER12, ER0
        MOV     R14, #lo(LCD_BUF)
        MOV     R15, #hi(LCD_BUF)
.row:
        LEA     [ER12]
        L       QR0, [EA+]
        L       XR8, [EA+]
        LEA     [ER14]
        ST      QR0, [EA+]
        ST      XR8, [EA+]
        LEA     12[ER12]
        L       QR0, [EA+]
        L       XR8, [EA+]
        LEA     12[ER14]
        ST      QR0, [EA+]
        ST      XR8, [EA+]
        ADD     ER12, #FB_ROW
        ADD     ER14, #LCD_ROW
        BNE     .row                    ; the LCD pointer wraps to 0 after row 63
        POP     QR8
        RT

; Copies frame buffer 0 into frame buffer 1, so a message can be drawn over the screen.
CopyFrameToMessageBuffer:
        PUSH    XR8
        PUSH    ER12
        LoadEr8 FrameBuf0
        MOV     R10, #lo(FrameBuf1)
        MOV     R11, #hi(FrameBuf1)
        MOV     R12, #lo(FB_SIZE / 8)
        MOV     R13, #hi(FB_SIZE / 8)
.copy:
        LEA     [ER8]
        L       QR0, [EA]
        LEA     [ER10]
        ST      QR0, [EA]
        ADD     ER8, #8
        ADD     ER10, #8
        ADD     ER12, #-1
        BNE     .copy
        POP     ER12
        POP     XR8
        RT

; Returns in ER0 the address in the draw buffer of the first byte of dot row R0 (0-62).
DotRowAddress:
        ADD     R0, #1
        MOV     R1, #FB_ROW
        MUL     ER0, R1
        L       ER2, DrawBuf
        ADD     ER0, ER2
        RT

; Clears the dot rows (not the indicator row) of the draw buffer.
ClearDrawBuf:
        PUSH    LR
        MOV     R0, #0
        BL      DotRowAddress
        LEA     [ER0]
        MOV     ER0, #0
        MOV     ER2, #0
        LoadEr4 (FB_ROWS - 1) * FB_ROW / 4
.clear:
        ST      XR0, [EA+]
        ADD     ER4, #-1
        BNE     .clear
        POP     PC

; Clears text row R0 (all 8 dot rows of its cells) in the draw buffer.
ClearTextRow:
        PUSH    LR
        MOV     R2, R0
        MOV     R3, #0
        L       R0, TextRowY[ER2]
        BL      DotRowAddress
        LEA     [ER0]
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     R4, #FONT_CELL_H * FB_ROW / 4
.clear:
        ST      XR0, [EA+]
        ADD     R4, #-1
        BNE     .clear
        POP     PC

; Draws character R0 in the cell at column R1 (0-31), text row R2 (0-6) of the draw buffer;
; the whole 6 x 8 cell is replaced. Codes without a glyph are drawn as '?'.
DrawChar:
        PUSH    XR8
        CMP     R0, #FONT_FIRST
        BLT     .unknown
        CMP     R0, #FONT_LAST + 1
        BLT     .known
.unknown:
        MOV     R0, #'?'
.known:
        ; ER8 = the glyph's 8 row bytes
        ADD     R0, #-FONT_FIRST
        MOV     R8, R0
        MOV     R9, #0
        SLLC    R9, #3
        SLL     R8, #3
        LoadEr4 FontGlyphs
        ADD     ER8, ER4
        ; R10 = the cell's first dot within its byte, R4 = its byte in the row
        MOV     R4, R1
        MOV     R3, #FONT_CELL_W
        MUL     ER4, R3
        MOV     R10, R4
        AND     R10, #7
        SRL     R4, #3
        ; ER6 = address of that byte in the cell's top dot row
        MOV     R3, #0
        L       R6, TextRowY[ER2]
        ADD     R6, #1
        MOV     R7, #FB_ROW
        MUL     ER6, R7
        MOV     R5, #0
        ADD     ER6, ER4
        L       ER2, DrawBuf
        ADD     ER6, ER2
        MOV     R11, #FONT_CELL_H
.row:
        ; ER0 = glyph row and ER2 = cell mask, both moved right to the cell's first dot;
        ; R1/R3 go to the first byte, R0/R2 to the next one.
        L       R1, [ER8]
        MOV     R0, #0
        SRLC    R0, R10
        SRL     R1, R10
        MOV     R3, #0xFC
        MOV     R2, #0
        SRLC    R2, R10
        SRL     R3, R10
        XOR     R3, #0xFF
        XOR     R2, #0xFF
        L       R4, [ER6]
        AND     R4, R3
        OR      R4, R1
        ST      R4, [ER6]
        L       R4, 1[ER6]
        AND     R4, R2
        OR      R4, R0
        ST      R4, 1[ER6]
        ADD     ER8, #1
        ADD     ER6, #FB_ROW
        ADD     R11, #-1
        BNE     .row
        POP     XR8
        RT

; Draws the NUL-terminated text at ER0 from column R2 of text row R3, stopping at the right
; edge. Returns R0 = the column after the last character drawn.
DrawString:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     R10, R2
        MOV     R11, R3
.next:
        CMP     R10, #FONT_COLUMNS
        BGE     .done
        L       R0, [ER8]
        BEQ     .done
        MOV     R1, R10
        MOV     R2, R11
        BL      DrawChar
        ADD     ER8, #1
        ADD     R10, #1
        BAL     .next
.done:
        MOV     R0, R10
        POP     XR8
        POP     PC

; Returns R0 = the length of the NUL-terminated text at ER0 (at most 255).
StrLen:
        MOV     ER2, ER0
        MOV     R0, #0
.next:
        L       R1, [ER2]
        BEQ     .done
        ADD     ER2, #1
        ADD     R0, #1
        CMP     R0, #255
        BNE     .next
.done:
        RT

; R2 = the columns the NUL-terminated text at ER0 leaves free in a text row, 0 when it fills
; the row or more. Clobbers R0-R3.
ColumnsLeft:
        PUSH    LR
        BL      StrLen
        MOV     R2, #FONT_COLUMNS
        SUB     R2, R0
        BGE     .fits
        MOV     R2, #0
.fits:
        POP     PC

; Draws the NUL-terminated text at ER0 right-aligned in text row R2.
DrawStringRight:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        MOV     R10, R2
        BL      ColumnsLeft
        MOV     ER0, ER8
        MOV     R3, R10
        BL      DrawString
        POP     XR8
        POP     PC

; Clears the message rows (text rows 2-4) of the draw buffer.
DrawMessageBox:
        PUSH    LR
        MOV     R0, #2
        BL      ClearTextRow
        MOV     R0, #3
        BL      ClearTextRow
        MOV     R0, #4
        BL      ClearTextRow
        POP     PC

; Draws the NUL-terminated text at ER0 centred in text row 3 of the draw buffer.
DrawMessageText:
        PUSH    LR
        PUSH    ER8
        MOV     ER8, ER0
        BL      ColumnsLeft
        SRL     R2, #1
        MOV     ER0, ER8
        MOV     R3, #3
        BL      DrawString
        POP     ER8
        POP     PC

; Writes the indicator bytes (row 0 of frame buffer 0) from the calculator's state.
UpdateIndicators:
        PUSH    LR
        LEA     FrameBuf0
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     R4, #FB_ROW / 4
.clear:
        ST      XR0, [EA+]
        ADD     R4, #-1
        BNE     .clear
        MOV     R1, #1
        L       R0, ModState
        CMP     R0, #MOD_SHIFT
        BNE     .noshift
        ST      R1, FrameBuf0 + IND_SHIFT
.noshift:
        CMP     R0, #MOD_ALPHA
        BNE     .noalpha
        ST      R1, FrameBuf0 + IND_ALPHA
.noalpha:
        CMP     R0, #MOD_STO
        BNE     .nosto
        ST      R1, FrameBuf0 + IND_STO
.nosto:
        ; M: the variable M is not zero (any mantissa digit set)
        LEA     VarM
        L       QR0, [EA]
        BEQ     .nomemory
        MOV     R1, #1
        ST      R1, FrameBuf0 + IND_MEMORY
.nomemory:
        MOV     R1, #1
        L       R0, SetAngleUnit
        MOV     R2, R0
        MOV     R3, #0
        L       R0, AngleIndicators[ER2]
        MOV     R2, R0
        ST      R1, FrameBuf0[ER2]
        L       R0, SetDisplayMode
        CMP     R0, #DISP_FIX
        BNE     .nofix
        ST      R1, FrameBuf0 + IND_FIX
.nofix:
        CMP     R0, #DISP_SCI
        BNE     .nosci
        ST      R1, FrameBuf0 + IND_SCI
.nosci:
        ; scroll arrows of the input line
        L       ER2, InputScroll
        MOV     ER2, ER2
        BEQ     .noleft
        ST      R1, FrameBuf0 + IND_LEFT
.noleft:
        ADD     ER2, #FONT_COLUMNS
        L       ER4, LineChars
        CMP     ER2, ER4
        BGE     .noright
        ST      R1, FrameBuf0 + IND_RIGHT
.noright:
        ; history arrows: UP while an older entry exists, DOWN while a newer one does
        L       R0, HistPos
        L       R2, HistCount
        MOV     R3, R0
        ADD     R3, #1                  ; HIST_NONE + 1 = 0
        CMP     R3, R2
        BGE     .noup
        ST      R1, FrameBuf0 + IND_UP
.noup:
        CMP     R0, #HIST_NONE
        BEQ     .nodown
        CMP     R0, #0
        BEQ     .nodown
        ST      R1, FrameBuf0 + IND_DOWN
.nodown:
        POP     PC

; Shows the screen: indicators, frame buffer 0 (or, while a message is up, frame buffer 1)
; to the LCD buffer, cursor phase off (the first blink step of the key wait turns it on).
ShowScreen:
        PUSH    LR
        BL      UpdateIndicators
        L       R0, MessageShown
        BEQ     .screen
        ; the message shows the indicators of now (SHIFT pressed while it is up, say)
        LoadEr0 FrameBuf1
        LoadEr2 FrameBuf0
        MOV     R4, #FB_ROW
        BL      CopyBytes
        BL      TransferFrameBuffer1
        BAL     .shown
.screen:
        BL      TransferFrameBuffer
.shown:
        MOV     R0, #0
        ST      R0, CursorOn
        POP     PC

; One blink of the input cursor (an underline in the cursor row of its cell), drawn straight
; into the LCD buffer; nothing while a result, a menu or a message is shown.
CursorBlinkStep:
        PUSH    LR
        L       R0, ResultShown
        BNE     .hook
        L       R0, MenuShown
        BNE     .hook
        L       R0, MessageShown
        BNE     .hook
        L       R0, CursorOn
        XOR     R0, #1
        ST      R0, CursorOn
        ; x = 6 * (cursor character - scroll)
        L       ER0, CursorChar
        L       ER2, InputScroll
        SUB     R0, R2
        MOV     R1, #FONT_CELL_W
        MUL     ER0, R1
        MOV     R4, R0
        AND     R4, #7
        MOV     R2, R0
        MOV     R3, #0
        SRL     R2, #3
        ; the cursor row of text row 0, in the LCD buffer
        LoadEr0 LCD_BUF + (FONT_CELL_H) * LCD_ROW
        ADD     ER2, ER0
        MOV     R1, #0xF8
        MOV     R0, #0
        SRLC    R0, R4
        SRL     R1, R4
        L       R5, [ER2]
        XOR     R5, R1
        ST      R5, [ER2]
        L       R5, 1[ER2]
        XOR     R5, R0
        ST      R5, 1[ER2]
.hook:
        MOV     R0, #1
        BL      TimerTickHook
        POP     PC
