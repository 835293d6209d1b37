; Start-up: reset and break entries, the initial-data copy, hardware set-up, the check of the
; retained RAM and its initialisation, the per-start state, and the interrupt handlers.

; Reset vector target: one short branch over BreakEntry to the start-up code.
ResetEntry:
        BAL     StartupCode
; BRK below exception level 2 ends here for good; only a reset by the host leaves it.
BreakEntry:
        BAL     BreakEntry

StartupCode:
        BL      CopyInitialData
        BL      StartupHook
        MOV     R0, #0
        ST      R0, SFR_DSR
        B       FirmwareMain

; The copy loop of an initial-data entry, by units of step bytes through reg (R10 or ER10),
; then on to the next entry.
    macro InitCopyRun reg, step
.run\@:
        L       \reg, R6:[ER0]
        ST      \reg, R7:[ER2]
        ADD     ER0, #\step
        ADD     ER2, #\step
        ADD     ER4, #-\step
        BNE     .run\@
        BAL     .entry
    endm

; Copies the entries of the initial-data table (2:InitDataTable): source offset, destination
; offset, byte count (words), source and destination data segments (bytes). A source offset
; of 0xFFFF ends the table; a count of 0 skips the entry; an even destination and count copy
; by words, anything else by bytes. Uses only registers and the stack.
CopyInitialData:
        LoadEr8 off(InitDataTable)
.entry:
        LEA     [ER8]
        L       ER0, 2:[EA+]            ; source offset
        MOV     ER2, #-1
        CMP     ER0, ER2
        BEQ     .done
        L       ER2, 2:[EA+]            ; destination offset
        L       ER4, 2:[EA+]            ; byte count
        L       R6, 2:[EA+]             ; source segment
        L       R7, 2:[EA+]             ; destination segment
        ADD     ER8, #8
        MOV     ER4, ER4
        BEQ     .entry
        MOV     R10, R2
        OR      R10, R4
        TB      R10.0
        BNE     .bytes
.words:
        InitCopyRun ER10, 2
.bytes:
        InitCopyRun R10, 1
.done:
        RT

; A place for start-up work before the main program; there is none.
StartupHook:
        RT

; The main program: set-up, the RAM check, then the calculator's command loop (never returns).
FirmwareMain:
        BL      HardwareSetup
        Call1 EnterStandbyWait, WAIT_POWERUP
        BL      CheckRetainedRam
        CMP     R0, #0
        BEQ     .ramok
        BL      InitializeRam
.ramok:
        BL      InitializeStartState
        ; Let the key input port settle before the calculator takes keys.
        MOV     ER0, #WAIT_KEYPORT
        BL      EnterStandbyWait
        BL      CheckSettings
        BL      RenderScreen
        B       CommandLoop

; Programs the special function registers: interrupt enables (XI0INT and TM0INT only), the
; keyboard-scan state, then one short timed wait.
HardwareSetup:
        PUSH    LR
        MOV     R0, #0x22
        ST      R0, SFR_IE0
        MOV     R0, #0
        ST      R0, SFR_IE1
        ST      R0, SFR_IE2
        ST      R0, SFR_KEYSCAN
        MOV     R0, #0x03
        ST      R0, SFR_F018
        Call1 EnterStandbyWait, WAIT_SETUP
        POP     PC

; Judges the RAM as the last run left it. Returns R0 = 0 when it can be kept, 1 when not:
; the marker differs, the contrast setting is out of range, a variable record is not a
; number, or the copy of 0xF050 has more than one bit set.
CheckRetainedRam:
        ; the marker, byte for byte
        LoadEr2 RamMarkerPattern
        LEA     RamMarker
        MOV     R4, #RAM_MARKER_LEN
.marker:
        L       R0, [ER2]
        L       R1, [EA+]
        CMP     R0, R1
        BNE     .fail
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     .marker
        ; the contrast setting
        L       R0, Contrast
        CMP     R0, #CONTRAST_MAX + 1
        BGE     .fail
        ; the variable records: first byte's low digit below 10, last byte's high nibble 0
        LoadEr2 Variables
        MOV     R4, #VAR_COUNT
.record:
        L       R0, [ER2]
        AND     R0, #0x0F
        CMP     R0, #10
        BGE     .fail
        L       R0, 9[ER2]
        AND     R0, #0xF0
        BNE     .fail
        ADD     ER2, #NUM_SIZE
        ADD     R4, #-1
        BNE     .record
        ; the copy of 0xF050: at most one bit set (x & (x - 1) == 0)
        L       R0, F050Copy
        MOV     R1, R0
        ADD     R1, #-1
        AND     R0, R1
        BNE     .fail
        MOV     R0, #0
        RT
.fail:
        MOV     R0, #1
        RT

; Clears 0xD000-0xE3E3, sets the default settings and state, copies 0xF050 and the ROM
; information, and writes the RAM marker last so an interrupted initialisation is redone.
InitializeRam:
        PUSH    LR
        LEA     RAM_CLEAR_START
        MOV     ER0, #0
        MOV     ER2, #0
        LoadEr4 (RAM_CLEAR_END - RAM_CLEAR_START) / 4
.clear:
        ST      XR0, [EA+]
        ADD     ER4, #-1
        BNE     .clear
        MOV     R0, #CONTRAST_DEFAULT
        ST      R0, Contrast
        ST      R0, SFR_LCDCON
        MOV     R0, #ANGLE_DEG
        ST      R0, SetAngleUnit
        MOV     R0, #DISP_NORM
        ST      R0, SetDisplayMode
        BL      ReadF050Byte
        ST      R0, F050Copy
        BL      CopyRomInfoToRam
        BL      WriteRamMarker
        POP     PC

; Copies the first 24 bytes of the ROM identification block (data 3:FFC0) to RomInfoCopy.
CopyRomInfoToRam:
        LoadEr2 RomInfo
        LEA     RomInfoCopy
        MOV     R4, #ROM_INFO_LEN
.copy:
        L       R0, 3:[ER2]
        ST      R0, [EA+]
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     .copy
        RT

; Writes the 15-byte RAM marker.
WriteRamMarker:
        LoadEr2 RamMarkerPattern
        LEA     RamMarker
        MOV     R4, #RAM_MARKER_LEN
.copy:
        L       R0, [ER2]
        ST      R0, [EA+]
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     .copy
        RT

; Returns the byte 0xF050 in R0.
ReadF050Byte:
        L       R0, SFR_F050
        RT

; State set at every start, on kept or fresh RAM: the copy of 0xF050, the display contrast,
; no pending SHIFT/ALPHA, no message on show (a restart returns to the input line),
; drawing into the main frame buffer.
InitializeStartState:
        PUSH    LR
        BL      ReadF050Byte
        ST      R0, F050Copy
        L       R0, Contrast
        ST      R0, SFR_LCDCON
        MOV     R0, #MOD_NONE
        ST      R0, ModState
        ST      R0, CursorOn
        ST      R0, MenuShown
        ST      R0, MessageShown
        ST      R0, PendingKey
        MOV     R0, #HIST_NONE
        ST      R0, HistPos
        MOV     R0, #0
        ST      R0, PendingKey + 1
        LoadEr0 FrameBuf0
        ST      ER0, DrawBuf
        POP     PC

; Puts settings and editor state that are out of range back to their defaults, so a RAM
; image that passed the marker check can still not send the editor out of its buffers.
CheckSettings:
        L       R0, SetAngleUnit
        CMP     R0, #ANGLE_GRA + 1
        BLT     .angleok
        MOV     R0, #ANGLE_DEG
        ST      R0, SetAngleUnit
.angleok:
        L       R0, SetDisplayMode
        CMP     R0, #DISP_SCI + 1
        BLT     .modeok
        MOV     R0, #DISP_NORM
        ST      R0, SetDisplayMode
        MOV     R0, #0
        ST      R0, SetDisplayDigits
.modeok:
        L       R0, SetDisplayDigits
        CMP     R0, #11
        BLT     .digitsok
        MOV     R0, #0
        ST      R0, SetDisplayDigits
.digitsok:
        L       R0, InputLen
        CMP     R0, #INPUT_MAX + 1
        BLT     .lenok
        MOV     R0, #0
        ST      R0, InputLen
.lenok:
        L       R1, InputCursor
        CMP     R0, R1
        BGE     .cursorok
        ST      R0, InputCursor
.cursorok:
        L       R0, ResultShown
        CMP     R0, #2
        BLT     .resultok
        MOV     R0, #0
        ST      R0, ResultShown
.resultok:
        L       R0, HistCount
        CMP     R0, #HIST_SLOTS + 1
        BLT     .historyok
        MOV     R0, #0
        ST      R0, HistCount
.historyok:
        L       R0, ResultDms
        CMP     R0, #RESULT_FRAC + 1
        BLT     .dmsok
        MOV     R0, #0
        ST      R0, ResultDms
.dmsok:
        L       R0, ResultPair
        CMP     R0, #0
        BEQ     .pairok
        CMP     R0, #T_POL
        BEQ     .pairok
        CMP     R0, #T_REC
        BEQ     .pairok
        MOV     R0, #0
        ST      R0, ResultPair
.pairok:
        RT

; Every interrupt vector but TM0INT's: nothing to do, the host's answers are consumed by
; EnterStandbyWait with interrupts disabled.
EmptyInterruptHandler:
        RTI

; TM0INT: only the tick hook; the protocol never depends on it.
Tm0IntHandler:
        PUSH    LR
        PUSH    XR0
        MOV     R0, #0
        BL      TimerTickHook
        POP     XR0
        POP     LR
        RTI

; Called on every timer tick (R0 = 0) and every cursor blink (R0 = 1); nothing uses it yet.
TimerTickHook:
        RT

DisableInterrupts:
        DI
        RT

EnableInterrupts:
        EI
        RT

; Restarts the firmware from its reset vector without the host: BRK at exception level 2.
SoftwareReset:
        MOV     PSW, #2
        BRK
