// Qt keys to Windows virtual-key numbers.
#include <gtest/gtest.h>

#include "app/PcKeyMap.h"

namespace {

// Checks the translation from a Qt key and its modifiers to a virtual-key number, one table row
// per case. The keypad modifier selects a different number for the same key: minus gives 0x6D with
// it and 0xBD without. Shift doesn't alter a letter's number, so Z stays 0x5A. Both Return and the
// keypad's Enter give 0x0D.
TEST(PcKeyMap, KeysMapToTheirVirtualKeys) {
    const struct {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},
        {Qt::Key_9, Qt::NoModifier, 0x39},
        {Qt::Key_7, Qt::KeypadModifier, 0x67},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
        {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},
        {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Up, Qt::NoModifier, 0x26},
        {Qt::Key_Right, Qt::NoModifier, 0x27},
        {Qt::Key_Down, Qt::NoModifier, 0x28},
        {Qt::Key_Control, Qt::ControlModifier, 0x11},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},
        {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_MediaPlay, Qt::NoModifier, 0},
    };
    // A result of 0 means the key has no mapping, as for the unknown and media play keys. A
    // failure prints the Qt key in hexadecimal, which identifies the row.
    for (const auto& c : cases) EXPECT_EQ(QtKeyToVirtualKey(c.qtKey, c.mods), c.vk) << std::hex << c.qtKey;
}

}  // namespace
