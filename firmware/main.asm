; The calculator firmware, top file: places the vector table, the constant data (read through
; the ROM window, so below 0xD000), the code, the initial-data table and the ROM
; identification block. Everything else in code memory stays 0.

        include "ram.inc"
        include "tokens.inc"
        include "keys.inc"
        include "macros.inc"

; Vector table: initial stack pointer, reset, BRK, debugger break, then the 18 hardware
; interrupts of the host's table (WDTINT, XI0INT, XI1INT, XI2INT, XI3INT, TM0INT, ...).
        org     0x00000
        dw      STACK_TOP
        dw      ResetEntry
        dw      BreakEntry
        dw      BreakEntry
        dw      EmptyInterruptHandler   ; WDTINT
        dw      EmptyInterruptHandler   ; XI0INT: key answers are consumed by EnterStandbyWait
        dw      EmptyInterruptHandler   ; XI1INT
        dw      EmptyInterruptHandler   ; XI2INT
        dw      EmptyInterruptHandler   ; XI3INT
        dw      Tm0IntHandler           ; TM0INT
        dw      EmptyInterruptHandler   ; L256SINT
        dw      EmptyInterruptHandler   ; L1024SINT
        dw      EmptyInterruptHandler   ; L4096SINT
        dw      EmptyInterruptHandler   ; L16384SINT
        dw      EmptyInterruptHandler   ; SIO0INT
        dw      EmptyInterruptHandler   ; I2C0INT
        dw      EmptyInterruptHandler   ; I2C1INT
        dw      EmptyInterruptHandler   ; BENDINT
        dw      EmptyInterruptHandler   ; BLOWINT
        dw      EmptyInterruptHandler   ; RTCINT
        dw      EmptyInterruptHandler   ; AL0INT
        dw      EmptyInterruptHandler   ; AL1INT

; Constant data.
        include "font.inc"
        include "text.asm"
        include "func_tables.asm"

; Code.
        align   2
        include "boot.asm"
        include "host.asm"
        include "lcd.asm"
        include "keys.asm"
        include "edit.asm"
        include "history.asm"
        include "menu.asm"
        include "draw.asm"
        include "eval.asm"
        include "evalfunc.asm"
        include "func.asm"
        include "export.asm"
        include "bcd.asm"
        include "format.asm"
        include "frac.asm"
        if $ > 0x0FE00
        error   "segment 0 is full: code must end below 0x0FE00"
        endif

; Initial-data table (read through data segment 2): one entry that copies nothing, then the
; end mark. Entry: source offset, destination offset, byte count, source and destination
; data segments.
        org     0x2879A
InitDataTable:
        dw      0, 0, 0
        db      0, 0
        dw      0xFFFF

; ROM identification block. 0x3FFE8-0x3FFED are never written.
        org     0x3FFC0
RomInfo:
        db      "U8 SCIENTIFIC CALC FW", 0, 0, 0   ; 24 bytes copied to RAM by InitializeRam
        db      0x01, 0x00, 0x01, 0x00             ; 0x3FFD8-0x3FFDB
        db      0x00                               ; 0x3FFDC
        db      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0    ; 0x3FFDD-0x3FFE7
        org     0x3FFEE
RomVersion:
        db      "U8CFW1"                           ; version text, 6 characters
        db      "A0"                               ; and 2 more
        dw      0                                  ; ROM checksum, filled in by the assembler
        db      0, 0, 0, 0, 0, 0, 0, 0             ; 0x3FFF8-0x3FFFF
