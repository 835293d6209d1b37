; The input history: every calculation keeps its input line (HistSlots, newest first); UP
; and DOWN load them for editing.

; Returns ER0 = the address of history slot R0.
HistorySlot:
        MOV     R2, #HIST_SLOT
        MUL     ER0, R2
        LoadEr2 HistSlots
        ADD     ER0, ER2
        RT

; Keeps the input line as the newest history entry (after a calculation), unless it is the
; newest already.
HistoryPush:
        PUSH    LR
        PUSH    ER8
        L       R0, HistCount
        BEQ     .push
        ; the same as the newest entry?
        LoadEr2 HistSlots
        L       R4, InputLen
        L       R6, [ER2]
        CMP     R6, R4
        BNE     .push
        LoadEr0 InputBuf
        ADD     ER2, #1
.compare:
        CMP     R4, #0
        BEQ     .done
        L       R6, [ER0]
        L       R7, [ER2]
        CMP     R6, R7
        BNE     .push
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BAL     .compare
.push:
        ; slots move one older, the oldest drops out
        MOV     R8, #HIST_SLOTS - 1
.move:
        CMP     R8, #0
        BEQ     .store
        MOV     R0, R8
        BL      HistorySlot
        PUSH    ER0
        MOV     R0, R8
        ADD     R0, #-1
        BL      HistorySlot
        MOV     ER2, ER0
        POP     ER0
        MOV     R4, #HIST_SLOT
        BL      CopyBytes
        ADD     R8, #-1
        BAL     .move
.store:
        L       R0, InputLen
        ST      R0, HistSlots
        MOV     R4, R0
        CMP     R4, #0
        BEQ     .count
        Call2 CopyBytes, HistSlots + 1, InputBuf
.count:
        L       R0, HistCount
        CMP     R0, #HIST_SLOTS
        BGE     .done
        ADD     R0, #1
        ST      R0, HistCount
.done:
        POP     ER8
        POP     PC

; Puts history slot R0 on the input line for editing, cursor at its end (scrolled from the
; start, so that a short line is not shown with a long one's scroll).
HistoryLoad:
        PUSH    LR
        ST      R0, HistPos
        MOV     ER2, #0
        ST      ER2, InputScroll
        BL      HistorySlot
        MOV     ER2, ER0
        L       R4, [ER2]
        CMP     R4, #INPUT_MAX + 1
        BLT     .length
        MOV     R4, #0                  ; a damaged entry loads as an empty line
.length:
        ST      R4, InputLen
        ST      R4, InputCursor
        MOV     R0, #0
        ST      R0, ResultShown
        CMP     R4, #0
        BEQ     .done
        ADD     ER2, #1
        Call1 CopyBytes, InputBuf
.done:
        POP     PC

; UP: the next older history entry; refused at the oldest.
CommandUp:
        PUSH    LR
        L       R0, HistPos
        ADD     R0, #1                  ; HIST_NONE + 1 = 0, the newest
        L       R1, HistCount
        CMP     R0, R1
        BGE     .refused
        BL      HistoryLoad
        POP     PC
.refused:
        BL      FlashIndicator
        POP     PC

; DOWN: the next newer history entry; refused at the newest or while editing.
CommandDown:
        PUSH    LR
        L       R0, HistPos
        CMP     R0, #HIST_NONE
        BEQ     .refused
        CMP     R0, #0
        BEQ     .refused
        ADD     R0, #-1
        BL      HistoryLoad
        POP     PC
.refused:
        BL      FlashIndicator
        POP     PC
