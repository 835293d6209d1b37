// Qt key codes to the Windows virtual-key numbers that the model library's PC-key map takes.
#pragma once

#include <Qt>

// 0 for a key without a virtual-key number. Keypad digits and operators take their keypad
// numbers when the keypad modifier is set.
int QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

namespace vk {
constexpr int kControl = 0x11;
constexpr int kInsert = 0x2D;
constexpr int kC = 0x43;
constexpr int kDecimal = 0x6E;  // the keypad's decimal key, "." or "," by keyboard layout
}  // namespace vk
