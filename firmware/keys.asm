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
        MOV     R2, #lo(KeyMap)
        MOV     R3, #hi(KeyMap)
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
        MOV     R0, #lo(KeyPair)
        MOV     R1, #hi(KeyPair)
        BL      WaitForKey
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
        MOV     ER0, ER14
        BL      ExportClearText
        MOV     ER0, ER14
        BL      ExportStatus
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
        L       ER2, HAT_REQUEST[FP]
        L       R4, HAT_REQUEST_SEG[FP]
        MOV     R0, #REQ_NOTIFY
        ST      R0, R4:[ER2]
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
        MOV     ER0, ER14
        BL      ExportDisplay
        MOV     ER0, ER14
        BL      ExportRecord
        MOV     ER0, ER14
        BL      ExportStatus
        B       .next
.exportstatus:
        MOV     ER0, ER14
        BL      ExportStatus
        B       .next
.reset:
        MOV     ER0, ER14
        BL      ExportClearText
        MOV     ER0, ER14
        BL      ExportStatus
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

; Copies R4 bytes from ER2 to ER0 (R4 > 0).
CopyBytes:
        L       R5, [ER2]
        ST      R5, [ER0]
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     CopyBytes
        RT

; Returns ER0 = the address of history slot R0.
HistorySlot:
        MOV     R2, #HIST_SLOT
        MUL     ER0, R2
        MOV     R2, #lo(HistSlots)
        MOV     R3, #hi(HistSlots)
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
        MOV     R2, #lo(HistSlots)
        MOV     R3, #hi(HistSlots)
        L       R4, InputLen
        L       R6, [ER2]
        CMP     R6, R4
        BNE     .push
        MOV     R0, #lo(InputBuf)
        MOV     R1, #hi(InputBuf)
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
        MOV     R0, #lo(HistSlots + 1)
        MOV     R1, #hi(HistSlots + 1)
        MOV     R2, #lo(InputBuf)
        MOV     R3, #hi(InputBuf)
        BL      CopyBytes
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
        MOV     R0, #lo(InputBuf)
        MOV     R1, #hi(InputBuf)
        BL      CopyBytes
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
        MOV     R2, #lo(VariableLetters)
        MOV     R3, #hi(VariableLetters)
        BAL     TokenInList

; Z clear (BNE) when token R0 continues the value before it (an operator or a postfix
; function); such a token typed after a result applies to Ans.
TokenTakesLeftOperand:
        MOV     R2, #lo(LeftOperandTokens)
        MOV     R3, #hi(LeftOperandTokens)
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

; MODE: the next angle unit (Deg, Rad, Gra).
CommandMode:
        L       R0, SetAngleUnit
        ADD     R0, #1
        CMP     R0, #ANGLE_GRA + 1
        BLT     .set
        MOV     R0, #ANGLE_DEG
.set:
        ST      R0, SetAngleUnit
        RT

; SHIFT MODE: the setup menu. 1-3 choose the display mode, then its digit (Norm 1 or 2, Fix
; decimals 0-9, Sci significant digits 1-9 or 0 for 10), 4-6 the angle unit, 7 the contrast
; screen, 8 the reset of everything kept; AC leaves it as it was; other keys are refused.
CommandSetup:
        PUSH    LR
        PUSH    ER8
        MOV     R0, #1
        ST      R0, MenuShown
        MOV     R0, #lo(MenuSetup)
        MOV     R1, #hi(MenuSetup)
        BL      DrawMenu
.choose:
        BL      KeyDispatchLoop
        CMP     R0, #CMD_AC
        BEQ     .done
        ADD     R0, #-'1'
        CMP     R0, #6
        BLT     .known
        CMP     R0, #6
        BNE     .notcontrast
        BL      SetupContrast
        BAL     .done
.notcontrast:
        CMP     R0, #7
        BNE     .refused
        BL      SetupReset
        BAL     .done
.known:
        CMP     R0, #3
        BGE     .angle
        ; a display mode and its digit: Norm 1 or 2, Fix 0-9, Sci 0-9
        MOV     R8, R0
        MOV     R0, #lo(MenuNormDigits)
        MOV     R1, #hi(MenuNormDigits)
        CMP     R8, #DISP_NORM
        BEQ     .ask
        MOV     R0, #lo(MenuFixDigits)
        MOV     R1, #hi(MenuFixDigits)
        CMP     R8, #DISP_FIX
        BEQ     .ask
        MOV     R0, #lo(MenuSciDigits)
        MOV     R1, #hi(MenuSciDigits)
.ask:
        BL      DrawMenu
.digit:
        BL      KeyDispatchLoop
        CMP     R0, #CMD_AC
        BEQ     .done
        ADD     R0, #-'0'
        CMP     R0, #10
        BGE     .baddigit
        CMP     R8, #DISP_NORM
        BNE     .digitok
        CMP     R0, #1
        BEQ     .digitok
        CMP     R0, #2
        BEQ     .digitok
.baddigit:
        BL      FlashIndicator
        BAL     .digit
.digitok:
        ST      R0, SetDisplayDigits
        ST      R8, SetDisplayMode
        BAL     .done
.angle:
        ADD     R0, #-3
        ST      R0, SetAngleUnit
.done:
        MOV     R0, #0
        ST      R0, MenuShown
        POP     ER8
        POP     PC
.refused:
        BL      FlashIndicator
        BAL     .choose

; The contrast screen: LEFT lightens, RIGHT darkens (the display register follows at once,
; within 0..CONTRAST_MAX), AC or '=' returns. A bar as long as the setting shows it.
SetupContrast:
        PUSH    LR
.draw:
        MOV     R0, #lo(MenuContrast)
        MOV     R1, #hi(MenuContrast)
        BL      DrawMenu
        LEA     ScratchText
        L       R1, Contrast
        MOV     R0, #'='
.bar:
        CMP     R1, #0
        BEQ     .barend
        ST      R0, [EA+]
        ADD     R1, #-1
        BAL     .bar
.barend:
        MOV     R0, #0
        ST      R0, [EA]
        MOV     R0, #lo(ScratchText)
        MOV     R1, #hi(ScratchText)
        MOV     R2, #0
        MOV     R3, #4
        BL      DrawString
.key:
        BL      KeyDispatchLoop
        CMP     R0, #CMD_AC
        BEQ     .done
        CMP     R0, #CMD_EQ
        BEQ     .done
        L       R1, Contrast
        CMP     R0, #CMD_LEFT
        BNE     .notleft
        CMP     R1, #0
        BEQ     .refused
        ADD     R1, #-1
        BAL     .set
.notleft:
        CMP     R0, #CMD_RIGHT
        BNE     .refused
        CMP     R1, #CONTRAST_MAX
        BGE     .refused
        ADD     R1, #1
.set:
        ST      R1, Contrast
        ST      R1, SFR_LCDCON
        BAL     .draw
.refused:
        BL      FlashIndicator
        BAL     .key
.done:
        POP     PC

; "Reset All?": '=' puts the settings, the variables, Ans and the history back to their
; start values (as on fresh RAM); AC cancels.
SetupReset:
        PUSH    LR
        MOV     R0, #lo(MenuReset)
        MOV     R1, #hi(MenuReset)
        BL      DrawMenu
.key:
        BL      KeyDispatchLoop
        CMP     R0, #CMD_AC
        BEQ     .done
        CMP     R0, #CMD_EQ
        BEQ     .reset
        BL      FlashIndicator
        BAL     .key
.reset:
        BL      InitializeRam
        BL      InitializeStartState
.done:
        POP     PC

; Shows a menu: clears the screen and draws the texts at ER0 (NUL-terminated, one per text
; row, an empty text ending them) from row 0.
DrawMenu:
        PUSH    LR
        PUSH    XR8
        MOV     ER8, ER0
        BL      ClearDrawBuf
        MOV     R10, #0
.row:
        L       R0, [ER8]
        BEQ     .done
        MOV     ER0, ER8
        MOV     R2, #0
        MOV     R3, R10
        BL      DrawString
        MOV     ER0, ER8
        BL      StrLen
        MOV     R1, #0
        ADD     ER8, ER0
        ADD     ER8, #1
        ADD     R10, #1
        BAL     .row
.done:
        POP     XR8
        POP     PC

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
        MOV     R0, #lo(ResultText)
        MOV     R1, #hi(ResultText)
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
        MOV     R8, #lo(PolLabels)
        MOV     R9, #hi(PolLabels)
        L       R0, ResultPair
        CMP     R0, #T_POL
        BEQ     .labels
        MOV     R8, #lo(RecLabels)
        MOV     R9, #hi(RecLabels)
.labels:
        MOV     R2, #lo(Variables + 7 * NUM_SIZE)
        MOV     R3, #hi(Variables + 7 * NUM_SIZE)
        MOV     R10, #RESULT_ROW
        MOV     ER0, ER8
        ADD     ER0, #3
        BL      RenderPairValue
        MOV     R2, #lo(Variables + 6 * NUM_SIZE)
        MOV     R3, #hi(Variables + 6 * NUM_SIZE)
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
        MOV     R0, #lo(ResultText)
        MOV     R1, #hi(ResultText)
        MOV     R2, R10
        BL      DrawStringRight
        POP     ER0
        MOV     R2, #0
        MOV     R3, R10
        BL      DrawString
        POP     PC

; Returns ER0 = the text (NUL-terminated, font codes) of token R0.
TokenText:
        CMP     R0, #0x80
        BGE     .long
        CMP     R0, #0x20
        BLT     .unknown
        ADD     R0, #-0x20
        MOV     R1, #0
        ADD     ER0, ER0
        MOV     R2, #lo(AsciiTexts)
        MOV     R3, #hi(AsciiTexts)
        ADD     ER0, ER2
        RT
.long:
        CMP     R0, #T_LAST + 1
        BGE     .unknown
        ADD     R0, #-0x80
        MOV     R1, #0
        ADD     ER0, ER0
        MOV     ER2, ER0
        L       ER0, TokenTexts[ER2]
        RT
.unknown:
        MOV     R0, #lo(TextUnknownToken)
        MOV     R1, #hi(TextUnknownToken)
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
