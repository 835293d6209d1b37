; Constant data read through the ROM window: tables of the key map, the token texts,
; messages and the host area pointers.

; The RAM marker: InitializeRam writes it last, CheckRetainedRam compares it.
RamMarkerPattern:
        db      "U8-CALC-RAM-OK", 0x5A

        align   2
; Offsets in data segment 4 of the HostAreaTable entries, in entry order.
HostAreaOffsets:
        dw      0x8E00, 0x8E01, 0x8E02, 0x8E10, 0x9000, 0x9800
        dw      0x9804, 0x9808, 0x9834, 0x9838, 0xA800

        align   2
; Command handlers for CMD_DEL .. CMD_LAST, in command order.
CommandHandlers:
        dw      CommandDelete, CommandClear, CommandLeft, CommandRight
        dw      CommandEquals, CommandMode, CommandSetup, CommandStore
        dw      CommandMemoryAdd, CommandMemorySubtract, CommandUp, CommandDown
        dw      CommandSD, CommandRecall, CommandDmsView
        TableEnd CommandHandlers, 2, CMD_LAST - CMD_DEL + 1

        align   2
; Texts of the tokens T_TEXT_FIRST .. T_LAST, in token order.
TokenTexts:
        dw      TxMul, TxDiv, TxNeg, TxExp, TxPi, TxSqrt, TxInv, TxSqr
        dw      TxPow, TxXRoot, TxCbrt, TxLog, TxLn, TxTenX, TxExpX, TxSin
        dw      TxCos, TxTan, TxAsin, TxAcos, TxAtan, TxAbs, TxDeg, TxFrac
        dw      TxAns, TxRan, TxNpr, TxNcr, TxPol, TxRec, TxEuler, TxSinh
        dw      TxCosh, TxTanh, TxAsinh, TxAcosh, TxAtanh
        TableEnd TokenTexts, 2, T_LAST - T_TEXT_FIRST + 1

; Indicator byte of each angle unit.
AngleIndicators:
        db      IND_DEG, IND_RAD, IND_GRA

; Indicators reported one byte each in the export state record; 0xFF ends the list.
StateFlagIndicators:
        db      IND_SHIFT, IND_ALPHA, IND_MEMORY, IND_STO, IND_DEG, IND_RAD, IND_GRA
        db      IND_FIX, IND_SCI, IND_LEFT, IND_RIGHT, 0xFF

; Tokens that continue the value before them: typed after a result they apply to Ans.
LeftOperandTokens:
        db      '+', '-', T_MUL, T_DIV, T_INV, T_SQR, T_POW, T_XROOT, '!', '%', T_DEG, T_NPR
        db      T_NCR, 0

HexDigits:
        db      "0123456789ABCDEF"

; What each key does: key number, then the command with no modifier, after SHIFT and after
; ALPHA (a token code from TOKEN_FIRST on, else a CMD_ code; 0 refuses the key). Keys that
; are not listed are refused. 0xFF ends the table.
KeyMap:
        db      KEY_SHIFT,  CMD_SHIFT,  CMD_SHIFT,  CMD_SHIFT
        db      KEY_ALPHA,  CMD_ALPHA,  CMD_ALPHA,  CMD_ALPHA
        db      KEY_UP,     CMD_UP,     0,          0
        db      KEY_DOWN,   CMD_DOWN,   0,          0
        db      KEY_LEFT,   CMD_LEFT,   CMD_LEFT,   CMD_LEFT
        db      KEY_RIGHT,  CMD_RIGHT,  CMD_RIGHT,  CMD_RIGHT
        db      KEY_MODE,   CMD_MODE,   CMD_SETUP,  0
        db      KEY_XINV,   T_INV,      '!',        0
        db      KEY_LOGB,   T_LOG,      0,          0
        db      KEY_ABS,    T_ABS,      0,          0
        db      KEY_PI,     T_PI,       T_EULER,    0
        db      KEY_FRAC,   T_FRAC,     0,          0
        db      KEY_SQRT,   T_SQRT,     T_CBRT,     0
        db      KEY_X2,     T_SQR,      0,          0
        db      KEY_XY,     T_POW,      T_XROOT,    0
        db      KEY_LOG,    T_LOG,      T_TENX,     0
        db      KEY_LN,     T_LN,       T_EXPX,     0
        db      KEY_NEG,    T_NEG,      0,          'A'
        db      KEY_DMS,    T_DEG,      CMD_DMSVIEW, 'B'
        db      KEY_HYP,    CMD_HYP,    CMD_HYPINV, 'C'
        db      KEY_SIN,    T_SIN,      T_ASIN,     'D'
        db      KEY_COS,    T_COS,      T_ACOS,     'E'
        db      KEY_TAN,    T_TAN,      T_ATAN,     'F'
        db      KEY_SD,     CMD_SD,     0,          0
        db      KEY_LPAREN, '(',        0,          0
        db      KEY_RPAREN, ')',        ',',        'X'
        db      KEY_PCT,    '%',        0,          'Y'
        db      KEY_RCL,    CMD_RCL,    CMD_STO,    0
        db      KEY_MPLUS,  CMD_MPLUS,  CMD_MMINUS, 'M'
        db      KEY_K0,     '0',        0,          0
        db      KEY_K1,     '1',        0,          0
        db      KEY_K2,     '2',        0,          0
        db      KEY_K3,     '3',        0,          0
        db      KEY_K4,     '4',        0,          0
        db      KEY_K5,     '5',        0,          0
        db      KEY_K6,     '6',        0,          0
        db      KEY_K7,     '7',        0,          0
        db      KEY_K8,     '8',        0,          0
        db      KEY_K9,     '9',        0,          0
        db      KEY_DEL,    CMD_DEL,    0,          0
        db      KEY_AC,     CMD_AC,     CMD_AC,     CMD_AC
        db      KEY_MUL,    T_MUL,      T_NPR,      0
        db      KEY_DIV,    T_DIV,      T_NCR,      0
        db      KEY_ADD,    '+',        T_POL,      0
        db      KEY_SUB,    '-',        T_REC,      0
        db      KEY_DOT,    '.',        T_RAN,      0
        db      KEY_EXP,    T_EXP,      0,          0
        db      KEY_ANS,    T_ANS,      0,          0
        db      KEY_EQ,     CMD_EQ,     0,          0
        db      0xFF

; One-character texts of the ASCII tokens TOKEN_FIRST .. T_TEXT_FIRST - 1.
AsciiTexts:
        db      0x20, 0, 0x21, 0, 0x22, 0, 0x23, 0, 0x24, 0, 0x25, 0, 0x26, 0, 0x27, 0
        db      0x28, 0, 0x29, 0, 0x2A, 0, 0x2B, 0, 0x2C, 0, 0x2D, 0, 0x2E, 0, 0x2F, 0
        db      0x30, 0, 0x31, 0, 0x32, 0, 0x33, 0, 0x34, 0, 0x35, 0, 0x36, 0, 0x37, 0
        db      0x38, 0, 0x39, 0, 0x3A, 0, 0x3B, 0, 0x3C, 0, 0x3D, 0, 0x3E, 0, 0x3F, 0
        db      0x40, 0, 0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x45, 0, 0x46, 0, 0x47, 0
        db      0x48, 0, 0x49, 0, 0x4A, 0, 0x4B, 0, 0x4C, 0, 0x4D, 0, 0x4E, 0, 0x4F, 0
        db      0x50, 0, 0x51, 0, 0x52, 0, 0x53, 0, 0x54, 0, 0x55, 0, 0x56, 0, 0x57, 0
        db      0x58, 0, 0x59, 0, 0x5A, 0, 0x5B, 0, 0x5C, 0, 0x5D, 0, 0x5E, 0, 0x5F, 0
        db      0x60, 0, 0x61, 0, 0x62, 0, 0x63, 0, 0x64, 0, 0x65, 0, 0x66, 0, 0x67, 0
        db      0x68, 0, 0x69, 0, 0x6A, 0, 0x6B, 0, 0x6C, 0, 0x6D, 0, 0x6E, 0, 0x6F, 0
        db      0x70, 0, 0x71, 0, 0x72, 0, 0x73, 0, 0x74, 0, 0x75, 0, 0x76, 0, 0x77, 0
        db      0x78, 0, 0x79, 0, 0x7A, 0, 0x7B, 0, 0x7C, 0, 0x7D, 0, 0x7E, 0, 0x7F, 0
        TableEnd AsciiTexts, 2, T_TEXT_FIRST - TOKEN_FIRST

TxMul:  db      0x80, 0
TxDiv:  db      0x81, 0
TxNeg:  db      0x82, 0
TxExp:  db      CH_EXP, 0
TxPi:   db      0x84, 0
TxSqrt: db      0x85, "(", 0
TxInv:  db      0x86, 0
TxSqr:  db      0x87, 0
TxPow:  db      "^(", 0
TxXRoot: db     0x90, 0x85, "(", 0
TxCbrt: db      0x88, 0x85, "(", 0
TxLog:  db      "log(", 0
TxLn:   db      "ln(", 0
TxTenX: db      "10^(", 0
TxExpX: db      "e^(", 0
TxSin:  db      "sin(", 0
TxCos:  db      "cos(", 0
TxTan:  db      "tan(", 0
TxAsin: db      "sin", 0x86, "(", 0
TxAcos: db      "cos", 0x86, "(", 0
TxAtan: db      "tan", 0x86, "(", 0
TxAbs:  db      "Abs(", 0
TxDeg:  db      0x89, 0
TxFrac: db      0x8B, 0
TxAns:  db      "Ans", 0
TxRan:  db      "Ran#", 0
TxNpr:  db      "P", 0
TxNcr:  db      "C", 0
TxPol:  db      "Pol(", 0
TxRec:  db      "Rec(", 0
TxEuler: db     "e", 0
TxSinh: db      "sinh(", 0
TxCosh: db      "cosh(", 0
TxTanh: db      "tanh(", 0
TxAsinh: db     "sinh", 0x86, "(", 0
TxAcosh: db     "cosh", 0x86, "(", 0
TxAtanh: db     "tanh", 0x86, "(", 0
TextUnknownToken:
        db      "?", 0
; Labels of the two values of a Pol / Rec result, each NUL-terminated: first, second.
PolLabels:
        db      'r', '=', 0, CH_THETA, '=', 0
RecLabels:
        db      'x', '=', 0, 'y', '=', 0
TextEmpty:
        db      0

MsgMathError:
        asciz   "Math ERROR"
MsgSyntaxError:
        asciz   "Syntax ERROR"
MsgStackError:
        asciz   "Stack ERROR"

; Menus: one text per row, an empty text at the end.
MenuSetup:
        asciz   "1:Norm  2:Fix  3:Sci"
        asciz   "4:Deg   5:Rad  6:Gra"
        asciz   "7:Contrast     8:Reset"
        db      0
MenuContrast:
        asciz   "CONTRAST"
        asciz   " "
        asciz   "[<]Light          Dark[>]"
        db      0
MenuReset:
        asciz   "Reset All?"
        asciz   " "
        asciz   "[=]Yes  [AC]Cancel"
        db      0
MenuNormDigits:
        asciz   "Norm 1~2?"
        db      0
MenuFixDigits:
        asciz   "Fix 0~9?"
        db      0
MenuSciDigits:
        asciz   "Sci 0~9?"
        db      0

; Tokens other than digits that begin a value (for multiplication without a sign).
ValueStartTokens:
        db      '.', '(', T_ANS, T_PI, T_EULER, T_EXP, "ABCDEFXYM"
        db      T_SQRT, T_CBRT, T_ABS, T_LOG, T_LN, T_TENX, T_EXPX
        db      T_SIN, T_COS, T_TAN, T_ASIN, T_ACOS, T_ATAN, T_RAN, T_POL, T_REC
        db      T_SINH, T_COSH, T_TANH, T_ASINH, T_ACOSH, T_ATANH, 0

; Functions of a bracketed argument: routine (ER0 = dst, ER2 = argument, R4 = angle unit),
; token; a 0 token ends the table.
        align   2
FunctionTable:
        dw      FuncSqrt
        db      T_SQRT, 0
        dw      FuncCbrt
        db      T_CBRT, 0
        dw      EvAbs
        db      T_ABS, 0
        dw      FuncLog
        db      T_LOG, 0
        dw      FuncLn
        db      T_LN, 0
        dw      FuncTenPow
        db      T_TENX, 0
        dw      FuncExp
        db      T_EXPX, 0
        dw      FuncSin
        db      T_SIN, 0
        dw      FuncCos
        db      T_COS, 0
        dw      FuncTan
        db      T_TAN, 0
        dw      FuncAsin
        db      T_ASIN, 0
        dw      FuncAcos
        db      T_ACOS, 0
        dw      FuncAtan
        db      T_ATAN, 0
        dw      FuncSinh
        db      T_SINH, 0
        dw      FuncCosh
        db      T_COSH, 0
        dw      FuncTanh
        db      T_TANH, 0
        dw      FuncAsinh
        db      T_ASINH, 0
        dw      FuncAcosh
        db      T_ACOSH, 0
        dw      FuncAtanh
        db      T_ATANH, 0
        dw      0
        db      0, 0

; Letters of the variables, in the order of their records.
VariableLetters:
        db      "ABCDEFXYM", 0

; Constants as numbers (15 significant digits, rounded half up).
        align   2
ConstPi:
        db      0x90, 0x97, 0x58, 0x53, 0x26, 0x59, 0x41, 0x31, 0, 0
ConstE:
        db      0x50, 0x90, 0x45, 0x28, 0x18, 0x28, 0x18, 0x27, 0, 0
ConstHalf:
        db      0, 0, 0, 0, 0, 0, 0, 0x50, 0xFF, 0
ConstHundred:
        db      0, 0, 0, 0, 0, 0, 0, 0x10, 2, 0
