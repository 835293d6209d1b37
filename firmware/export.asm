; The export areas in data segment 4 that the firmware keeps up to date after every key pair
; (nothing in the host reads them; they only have to be there). Each routine takes in ER0 the
; HostAreaTable of its caller and reaches the areas through its far pointers.

EXPORT_CMD_TEXT equ 0x22            ; export header command byte while there is export text
EXPORT_VALUE_LEN equ 23

; Writes the two hex digits of register r at R4:[EA+] (R7 = 0). Clobbers R0, R6.
    macro PutHexByte r
        MOV     R6, \r
        SRL     R6, #4
        L       R0, HexDigits[ER6]
        ST      R0, R4:[EA+]
        MOV     R6, \r
        AND     R6, #0x0F
        L       R0, HexDigits[ER6]
        ST      R0, R4:[EA+]
    endm

; Empties the export text (4:9838).
ExportClearText:
        L       ER2, HAT_TEXT[ER0]
        L       R4, HAT_TEXT_SEG[ER0]
        MOV     R0, #0
        ST      R0, R4:[ER2]
        RT

; Writes the export header (4:9834), the length digits (4:9800) and the state record
; (4:9804) from the export text and the calculator's state.
ExportStatus:
        PUSH    XR8
        MOV     ER8, ER0
        ; ER10 = length of the export text, at most 0x0FFF
        L       ER2, HAT_TEXT[ER8]
        L       R4, HAT_TEXT_SEG[ER8]
        MOV     ER10, #0
.length:
        L       R0, R4:[ER2]
        BEQ     .digits
        ADD     ER2, #1
        ADD     ER10, #1
        CMP     R11, #0x10
        BLT     .length
.digits:
        L       ER2, HAT_DIGITS[ER8]
        L       R4, HAT_DIGITS_SEG[ER8]
        LEA     [ER2]
        MOV     R7, #0
        PutHexByte R11
        PutHexByte R10
        ; header: empty text -> zeros; else command, 0xFF, length high byte first
        L       ER2, HAT_HEADER[ER8]
        L       R4, HAT_HEADER_SEG[ER8]
        LEA     [ER2]
        MOV     ER10, ER10
        BEQ     .emptyheader
        MOV     R0, #EXPORT_CMD_TEXT
        ST      R0, R4:[EA+]
        MOV     R0, #0xFF
        ST      R0, R4:[EA+]
        ST      R11, R4:[EA+]
        ST      R10, R4:[EA+]
        BAL     .state
.emptyheader:
        MOV     R0, #0
        ST      R0, R4:[EA+]
        ST      R0, R4:[EA+]
        ST      R0, R4:[EA+]
        ST      R0, R4:[EA+]
.state:
        ; state record: zeroed, then 'S' '1', angle unit, display mode, one byte per flag
        L       ER2, HAT_STATE[ER8]
        L       R4, HAT_STATE_SEG[ER8]
        LEA     [ER2]
        MOV     R0, #0
        MOV     R5, #48
.zero:
        ST      R0, R4:[EA+]
        ADD     R5, #-1
        BNE     .zero
        LEA     [ER2]
        MOV     R0, #'S'
        ST      R0, R4:[EA+]
        MOV     R0, #'1'
        ST      R0, R4:[EA+]
        L       R0, SetAngleUnit
        ST      R0, R4:[EA+]
        L       R0, SetDisplayMode
        ST      R0, R4:[EA+]
        LoadEr2 StateFlagIndicators
        MOV     R7, #0
.flag:
        L       R6, [ER2]
        CMP     R6, #0xFF
        BEQ     .flagsdone
        L       R0, FrameBuf0[ER6]
        AND     R0, #1
        ST      R0, R4:[EA+]
        ADD     ER2, #1
        BAL     .flag
.flagsdone:
        L       R0, ResultShown
        ST      R0, R4:[EA+]
        POP     XR8
        RT

; Writes the export copy of the display (4:9000): a header (rows, bytes per row), then the
; first 24 bytes of each of the 64 rows of the LCD buffer.
ExportDisplay:
        L       ER2, HAT_DISPLAY[ER0]
        L       R4, HAT_DISPLAY_SEG[ER0]
        LEA     [ER2]
        MOV     R0, #FB_ROWS
        ST      R0, R4:[EA+]
        MOV     R0, #FB_ROW
        ST      R0, R4:[EA+]
        LoadEr2 LCD_BUF
        MOV     R5, #FB_ROWS
.row:
        MOV     R6, #FB_ROW
.byte:
        L       R0, [ER2]
        ST      R0, R4:[EA+]
        ADD     ER2, #1
        ADD     R6, #-1
        BNE     .byte
        ADD     ER2, #LCD_ROW - FB_ROW
        ADD     R5, #-1
        BNE     .row
        RT

; Writes the export record (4:8E10): a 4-byte header ('V', two values, their lengths), the
; result text as shown and the input line's first characters, 23 bytes each (padded with
; spaces), one ',' between them.
ExportRecord:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        L       ER2, HAT_RECORD[ER8]
        L       R4, HAT_RECORD_SEG[ER8]
        LEA     [ER2]
        MOV     R10, R4
        MOV     R0, #'V'
        ST      R0, R4:[EA+]
        MOV     R0, #2
        ST      R0, R4:[EA+]
        MOV     R0, #EXPORT_VALUE_LEN
        ST      R0, R4:[EA+]
        ST      R0, R4:[EA+]
        ; first value: the result, when one is shown
        LoadEr0 TextEmpty
        L       R2, ResultShown
        BEQ     .noresult
        LoadEr0 ResultText
.noresult:
        BL      ExportPaddedText
        MOV     R0, #','
        ST      R0, R10:[EA+]
        ; second value: the input line as text
        LoadEr0 ScratchText
        MOV     R2, #EXPORT_VALUE_LEN
        BL      InputLineText
        Call1 ExportPaddedText, ScratchText
        POP     XR8
        POP     PC

; Copies the NUL-terminated text at ER0 to R10:[EA+] as exactly EXPORT_VALUE_LEN bytes,
; padded with spaces.
ExportPaddedText:
        MOV     R4, #EXPORT_VALUE_LEN
.char:
        L       R2, [ER0]
        BEQ     .pad
        ST      R2, R10:[EA+]
        ADD     ER0, #1
        ADD     R4, #-1
        BNE     .char
        RT
.pad:
        MOV     R2, #' '
.padchar:
        ST      R2, R10:[EA+]
        ADD     R4, #-1
        BNE     .padchar
        RT

; Writes the first R2 characters of the input line's text, NUL-terminated, to ER0.
; Keeps EA.
InputLineText:
        PUSH    LR
        PUSH    EA
        PUSH    XR8
        PUSH    ER12
        MOV     ER8, ER0                ; output
        MOV     R10, R2                 ; room left
        MOV     R11, #0                 ; token index
.token:
        L       R0, InputLen
        CMP     R11, R0
        BGE     .done
        MOV     R2, R11
        MOV     R3, #0
        L       R0, InputBuf[ER2]
        BL      TokenText
        MOV     ER12, ER0
.char:
        L       R0, [ER12]
        BEQ     .nexttoken
        CMP     R10, #0
        BEQ     .done
        ST      R0, [ER8]
        ADD     ER8, #1
        ADD     ER12, #1
        ADD     R10, #-1
        BAL     .char
.nexttoken:
        ADD     R11, #1
        BAL     .token
.done:
        MOV     R0, #0
        ST      R0, [ER8]
        POP     ER12
        POP     XR8
        POP     EA
        POP     PC
