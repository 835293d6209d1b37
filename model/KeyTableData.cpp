// The generated tables and the plain lookups over them.
#include "KeyTableData.h"

#include <iterator>

namespace {
#include "KeyTableData.inc"
}  // namespace

namespace model_data {

const FaceLayout& Face() { return kFaceLayout; }
std::span<const KeyDef> Keys() { return kKeyDefs; }
std::span<const wchar_t* const> KeyLogTexts() { return kKeyLogTexts; }
// FindPcKey runs a binary search over this span, so an entry out of order could make it miss keys
// that are present.
std::span<const PcKeyEntry> CharacterKeys() { return kCharacterKeys; }
std::span<const PcKeyEntry> VirtualKeys() { return kVirtualKeys; }
int ResetKeyIndex() { return kResetKeyIndex; }
int BreakKeyIndex() { return kBreakKeyIndex; }

// GetKeyLogCharText uses an index found in the key list to read the texts, so a shorter text table
// would be read past its end.
static_assert(std::size(kKeyLogTexts) == std::size(kKeyDefs), "one key-log text per key");

}  // namespace model_data

int KeyDefCount() { return static_cast<int>(std::size(kKeyDefs)); }

// The result points into the static table: it stays valid for the whole run and must not be freed.
const KeyDef* KeyDefAt(int index) {
    if (index < 0 || index >= KeyDefCount()) return nullptr;
    return &kKeyDefs[index];
}

const KeyDef* FindKeyDef(std::string_view name) {
    for (const KeyDef& k : kKeyDefs)
        if (name == k.name) return &k;
    return nullptr;
}

const KeyDef* FindKeyDefByCodes(int code1, int code2) {
    for (const KeyDef& k : kKeyDefs)
        if (k.code1 == code1 && k.code2 == code2) return &k;
    return nullptr;
}

const FaceLayout& GetFaceLayout() { return kFaceLayout; }
