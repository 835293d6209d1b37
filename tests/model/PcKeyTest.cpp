// The PC keyboard: every key's PC keys reach it, and a PC key press - which arrives once as a
// Windows virtual key and once as each typed character - reaches exactly one calculator key.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "model/KeyTable.h"
#include "model/ModelLibrary.h"

namespace {

// Windows virtual-key numbers, written out here independently of the generator's table.
const std::map<std::string, int> kVirtualKeys = {
    {"Backspace", 0x08}, {"Return", 0x0D}, {"Enter", 0x0D}, {"Escape", 0x1B}, {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27},  {"Down", 0x28},  {"Delete", 0x2E}, {"F1", 0x70},
    {"F2", 0x71},        {"F3", 0x72},     {"F4", 0x73},    {"F5", 0x74},     {"F6", 0x75},
};

const KeyDef* MapChar(int c) {
    int pair[2] = {-1, -1};
    return MapPcKey(c, 0, pair) ? FindKeyDefByCodes(pair[0], pair[1]) : nullptr;
}

const KeyDef* MapVirtual(int vk) {
    int pair[2] = {-1, -1};
    return MapPcKey(0, vk, pair) ? FindKeyDefByCodes(pair[0], pair[1]) : nullptr;
}

TEST(PcKeys, EveryListedPcKeyReachesItsKey) {
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        std::istringstream tokens(k.pcKeys);
        std::string token;
        int count = 0;
        while (tokens >> token) {
            ++count;
            SCOPED_TRACE(std::string(k.name) + " " + token);
            if (token.size() > 2 && token.front() == '{') {
                const auto vk = kVirtualKeys.find(token.substr(1, token.size() - 2));
                ASSERT_NE(vk, kVirtualKeys.end()) << "no virtual key known for the test";
                EXPECT_EQ(MapVirtual(vk->second), &k);
            } else {
                ASSERT_EQ(token.size(), 1u);
                EXPECT_EQ(MapChar(static_cast<unsigned char>(token[0])), &k);
            }
        }
        // The reset key is for the mouse only: a stray PC key must not wipe a calculation.
        if (IsResetKey(k.code1, k.code2))
            EXPECT_EQ(count, 0) << k.name;
        else
            EXPECT_GT(count, 0) << k.name << " cannot be reached from the PC keyboard";
    }
}

// A printable PC key maps through its character only, a non-printing key through its virtual
// key only; otherwise one press would reach the calculator twice.
TEST(PcKeys, OneWayPerPcKey) {
    for (int vk = 1; vk < 256; ++vk) {
        if (!MapVirtual(vk)) continue;
        const bool printable = vk == 0x20 || (vk >= 0x30 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F) ||
                               (vk >= 0xBA && vk <= 0xE2);
        EXPECT_FALSE(printable) << "virtual key " << vk << " types a character";
    }
    for (int c = 1; c < 0x10000; ++c) {
        if (!MapChar(c)) continue;
        EXPECT_TRUE(c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
            << "character " << c << " is not printable";
    }
}

struct Press {
    const char* what;
    int virtualKey;
    int character;  // what the press types, 0 for none
    const char* key;
};

TEST(PcKeys, RealKeyPressesReachOneKey) {
    const Press presses[] = {
        {"Return", 0x0D, '\r', "EQ"},
        {"keypad Enter", 0x0D, '\r', "EQ"},
        {"=", 0xBB, '=', "EQ"},
        {"Backspace", 0x08, '\b', "DEL"},
        {"Delete", 0x2E, 0x7F, "DEL"},
        {"Escape", 0x1B, 0x1B, "AC"},
        {"F1", 0x70, 0, "SHIFT"},
        {"F6", 0x75, 0, "ANS"},
        {"1", 0x31, '1', "K1"},
        {"keypad 1", 0x61, '1', "K1"},
        {"keypad *", 0x6A, '*', "MUL"},
        {"s", 0x53, 's', "SIN"},
        {"Caps Lock S", 0x53, 'S', "SIN"},
        {"e", 0x45, 'e', "EXP"},
        {"Up", 0x26, 0, "UP"},
        {"^ (Shift+6)", 0x36, '^', "XY"},
        {"( (Shift+9)", 0x39, '(', "LPAREN"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        const KeyDef* byVk = MapVirtual(p.virtualKey);
        const KeyDef* byChar = p.character ? MapChar(p.character) : nullptr;
        EXPECT_TRUE((byVk == nullptr) != (byChar == nullptr)) << "mapped " << (byVk ? 2 : 0) << " times";
        const KeyDef* got = byVk ? byVk : byChar;
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got->name, p.key);
    }
}

TEST(PcKeys, UnmappedKeysLeaveThePairAlone) {
    const std::pair<int, int> calls[] = {{0, 0},  {'~', 0}, {0, 0x41},   {0, 0x20},
                                         {-5, 0}, {0, -5},  {0x1F600, 0}};
    for (auto [c, vk] : calls) {
        int pair[2] = {-1, -1};
        EXPECT_EQ(MapPcKey(c, vk, pair), 0) << c << "/" << vk;
        EXPECT_EQ(pair[0], -1);
        EXPECT_EQ(pair[1], -1);
    }
}

}  // namespace
