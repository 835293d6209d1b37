; The calculator firmware: top file. Places the vector table, the constant data, the code,
; the initial-data table and the ROM identification block.
        org 0x00000
        dw 0xF000               ; initial stack pointer
        dw ResetEntry
        dw BreakEntry
        dw 0x003A
        fill 36, 0              ; hardware vectors, filled in below
        org 0x08000
ResetEntry:
        BAL ResetEntry
BreakEntry:
        BAL BreakEntry
