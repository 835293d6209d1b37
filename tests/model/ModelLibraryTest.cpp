// The key table and face geometry: the invariants the hit test, the firmware and the display
// rely on, and safe answers to bad arguments.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>

#include "model/KeyTable.h"
#include "model/ModelLibrary.h"

namespace {

bool OneHot(int v) { return v > 0 && v <= 0x80 && (v & (v - 1)) == 0; }

int BitIndex(int oneHot) {
    int i = 0;
    while ((1 << i) != oneHot) ++i;
    return i;
}

TEST(KeyTable, CodePairsAreOneHotUniqueAndNeverReserved) {
    const std::set<std::pair<int, int>> reserved = {{0x80, 0x80}, {0x40, 0x80}, {0x20, 0x80}, {0x10, 0x80}};
    std::set<std::pair<int, int>> seen;
    std::set<std::string> names;
    ASSERT_GT(GetKeyCount(), 0);
    ASSERT_EQ(GetKeyCount(), KeyDefCount());
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(OneHot(k.code1) && OneHot(k.code2));
        EXPECT_EQ(reserved.count({k.code1, k.code2}), 0u);
        EXPECT_TRUE(seen.insert({k.code1, k.code2}).second) << "pair repeated";
        EXPECT_TRUE(names.insert(k.name).second) << "name repeated";
        EXPECT_EQ(k.number, BitIndex(k.code2) * 8 + BitIndex(k.code1));
        for (const char* text : {k.label, k.shiftLegend, k.alphaLegend, k.logText, k.pcKeys})
            EXPECT_NE(text, nullptr);
    }
}

TEST(KeyTable, KeyInfoRecordsMirrorTheKeyDefinitions) {
    for (int i = 0; i < GetKeyCount(); ++i) {
        KeyInfo info{};
        ASSERT_EQ(GetKeyInfo(&info, i), &info);
        const KeyDef& k = *KeyDefAt(i);
        SCOPED_TRACE(k.name);
        EXPECT_EQ(info.code1, k.code1);
        EXPECT_EQ(info.code2, k.code2);
        EXPECT_EQ(info.x, k.x);
        EXPECT_EQ(info.y, k.y);
        EXPECT_EQ(info.width, k.width);
        EXPECT_EQ(info.height, k.height);
    }
}

TEST(KeyTable, LookupsByNameAndCodes) {
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef* k = KeyDefAt(i);
        EXPECT_EQ(FindKeyDef(k->name), k);
        EXPECT_EQ(FindKeyDefByCodes(k->code1, k->code2), k);
    }
    for (const char* missing : {"", "eq", "EQ ", "K10", "NOSUCHKEY"})
        EXPECT_EQ(FindKeyDef(missing), nullptr) << missing;
    EXPECT_EQ(FindKeyDefByCodes(-1, -1), nullptr);
    EXPECT_EQ(FindKeyDefByCodes(0x80, 0x80), nullptr);
}

// The keys part is redrawn on its own when a key is released, so every key must lie in it; the
// hit area reaches one pixel past a key's right and bottom edges, so neighbours need a gap.
TEST(FaceGeometry, KeysLieInsideTheKeysPartWithoutSharingAHitPoint) {
    int w = 0, h = 0;
    GetFaceBitmapSize(&w, &h);
    const int top = GetFaceKeysTop();
    ASSERT_GT(top, 0);
    ASSERT_LT(top, h);
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& a = *KeyDefAt(i);
        SCOPED_TRACE(a.name);
        EXPECT_GT(a.width, 0);
        EXPECT_GT(a.height, 0);
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.width, w);
        EXPECT_GE(a.y, top);
        EXPECT_LE(a.y + a.height, h);
        for (int j = i + 1; j < KeyDefCount(); ++j) {
            const KeyDef& b = *KeyDefAt(j);
            const bool apart =
                a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y;
            EXPECT_TRUE(apart) << "hit areas of " << a.name << " and " << b.name << " meet";
        }
    }
}

// The display draws the indicator strip (384 x 16) and the dot matrix (384 x 126) at these
// origins at scale 1; both must lie inside the display part, one above the other.
TEST(FaceGeometry, DisplayAreasFitAboveTheKeys) {
    int w = 0, h = 0, lx = -1, ly = -1, dx = -1, dy = -1;
    GetFaceBitmapSize(&w, &h);
    GetFaceLcdOrigin(&lx, &ly);
    GetFaceDotMatrixOrigin(&dx, &dy);
    EXPECT_GE(lx, 0);
    EXPECT_GE(dx, 0);
    EXPECT_LE(lx + 384, w);
    EXPECT_LE(dx + 384, w);
    EXPECT_GE(ly, 0);
    EXPECT_LE(ly + 16, dy) << "strip and dot matrix overlap";
    EXPECT_LE(dy + 126, GetFaceKeysTop());
    const FaceLayout& f = GetFaceLayout();
    EXPECT_EQ(std::make_pair(f.width, f.height), std::make_pair(w, h));
}

TEST(SafeAnswers, NullPointersAndIndicesOutOfRange) {
    int w = 0, h = 0;
    GetFaceBitmapSize(nullptr, &h);
    GetFaceBitmapSize(&w, nullptr);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    GetFaceLcdOrigin(nullptr, nullptr);
    GetFaceDotMatrixOrigin(nullptr, nullptr);

    EXPECT_EQ(GetKeyInfo(nullptr, 0), nullptr);
    for (int index : {-1, GetKeyCount(), GetKeyCount() + 1, 1 << 30, -(1 << 30)}) {
        KeyInfo info{7, 7, 7, 7, 7, 7};
        EXPECT_EQ(GetKeyInfo(&info, index), nullptr) << index;
        EXPECT_EQ(info.code1, 7) << "the record was written for index " << index;
        EXPECT_EQ(KeyDefAt(index), nullptr) << index;
    }
    EXPECT_EQ(MapPcKey('7', 0, nullptr), 0);
}

TEST(ResetAndBreak, OnlyTheirOwnKeysAnswerYes) {
    const KeyDef* reset = FindKeyDef("RESET");
    const KeyDef* brk = FindKeyDef("AC");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(brk, nullptr);
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        EXPECT_EQ(IsResetKey(k.code1, k.code2) != 0, &k == reset) << k.name;
        EXPECT_EQ(IsBreakKey(k.code1, k.code2) != 0, &k == brk) << k.name;
    }
    const std::pair<int, int> notKeys[] = {
        {-1, -1}, {0, 0}, {0x80, 0x80}, {reset->code2, reset->code1}, {0x7FFFFFFF, 1}};
    for (auto [c1, c2] : notKeys) {
        EXPECT_EQ(IsResetKey(c1, c2), 0) << c1 << "," << c2;
        EXPECT_EQ(IsBreakKey(c1, c2), 0) << c1 << "," << c2;
    }
}

TEST(Colours, AreColorRefsWithAnEmptyTopByte) {
    EXPECT_EQ(GetKeyFrameColor() >> 24, 0u);
    EXPECT_EQ(GetWindowEdgeColor() >> 24, 0u);
    EXPECT_NE(GetKeyFrameColor(), GetWindowEdgeColor());
}

// The simulator thread asks IsResetKey/IsBreakKey while the UI thread maps keys and hit-tests;
// the library keeps no state that the two could race on (ThreadSanitizer checks this run).
TEST(Threads, ConcurrentQueriesAgree) {
    const KeyDef* ac = FindKeyDef("AC");
    ASSERT_NE(ac, nullptr);
    auto work = [ac](int* answers) {
        for (int n = 0; n < 2000; ++n) {
            int pair[2] = {};
            KeyInfo info{};
            answers[0] += IsBreakKey(ac->code1, ac->code2);
            answers[1] += MapPcKey('5', 0, pair);
            answers[2] += GetKeyInfo(&info, n % GetKeyCount()) != nullptr;
        }
    };
    int a[3] = {}, b[3] = {};
    std::thread t(work, a);
    work(b);
    t.join();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i], 2000);
        EXPECT_EQ(b[i], 2000);
    }
}

}  // namespace
