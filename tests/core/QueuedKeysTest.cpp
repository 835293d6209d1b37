// Keys typed while the real firmware calculates: the break checks of a long calculation must leave
// them queued, so that they reach the firmware, in order, once it waits for keys again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "core/U8Control.h"
#include "model/KeyTable.h"
#include "tools/runner/LcdText.h"

namespace {

KeyCodePair KeyNamed(const char* name) {
    const KeyDef* key = FindKeyDef(name);
    EXPECT_NE(key, nullptr) << name;
    return key ? KeyCodePair{key->code1, key->code2} : KeyCodePair{};
}

TEST(QueuedKeys, KeysTypedDuringALongCalculationReachTheFirmwareAfterIt) {
    U8Control core;
    TestWindow window{core};
    // 300C150 runs long enough for many break checks; "1 2" are typed at once behind it.
    const std::vector<const char*> typed{"K3", "K0", "K0", "SHIFT", "DIV", "K1", "K5", "K0", "EQ", "K1", "K2"};
    bool pushed = false;
    bool settled = false;
    int breakChecks = 0;
    int breakChecksWithKeysQueued = 0;
    LcdImage shown{};
    window.onMessage = [&](const RecordedMessage& m) {
        if (m.message != WM_EMU_LCD_REFRESH || settled) return;
        if (m.lcdBlank) {
            ++breakChecks;
            if (core.Count() > 0) ++breakChecksWithKeysQueued;
            return;
        }
        if (!pushed) {
            for (const char* name : typed) {
                const KeyCodePair k = KeyNamed(name);
                ASSERT_TRUE(core.Push(k.code1, k.code2)) << name;
            }
            pushed = true;
        } else if (core.Count() == 0) {
            // Every key was taken and answered: this key wait shows the outcome.
            settled = true;
            shown = m.lcd;
        }
    };
    core.Start(&window);
    ASSERT_TRUE(window.PumpUntil([&] { return settled; }));
    core.Stop();

    EXPECT_GT(breakChecksWithKeysQueued, 0) << "the calculation ran no break check while keys waited ("
                                            << breakChecks << " break checks)";
    const std::vector<std::string> rows = DecodeTextRows(shown);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "12") << "the digits typed during the calculation start the next input";
}

}  // namespace
