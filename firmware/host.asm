; The service-request side of the host protocol: every wait for the host goes through
; EnterStandbyWait (STOP mode until the host sets an interrupt request bit); the request
; routines put their code into the request byte (data 4:8E00) first.

; Stops the processor until the host answers. ER0 = wait value (timer counts of 1/8 ms).
; Returns with interrupts enabled and no request pending (unless the keyboard-scan state is
; set, when it returns at once after the wake-up, as the self-test scan expects).
EnterStandbyWait:
        PUSH    LR
        MOV     ER4, ER0
        TB      SFR_F00A.1
        BEQ     .f00aclear
        RB      SFR_F00A.1
.f00aclear:
        BL      DisableInterrupts
        MOV     ER0, #1
        ST      ER0, SFR_TM0CON0
        MOV     ER0, #0
        ST      ER0, SFR_TM0C
        ST      ER4, SFR_TM0D
        MOV     R0, #1
        ST      R0, SFR_TM0CON1
        MOV     R0, #0
        ST      R0, SFR_IRQ0
        ST      R0, SFR_IRQ1
        MOV     R0, #0x50
        ST      R0, SFR_STPACP
        MOV     R0, #0xA0
        ST      R0, SFR_STPACP
        MOV     R0, #0x02
        ST      R0, SFR_SBYCON
        NOP
        NOP
        L       R0, SFR_KEYSCAN
        BNE     .done
        MOV     ER0, #0x0F
        ST      ER0, SFR_TM0CON0
        MOV     ER0, #0
        ST      ER0, SFR_TM0C
        LoadEr0 WAIT_RESUME
        ST      ER0, SFR_TM0D
        MOV     R0, #1
        ST      R0, SFR_TM0CON1
        MOV     R0, #0
        ST      R0, SFR_IRQ0
        ST      R0, SFR_IRQ1
        BL      EnableInterrupts
.done:
        POP     PC

; Timer request: waits ER0 timer counts in the host.
RequestTimerWait:
        PUSH    LR
        LoadEr2 HOST_REQUEST
        MOV     R4, #REQ_TIMER
        ST      R4, HOST_SEG:[ER2]
        BL      EnterStandbyWait
        POP     PC

; Writes request R0 into the host's request byte and waits WAIT_REQUEST for its answer.
RequestAndWait:
        PUSH    LR
        LoadEr2 HOST_REQUEST
        ST      R0, HOST_SEG:[ER2]
        Call1 EnterStandbyWait, WAIT_REQUEST
        POP     PC

; Asks the host to show the LCD buffer now.
RequestRefreshLcd:
        MOV     R0, #REQ_REFRESH
        BAL     RequestAndWait

; Asks the host whether the break key was pressed. Returns ER0 = 1 (break) or 0, flags set
; from R0; a break also records the break key as a pending key pair. The request byte is 0
; afterwards in both cases.
RequestCheckBreak:
        PUSH    LR
        MOV     R0, #REQ_CHECKBREAK
        BL      RequestAndWait
        LoadEr2 HOST_REQUEST
        L       R0, HOST_SEG:[ER2]
        BEQ     .answer
        MOV     R0, #KC1_AC
        ST      R0, PendingKey
        MOV     R0, #KC2_AC
        ST      R0, PendingKey + 1
        MOV     R0, #1
.answer:
        MOV     R1, #0
        ST      R1, HOST_SEG:[ER2]
        MOV     R0, R0
        POP     PC

; Fills the HostAreaTable at ER0 (44 bytes): 11 far pointers of 4 bytes (offset, segment 4,
; one spare byte left as it is) to the mailbox, key bytes and export areas.
BuildHostAreaTable:
        MOV     ER2, ER0
        LoadEr4 HostAreaOffsets
        MOV     R6, #11
        MOV     R7, #HOST_SEG
.entry:
        L       ER0, [ER4]
        ST      ER0, [ER2]
        ST      R7, 2[ER2]
        ADD     ER4, #2
        ADD     ER2, #4
        ADD     R6, #-1
        BNE     .entry
        RT

; Waits for a key. ER0 = address of a 2-byte buffer that receives the two key code bytes.
; Shows the screen, announces the wait once, then waits in steps of WAIT_REQUEST, blinking
; the cursor after each step that ended without a key (both code bytes 0).
WaitForKey:
        PUSH    LR
        PUSH    ER8
        PUSH    ER14
        ADD     SP, #-HAT_SIZE
        MOV     ER14, SP
        MOV     ER8, ER0
        MOV     ER0, ER14
        BL      BuildHostAreaTable
        BL      ShowScreen
        MOV     R0, #REQ_WAITKEY
        StoreRequest R0
.wait:
        BL      CursorBlinkStep
        Call1 EnterStandbyWait, WAIT_REQUEST
        L       ER2, HAT_KEY1[FP]
        L       R4, HAT_KEY1_SEG[FP]
        L       R0, R4:[ER2]
        L       ER2, HAT_KEY2[FP]
        L       R4, HAT_KEY2_SEG[FP]
        L       R1, R4:[ER2]
        MOV     R2, R0
        OR      R2, R1
        BNE     .key
        L       ER2, WaitTimeouts
        ADD     ER2, #1
        ST      ER2, WaitTimeouts
        BAL     .wait
.key:
        MOV     R5, #0
        StoreRequest R5
        ST      R0, [ER8]
        ST      R1, 1[ER8]
        ADD     SP, #HAT_SIZE
        POP     ER14
        POP     ER8
        POP     PC

; A key press was refused: lights the busy indicator for one timed wait. The host copies the
; LCD buffer only when asked, so the lit indicator is handed over with a refresh request
; first; without it the user would see a pause and nothing else.
FlashIndicator:
        PUSH    LR
        MOV     R0, #1
        ST      R0, LCD_BUF + IND_BUSY
        BL      RequestRefreshLcd
        Call1 RequestTimerWait, WAIT_FLASH
        MOV     R0, #0
        ST      R0, LCD_BUF + IND_BUSY
        POP     PC

; Puts the message at ER0 (NUL-terminated, in the ROM window) over the screen until the next
; key (MessageShown; CommandLoop takes it down). It is drawn into the second frame buffer
; over a copy of the screen, so the screen itself is never touched and the key that takes
; the message down finds the input line as it was.
ShowMessage:
        PUSH    LR
        PUSH    ER8
        MOV     ER8, ER0
        BL      CopyFrameToMessageBuffer
        LoadEr0 FrameBuf1
        ST      ER0, DrawBuf
        BL      DrawMessageBox
        MOV     ER0, ER8
        BL      DrawMessageText
        LoadEr0 FrameBuf0
        ST      ER0, DrawBuf
        MOV     R0, #1
        ST      R0, MessageShown
        POP     ER8
        POP     PC
