// Internal to the model library: access to the tables generated from keys.txt.
#pragma once

#include <span>

#include "KeyTable.h"

// One PC key: a typed character or a Windows virtual-key number, and the index of its key.
struct PcKeyEntry {
    int value;
    int keyIndex;
};

namespace model_data {

const FaceLayout& Face();
std::span<const KeyDef> Keys();
// The key-log text of key i as a wide string, for GetKeyLogCharText.
std::span<const wchar_t* const> KeyLogTexts();
// Sorted by value.
std::span<const PcKeyEntry> CharacterKeys();
std::span<const PcKeyEntry> VirtualKeys();
int ResetKeyIndex();
int BreakKeyIndex();

}  // namespace model_data
