// The monitor list against fixed layouts: work area lookup, layout change, clamping.
#include <gtest/gtest.h>

#include "app/MonitorList.h"

namespace {

// Runs the monitor list functions against layouts held in memory, so the results don't depend on
// the screens of the machine. The fixture installs a source that reads its own layout vector, then
// refreshes the list from it. A test that edits the vector must refresh, or call the layout change
// check, before the list follows. The list and its source outlive a single test, so both are reset
// around each one.
MonitorRecord Monitor(WinRect monitor, WinRect work, bool primary, const char* name) {
    return {monitor, work, primary, QString::fromLatin1(name)};
}

// Two monitors side by side; the primary has a panel along its bottom.
std::vector<MonitorRecord> TwoSideBySide() {
    return {Monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, "A"),
            Monitor({1920, 0, 3200, 1024}, {1920, 30, 3200, 1024}, false, "B")};
}

class MonitorListTest : public ::testing::Test {
  protected:
    std::vector<MonitorRecord> layout = TwoSideBySide();
    void SetUp() override {
        FreeMonitorList();
        // The lambda holds the fixture's address and copies the vector on each call, so later
        // edits are seen. TearDown must therefore replace the source before the fixture is
        // destroyed.
        SetMonitorSource([this] { return layout; });
        RefreshMonitorList();
    }
    void TearDown() override {
        SetMonitorSource({});
        FreeMonitorList();
    }
};

TEST_F(MonitorListTest, WorkAreaOfThePointsMonitor) {
    const struct {
        int x, y;
        WinRect work;
        bool found;
    } cases[] = {
        {2000, 100, {1920, 30, 3200, 1024}, true},
        {-50, -50, {0, 0, 1920, 1040}, true},  // negative coordinates count as 0
        {1919, 1079, {0, 0, 1920, 1040}, true},
        {1920, 0, {1920, 30, 3200, 1024}, true},  // right edge belongs to the next monitor
        {100, 5000, {0, 0, 1920, 1040}, false},   // below every monitor: the first one's
    };
    for (const auto& c : cases) {
        WinRect out;
        // The lookup goes by the full monitor rectangle, not the work area: y 1079 is inside A
        // although its work area ends at 1040. A miss still fills the output.
        EXPECT_EQ(GetWorkAreaAt(&out, c.x, c.y), c.found) << c.x << "," << c.y;
        EXPECT_EQ(out, c.work) << c.x << "," << c.y;
    }
}

TEST_F(MonitorListTest, NoMonitorsGiveTheEmptyArea) {
    layout.clear();
    RefreshMonitorList();
    // Starts non-zero so that the reset to the empty area shows.
    WinRect out{1, 1, 1, 1};
    EXPECT_FALSE(GetWorkAreaAt(&out, 0, 0));
    EXPECT_EQ(out, WinRect{});
    WinRect r{10, 10, 20, 20};
    EXPECT_FALSE(ClampRectToPrimaryWorkArea(&r));
    EXPECT_EQ(r, (WinRect{10, 10, 20, 20}));
}

TEST_F(MonitorListTest, LayoutChangeIsReportedOnce) {
    EXPECT_FALSE(MonitorLayoutChanged());
    layout.pop_back();  // unplug the second monitor
    EXPECT_TRUE(MonitorLayoutChanged());
    // The call that reports a change also takes over the new layout, so a repeat is false and the
    // count drops to 1 without a refresh.
    EXPECT_FALSE(MonitorLayoutChanged());
    EXPECT_EQ(GetMonitorCount(), 1);
    layout[0].work.bottom = 1000;  // a panel grew
    EXPECT_TRUE(MonitorLayoutChanged());
    layout[0].primary = false;
    EXPECT_TRUE(MonitorLayoutChanged());
}

TEST_F(MonitorListTest, LayoutCheckBeforeAnyListIsFalse) {
    // The source still offers two monitors, but the check neither compares with a freed list nor
    // builds one.
    FreeMonitorList();
    EXPECT_FALSE(MonitorLayoutChanged());
    EXPECT_EQ(GetMonitorCount(), 0);
    EXPECT_EQ(GetMonitorRecord(0), nullptr);
}

TEST_F(MonitorListTest, RecordsByIndex) {
    ASSERT_NE(GetMonitorRecord(1), nullptr);
    EXPECT_EQ(GetMonitorRecord(1)->device, "B");
    EXPECT_EQ(GetMonitorRecord(2), nullptr);
    EXPECT_EQ(GetMonitorRecord(-1), nullptr);
}

TEST_F(MonitorListTest, ClampShiftsIntoThePrimaryWorkArea) {
    const struct {
        WinRect in;
        WinRect out;
        bool moved;
    } cases[] = {
        {{100, 100, 500, 600}, {100, 100, 500, 600}, false},
        {{1520, 100, 1920, 600}, {1520, 100, 1920, 600}, true},    // right edge on the work edge
        {{-100, 100, 300, 600}, {0, 100, 400, 600}, true},         // 100 left of the work area
        {{2500, 900, 2900, 1300}, {1520, 640, 1920, 1040}, true},  // on the second monitor
        {{-5000, -5000, -4600, -4500}, {0, 0, 400, 500}, true},    // off every screen
        {{0, 0, 2500, 1200}, {0, 0, 2500, 1200}, true},            // larger: left/top edge wins
    };
    for (const auto& c : cases) {
        WinRect r = c.in;
        // True doesn't prove that the coordinates changed: a right edge exactly on 1920 reports
        // true and keeps its place. Otherwise the size is kept, so 2500..2900 becomes 1520..1920.
        EXPECT_EQ(ClampRectToPrimaryWorkArea(&r), c.moved) << c.in.left << "," << c.in.top;
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
    }
}

TEST_F(MonitorListTest, ToolWindowGoesBesideTheOwner) {
    // A 300 x 200 tool window beside owners in different places of the 1920 x 1040 work area.
    const struct {
        const char* what;
        WinRect owner;
        WinRect out;
    } cases[] = {
        {"room on the right", {100, 50, 500, 650}, {500, 50, 800, 250}},
        {"no room on the right: left", {1700, 50, 1900, 650}, {1400, 50, 1700, 250}},
        {"no room either side: clamped", {100, 50, 1800, 650}, {1620, 50, 1920, 250}},
        {"owner low on the screen", {100, 950, 500, 1300}, {500, 840, 800, 1040}},
        {"owner above the work area", {100, -400, 500, -100}, {500, 0, 800, 200}},
    };
    // An owner ending at 1900 would need 2200 on the right, so the window goes left, to 1700 - 300
    // = 1400. With neither side free, the right edge is held at 1920.
    for (const auto& c : cases) EXPECT_EQ(PlaceBesideWindow(c.owner, 300, 200), c.out) << c.what;
}

TEST_F(MonitorListTest, PrimaryNeedNotBeAtTheOrigin) {
    // The primary is second and starts at x 1280, so neither index 0 nor a zero origin would pass.
    layout = {Monitor({0, 0, 1280, 1024}, {0, 0, 1280, 1024}, false, "L"),
              Monitor({1280, 0, 3200, 1080}, {1280, 0, 3200, 1050}, true, "P")};
    RefreshMonitorList();
    WinRect r{-300, 10, 100, 400};
    EXPECT_TRUE(ClampRectToPrimaryWorkArea(&r));
    EXPECT_EQ(r, (WinRect{1280, 10, 1680, 400}));
}

}  // namespace
