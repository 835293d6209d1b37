// The calculator model library: face geometry, key table, PC-key map, reset and break keys,
// key-log characters and font, colours. Immutable after start-up and safe to call from any
// thread (the key wait on the simulator thread asks IsResetKey/IsBreakKey). Out-of-range
// indices and null pointers are answered safely. The face bitmap itself is in FaceBitmap.h
// (it needs Qt); everything here is plain C++.
#pragma once

#include <cstdint>

// One key: its code pair and its rectangle in face-bitmap pixels at scale 1.
struct KeyInfo {
    int32_t code1;
    int32_t code2;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(KeyInfo) == 24, "KeyInfo is a 24-byte record");

// Colours are stored as 0x00BBGGRR.
using COLORREF = uint32_t;

void GetFaceBitmapSize(int* width, int* height);
void GetFaceDotMatrixOrigin(int* x, int* y);
void GetFaceLcdOrigin(int* x, int* y);
int GetFaceKeysTop();
int GetKeyCount();
KeyInfo* GetKeyInfo(KeyInfo* out, int index);
// (character, 0, pair) for a typed character, (0, virtualKey, pair) for a key press with a
// Windows virtual-key number; non-zero when pair was set.
int MapPcKey(int character, int virtualKey, int pair[2]);
int IsResetKey(int code1, int code2);
int IsBreakKey(int code1, int code2);
int GetKeyLogCharText(unsigned short c, wchar_t* buffer, int capacity);
unsigned short GetKeyLogChar(int code1, int code2);
int GetKeyLogFontName(wchar_t* buffer, int capacity);
void GetKeyLogFontNameA(char* buffer, int capacity);
COLORREF GetKeyFrameColor();
COLORREF GetWindowEdgeColor();
