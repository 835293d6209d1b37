; Keys: KeyDispatchLoop turns key pairs from the host into commands (handling the reserved
; pairs, SHIFT and ALPHA, refused keys and the Notify before CMD_MODE); CommandLoop carries
; the commands out on the input line.

; Returns R0 = key number (row * 8 + column, from the lowest set bit of each code byte) of the
; pair R0 = code1, R1 = code2, or 0xFF when a byte has no bit set.
KeyNumber:
        MOV     R2, #0
.column:
        SRL     R0, #1
        BLT     .row0
        ADD     R2, #1
        CMP     R2, #8
        BLT     .column
        BAL     .none
.row0:
        MOV     R3, #0
.row:
        SRL     R1, #1
        BLT     .found
        ADD     R3, #1
        CMP     R3, #8
        BLT     .row
        BAL     .none
.found:
        SLL     R3, #3
        ADD     R3, R2
        MOV     R0, R3
        RT
.none:
        MOV     R0, #0xFF
        RT

; Returns R0 = the command of key number R0 under SHIFT/ALPHA state R1 (KeyMap), or
; CMD_REFUSED for a key without one.
KeyCommand:
        LoadEr2 KeyMap
.entry:
        L       R4, [ER2]
        CMP     R4, #0xFF
        BEQ     .refused
        CMP     R4, R0
        BEQ     .found
        ADD     ER2, #4
        BAL     .entry
.found:
        ADD     R1, #1
        MOV     R0, R1
        MOV     R1, #0
        ADD     ER2, ER0
        L       R0, [ER2]
        RT
.refused:
        MOV     R0, #CMD_REFUSED
        RT

; An export routine with ER0 = the HostAreaTable at FP.
    macro CallExport fn
        MOV     ER0, ER14
        BL      \fn
    endm

; Waits for keys until one maps to a command that the caller carries out; returns it in R0.
; Handles here: the host's reserved pairs (export areas, software reset), SHIFT and ALPHA,
; refused keys (the busy indicator flashes), and the Notify request before CMD_MODE.
KeyDispatchLoop:
        PUSH    LR
        PUSH    XR8
        PUSH    ER14
        ADD     SP, #-HAT_SIZE
        MOV     ER14, SP
        MOV     ER0, ER14
        BL      BuildHostAreaTable
.next:
        ; A break recorded its key pair; the break has done its work by stopping the
        ; calculation, so the key is dropped here rather than taken as AC (which would
        ; empty the input line the user wants to correct).
        MOV     R0, #0
        ST      R0, PendingKey
        ST      R0, PendingKey + 1
        Call1 WaitForKey, KeyPair
        L       R8, KeyPair
        L       R9, KeyPair + 1
        CMP     R9, #0x80
        BNE     .ordinary
        CMP     R8, #0x80
        BEQ     .toexportall
        CMP     R8, #0x40
        BEQ     .toexportall
        CMP     R8, #0x20
        BNE     .notstatus
        B       .exportstatus
.notstatus:
        CMP     R8, #0x10
        BNE     .ordinary
        B       .reset
.toexportall:
        B       .exportall
.ordinary:
        CallExport ExportClearText
        CallExport ExportStatus
        MOV     R0, R8
        MOV     R1, R9
        BL      KeyNumber
        CMP     R0, #0xFF
        BEQ     .next
        L       R1, ModState
        CMP     R1, #MOD_STO
        BEQ     .store
        CMP     R1, #MOD_RCL
        BEQ     .store
        CMP     R1, #MOD_HYP
        BGE     .hyperbolic
        BL      KeyCommand
.command:
        CMP     R0, #CMD_STO
        BNE     .notsto
        MOV     R1, #MOD_STO
        BAL     .setmod
.notsto:
        CMP     R0, #CMD_RCL
        BNE     .notrcl
        MOV     R1, #MOD_RCL
        BAL     .setmod
.notrcl:
        CMP     R0, #CMD_HYP
        BNE     .nothyp
        MOV     R1, #MOD_HYP
        BAL     .setmod
.nothyp:
        CMP     R0, #CMD_HYPINV
        BNE     .nothypinv
        MOV     R1, #MOD_HYPINV
        BAL     .setmod
.nothypinv:
        CMP     R0, #CMD_SHIFT
        BNE     .notshift
        MOV     R1, #MOD_SHIFT
        BAL     .toggle
.notshift:
        CMP     R0, #CMD_ALPHA
        BNE     .notalpha
        MOV     R1, #MOD_ALPHA
.toggle:
        ; the same modifier again cancels it; the other one replaces it
        L       R2, ModState
        CMP     R2, R1
        BNE     .setmod
        MOV     R1, #MOD_NONE
.setmod:
        ST      R1, ModState
        BAL     .next
.notalpha:
        MOV     R1, #MOD_NONE
        ST      R1, ModState
        CMP     R0, #CMD_REFUSED
        BEQ     .refused
.accepted:
        CMP     R0, #CMD_MODE
        BNE     .return
        MOV     R8, R0
        MOV     R0, #REQ_NOTIFY
        StoreRequest R0
        MOV     ER0, #WAIT_NOTIFY
        BL      EnterStandbyWait
        MOV     R0, R8
.return:
        ADD     SP, #HAT_SIZE
        POP     ER14
        POP     XR8
        POP     PC
.store:
        ; after STO or RCL a letter names the variable; AC cancels; ALPHA is taken as read
        ; (the letters need no ALPHA here) and the letter is still awaited; other keys are
        ; refused
        MOV     R10, R1
        MOV     R1, #MOD_ALPHA
        BL      KeyCommand
        CMP     R0, #CMD_ALPHA
        BNE     .letter
        B       .next
.letter:
        MOV     R1, #MOD_NONE
        ST      R1, ModState
        CMP     R0, #CMD_AC
        BEQ     .return
        MOV     R8, R0
        BL      IsVariableLetter
        BEQ     .refused
        ST      R8, StoreTarget
        MOV     R0, #CMD_STORE
        CMP     R10, #MOD_STO
        BEQ     .stored
        MOV     R0, #CMD_RECALL
.stored:
        BAL     .return
.refused:
        BL      FlashIndicator
        B       .next
.hyperbolic:
        ; after hyp (or SHIFT hyp) sin, cos and tan become their hyperbolic (inverse) forms;
        ; any other key drops hyp and does what it does without it
        MOV     R8, R1
        MOV     R1, #MOD_NONE
        BL      KeyCommand
        MOV     R1, #MOD_NONE
        ST      R1, ModState
        MOV     R9, R0
        MOV     R1, #T_SIN
        SUB     R0, R1
        CMP     R0, #T_TAN - T_SIN + 1
        BGE     .nottrig
        ADD     R0, #T_SINH
        CMP     R8, #MOD_HYP
        BEQ     .hypdone
        ADD     R0, #T_ASINH - T_SINH
.hypdone:
        B       .return
.nottrig:
        MOV     R0, R9
        B       .command
.exportall:
        CallExport ExportDisplay
        CallExport ExportRecord
        CallExport ExportStatus
        B       .next
.exportstatus:
        CallExport ExportStatus
        B       .next
.reset:
        CallExport ExportClearText
        CallExport ExportStatus
        BL      SoftwareReset

; The calculator's main loop: one command after the other, then the screen drawn again.
CommandLoop:
        BL      KeyDispatchLoop
        ; a message stays up until a key: the arrows and DEL only take it down (the cursor
        ; waits at the fault), any other key takes it down and does its work (AC clears)
        L       R1, MessageShown
        BEQ     .take
        MOV     R1, #0
        ST      R1, MessageShown
        CMP     R0, #CMD_LEFT
        BEQ     .done
        CMP     R0, #CMD_RIGHT
        BEQ     .done
        CMP     R0, #CMD_DEL
        BEQ     .done
.take:
        CMP     R0, #TOKEN_FIRST
        BLT     .command
        MOV     R1, #HIST_NONE
        ST      R1, HistPos
        BL      InsertToken
        BAL     .done
.command:
        ; any command but UP and DOWN ends the browsing of the history
        CMP     R0, #CMD_UP
        BEQ     .browse
        CMP     R0, #CMD_DOWN
        BEQ     .browse
        MOV     R1, #HIST_NONE
        ST      R1, HistPos
.browse:
        ; R0 = CMD_DEL .. CMD_LAST: jump through CommandHandlers
        ADD     R0, #-CMD_DEL
        CMP     R0, #CMD_LAST - CMD_DEL + 1
        BGE     CommandLoop
        MOV     R1, #0
        ADD     ER0, ER0
        MOV     ER2, ER0
        L       ER0, CommandHandlers[ER2]
        BL      ER0
.done:
        BL      RenderScreen
        BAL     CommandLoop
