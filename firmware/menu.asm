; MODE (the next angle unit) and the setup menu of SHIFT MODE with its contrast and reset
; screens.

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
        Call1 DrawMenu, MenuSetup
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
        LoadEr0 MenuNormDigits
        CMP     R8, #DISP_NORM
        BEQ     .ask
        LoadEr0 MenuFixDigits
        CMP     R8, #DISP_FIX
        BEQ     .ask
        LoadEr0 MenuSciDigits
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
        Call1 DrawMenu, MenuContrast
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
        LoadEr0 ScratchText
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
        Call1 DrawMenu, MenuReset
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
