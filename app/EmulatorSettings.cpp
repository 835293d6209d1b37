/*
 * Moves option values between the fields in memory and the profile. Tables tie ids to profile keys
 * and defaults, while IntField and RectField tie the same ids to members. LoadAll fills the fields
 * from the profile, and the setters change a field and then write it out at once. Save chooses the
 * integer, rectangle or text path from the id, so a new integer setting needs a table row, an
 * IntField case and an entry in kSavedInts.
 */
#include "EmulatorSettings.h"

#include "Profile.h"

namespace {

struct IntKey {
    int id;
    const char* key;
    int defaultValue;
};
// The integers that are read as stored, without a range check.
constexpr IntKey kIntKeys[] = {
    {EmulatorSettings::kPopupDisp, "POPUPDISP", 0},      {EmulatorSettings::kFrame, "FRAME", 0},
    {EmulatorSettings::kCaptDot, "CAPTDOT", 0},          {EmulatorSettings::kCaptZoom, "CAPTZOOM", 1},
    {EmulatorSettings::kPosTop, "POS_TOP", 0},           {EmulatorSettings::kPosLeft, "POS_LEFT", 0},
    {EmulatorSettings::kQrZoom, "QR_ZOOM", 1},           {EmulatorSettings::kOsUpdate, "OSUPDATE", 1},
    {EmulatorSettings::kSizeMaxZoom, "SIZE_MAXZOOM", 0},
};

struct RangeKey {
    int id;
    const char* key;
    int defaultValue;
    int lowest;
    int highest;
};
// The integers whose stored value is replaced by the default when out of range.
constexpr RangeKey kRangeKeys[] = {{EmulatorSettings::kKeylogFont, "KEYLOGFONT", 24, 6, 72}};

// LoadRect and SaveRect pick the keys by position, so reordering them would swap edges in profiles
// already stored.
struct RectKeys {
    int id;
    const char* keys[4];  // left, top, right, bottom
};
constexpr RectKeys kRectKeys[] = {
    {EmulatorSettings::kMainRect, {"M_DISPPOS_X1", "M_DISPPOS_Y1", "M_DISPPOS_X2", "M_DISPPOS_Y2"}},
    {EmulatorSettings::kPopupRect, {"DISPPOS_X1", "DISPPOS_Y1", "DISPPOS_X2", "DISPPOS_Y2"}},
    {EmulatorSettings::kQrRect, {"QRPOS_X1", "QRPOS_Y1", "QRPOS_X2", "QRPOS_Y2"}},
    {EmulatorSettings::kKeylogRect, {"KEYLOGPOS_X1", "KEYLOGPOS_Y1", "KEYLOGPOS_X2", "KEYLOGPOS_Y2"}},
};

// Ids that Save writes as integers; CAPTDOT (4) has no save row and is never written.
constexpr int kSavedInts[] = {2, 3, 5, 7, 8, 10, 12, 18, 13};

const RectKeys* FindRectKeys(int id) {
    for (const RectKeys& r : kRectKeys)
        if (r.id == id) return &r;
    return nullptr;
}

// Searches both integer tables, because KEYLOGFONT sits in the range-checked one; rectangles and
// the version text give null.
const char* IntKeyName(int id) {
    for (const IntKey& k : kIntKeys)
        if (k.id == id) return k.key;
    for (const RangeKey& k : kRangeKeys)
        if (k.id == id) return k.key;
    return nullptr;
}

constexpr const char* kRomVersionKey = "R_VER";

}  // namespace

EmulatorSettings::EmulatorSettings(bool load) {
    if (load) LoadAll();
}

void EmulatorSettings::LoadAll() {
    WinRect r;
    LoadRect(kMainRect, r, mainRect);
    popupDisp = LoadInt(kPopupDisp);
    frame = LoadInt(kFrame);
    captDot = LoadInt(kCaptDot);
    captZoom = LoadInt(kCaptZoom);
    posTop = LoadInt(kPosTop);
    posLeft = LoadInt(kPosLeft);
    romVersion = LoadRomVersion();
    qrZoom = LoadInt(kQrZoom);
    osUpdate = LoadInt(kOsUpdate);
    sizeMaxZoom = LoadInt(kSizeMaxZoom);
    keylogFont = LoadInt(kKeylogFont);
    LoadRect(kKeylogRect, r, keylogRect);
    LoadRect(kPopupRect, r, popupRect);
    LoadRect(kQrRect, r, qrRect);
}

// Looks in the plain table first, then in the range table. A value out of range becomes the
// default and is not clamped: a stored KEYLOGFONT of 80 gives 24, not 72, while 6 and 72
// themselves pass. Nothing is written back here, so the profile keeps the 80 until that setting is
// saved. An id in neither table gives 0.
int EmulatorSettings::LoadInt(int id) const {
    for (const IntKey& k : kIntKeys)
        if (k.id == id) return profile::GetInt(k.key, k.defaultValue);
    for (const RangeKey& k : kRangeKeys) {
        if (k.id != id) continue;
        const int v = profile::GetInt(k.key, k.defaultValue);
        return (v < k.lowest || v > k.highest) ? k.defaultValue : v;
    }
    return 0;
}

// The rectangle is built in a local first, so an id without keys still sets both out and field, to
// a default WinRect. LoadAll needs only the field and passes a scratch out.
WinRect& EmulatorSettings::LoadRect(int id, WinRect& out, WinRect& field) const {
    WinRect r;
    if (const RectKeys* keys = FindRectKeys(id)) {
        r.left = profile::GetInt(keys->keys[0], 0);
        r.top = profile::GetInt(keys->keys[1], 0);
        r.right = profile::GetInt(keys->keys[2], 0);
        r.bottom = profile::GetInt(keys->keys[3], 0);
    }
    field = r;
    out = r;
    return out;
}

QString EmulatorSettings::LoadRomVersion() const { return profile::GetString(kRomVersionKey, QString()); }

void EmulatorSettings::Save(int id) const {
    for (int saved : kSavedInts) {
        if (saved != id) continue;
        // Neither lookup is checked for null, so every id in kSavedInts must have both a key row
        // and a case in IntField.
        profile::WriteInt(IntKeyName(id), *IntField(id));
        return;
    }
    // Reached by ids outside kSavedInts; SaveRect returns without writing when the id is no
    // rectangle, so kCaptDot ends here with no effect.
    SaveRect(id);
    if (id == kRomVersion) SaveRomVersion();
}

void EmulatorSettings::SaveRect(int id) const {
    const RectKeys* keys = FindRectKeys(id);
    const WinRect* field = RectField(id);
    if (!keys || !field) return;
    profile::WriteInt(keys->keys[0], field->left);
    profile::WriteInt(keys->keys[1], field->top);
    profile::WriteInt(keys->keys[2], field->right);
    profile::WriteInt(keys->keys[3], field->bottom);
}

void EmulatorSettings::SaveRomVersion() const { profile::WriteString(kRomVersionKey, romVersion); }

// With skipWindows the four rectangles and KEYLOGFONT (18) stay unwritten. Ids 7 and 8 are in
// neither list, so POS_TOP and POS_LEFT are written only by a Save with their own id.
void EmulatorSettings::SaveAll(bool skipWindows) const {
    for (int id : {2, 3, 4, 5, 9, 10, 12, 13}) Save(id);
    if (skipWindows) return;
    for (int id : {0, 6, 11, 18, 17}) Save(id);
}

int EmulatorSettings::GetInt(int id) const {
    switch (id) {
        case kFrame:
        case kCaptDot:
        case kCaptZoom:
        case kPosTop:
        case kPosLeft:
        case kQrZoom:
        case kOsUpdate:
        case kSizeMaxZoom:
        case kKeylogFont:
            return *IntField(id);
        default:
            return 0;
    }
}

void EmulatorSettings::SetInt(int value, int id) {
    switch (id) {
        case kPopupDisp:
        case kFrame:
        case kCaptZoom:
        case kQrZoom:
        case kOsUpdate:
        case kSizeMaxZoom:
        case kKeylogFont:
            *IntField(id) = value;
            break;
        default:
            break;
    }
    // Runs for ids not assigned above as well: kPosTop writes the value its field already holds,
    // not the one passed in.
    Save(id);
}

WinRect EmulatorSettings::GetRect(int id) const {
    if (id == kPopupRect || id == kQrRect || id == kKeylogRect) return *RectField(id);
    return WinRect{};
}

void EmulatorSettings::SetRect(int id, const WinRect& rect) {
    if (WinRect* field = RectField(id)) *field = rect;
    SaveRect(id);
}

void EmulatorSettings::SetRomVersion(const QString& text) {
    romVersion = text;
    SaveRomVersion();
}

// The non-const overload casts this result, so reads and writes share one switch. Ids that are not
// integers give null.
const int* EmulatorSettings::IntField(int id) const {
    switch (id) {
        case kPopupDisp:
            return &popupDisp;
        case kFrame:
            return &frame;
        case kCaptDot:
            return &captDot;
        case kCaptZoom:
            return &captZoom;
        case kPosTop:
            return &posTop;
        case kPosLeft:
            return &posLeft;
        case kQrZoom:
            return &qrZoom;
        case kOsUpdate:
            return &osUpdate;
        case kSizeMaxZoom:
            return &sizeMaxZoom;
        case kKeylogFont:
            return &keylogFont;
        default:
            return nullptr;
    }
}

const WinRect* EmulatorSettings::RectField(int id) const {
    switch (id) {
        case kMainRect:
            return &mainRect;
        case kPopupRect:
            return &popupRect;
        case kQrRect:
            return &qrRect;
        case kKeylogRect:
            return &keylogRect;
        default:
            return nullptr;
    }
}

void SaveLastError(int code) { profile::WriteInt("LAST_ER", code); }
