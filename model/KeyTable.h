// The calculator's key list with names, legends and PC keys, for the tools (headless runner,
// face generator) and for the model library itself. Generated at build time from
// model/keys.txt; immutable, so every function here is safe from any thread. Plain C++.
#pragma once

#include <string_view>

struct KeyDef {
    const char* name;         // "SHIFT", "K7", "EQ", ...: the name in keys.txt and in the firmware
    int code1, code2;         // the key's one-hot code pair (column, row of the key matrix)
    int x, y, width, height;  // rectangle on the face, in face-bitmap pixels at scale 1
    const char* label;        // UTF-8 legend on the key; the others may be empty, never null
    const char* shiftLegend;  // printed above the key, SHIFT colour
    const char* alphaLegend;  // printed above the key, ALPHA colour
    const char* logText;      // readable text of the key in the key log
    unsigned short logChar;   // the key's character in the key log (drawn by the key-log font)
    const char* pcKeys;       // PC keys as written in keys.txt: "7", "{Backspace} {Delete}", ...
    int number;               // the firmware's key number, row * 8 + column
};

// Where the display and the keys sit on the face, in face-bitmap pixels at scale 1.
struct FaceLayout {
    int width, height;  // the face bitmap
    int lcdX, lcdY;     // top-left of the 384 x 16 indicator strip
    int dotsX, dotsY;   // top-left of the 384 x 126 dot matrix (2 x 2 pixels per dot)
    int keysTop;        // first row of the keys part
};

int KeyDefCount();
// nullptr when index is outside 0 .. KeyDefCount() - 1.
const KeyDef* KeyDefAt(int index);
// Exact, case-sensitive match of the name; nullptr when there is none.
const KeyDef* FindKeyDef(std::string_view name);
const KeyDef* FindKeyDefByCodes(int code1, int code2);
const FaceLayout& GetFaceLayout();
