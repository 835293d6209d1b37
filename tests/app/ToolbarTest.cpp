// Toolbars built from their tables and strips; owners set the states, the bar only reports clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QWidget>

#include "app/AppIds.h"
#include "app/Tavrolin_ToolBar.h"

namespace {

// Builds toolbars from button tables and image strips and reads them back through their actions,
// each of which carries its command id as data. A test that needs buttons constructs the bar with
// an owner and then calls CreateBar. Clicks leave the bar through the commandTriggered signal,
// while check and enable states are set by calls from outside. The helper here returns the ids in
// display order, so a comparison covers both content and order.
std::vector<int> CommandIds(const Tavrolin_ToolBar& bar) {
    std::vector<int> ids;
    for (QAction* a : bar.actions()) ids.push_back(a->data().toInt());
    return ids;
}

TEST(Toolbar, EveryStripHoldsItsImages) {
    const struct {
        unsigned id;
        // An unknown strip id such as 999 gives an empty list, not an error.
        size_t images;
    } cases[] = {{strip::kMain, 8}, {strip::kPopup, 2}, {strip::kKeylog, 5}, {strip::kQr, 3}, {999, 0}};
    for (const auto& c : cases) {
        const std::vector<QPixmap> images = Tavrolin_ToolBar::LoadStrip(c.id);
        ASSERT_EQ(images.size(), c.images) << c.id;
        for (const QPixmap& p : images) {
            EXPECT_EQ(p.size(), QSize(17, 15));
            EXPECT_TRUE(p.hasAlphaChannel()) << "cyan must be transparent in strip " << c.id;
        }
    }
}

TEST(Toolbar, MainBarShowsFiveButtonsInOrder) {
    QWidget owner;
    Tavrolin_ToolBar bar(&owner);
    bar.CreateBar();
    EXPECT_EQ(CommandIds(bar), (std::vector<int>{cmd::kNormal, cmd::kFit, cmd::kPopupDisplay,
                                                 cmd::kCaptureScreen, cmd::kKeyLog}));
    for (QAction* a : bar.actions()) {
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_TRUE(a->text().isEmpty()) << "the bar supplies no texts";
    }
}

TEST(Toolbar, ToolWindowBarsCopyTheirRows) {
    QWidget owner;
    std::vector<ToolbarButton> rows(toolbars::kKeylog, toolbars::kKeylog + 5);
    Tavrolin_ToolBar bar(rows.data(), &owner, strip::kKeylog, 5);
    // Emptied between construction and CreateBar: a bar that kept only the pointer would now read
    // destroyed rows.
    rows.clear();
    bar.CreateBar();
    EXPECT_EQ(CommandIds(bar),
              (std::vector<int>{cmd::kKeylogCopy, cmd::kKeylogSelectAll, cmd::kKeylogClearAll,
                                cmd::kKeylogFontLarger, cmd::kKeylogFontSmaller}));
}

TEST(Toolbar, BarWithoutOwnerBuildsNothing) {
    // The table and count are valid, so the missing owner alone keeps the bar empty.
    Tavrolin_ToolBar bar(toolbars::kPopup, nullptr, strip::kPopup, 2);
    bar.CreateBar();
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST(Toolbar, ClicksReportCommandsAndOnlyTheOwnerChecks) {
    QWidget owner;
    Tavrolin_ToolBar bar(&owner);
    bar.CreateBar();
    // Connected before the click, since a spy records only the signals sent after its creation.
    QSignalSpy spy(&bar, &Tavrolin_ToolBar::commandTriggered);
    // Triggering a checkable QAction normally flips its mark, so the bar has to undo or prevent
    // that for the state to stay with the owner.
    bar.ActionFor(cmd::kPopupDisplay)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), cmd::kPopupDisplay);
    EXPECT_FALSE(bar.IsButtonChecked(cmd::kPopupDisplay)) << "a click must not check the button by itself";
    bar.CheckButton(cmd::kPopupDisplay, true);
    EXPECT_TRUE(bar.IsButtonChecked(cmd::kPopupDisplay));
    bar.CheckButton(cmd::kToolbarOuterFrame, true);  // not on the bar: nothing happens
    EXPECT_EQ(bar.ActionFor(cmd::kToolbarOuterFrame), nullptr);
    bar.CheckButton(cmd::kNormal, true);  // not a toggle
    EXPECT_FALSE(bar.IsButtonChecked(cmd::kNormal));
}

TEST(Toolbar, KeylogButtonEnableState) {
    QWidget owner;
    Tavrolin_ToolBar bar(&owner);
    bar.CreateBar();
    EXPECT_TRUE(bar.IsKeylogButtonEnabled());
    bar.EnableKeylogButton(false);
    EXPECT_FALSE(bar.IsKeylogButtonEnabled());
    // The first bar's button starts enabled, so this false comes from the absent button and not
    // from a general default.
    Tavrolin_ToolBar qr(toolbars::kQr, &owner, strip::kQr, 3);
    qr.CreateBar();
    EXPECT_FALSE(qr.IsKeylogButtonEnabled()) << "a bar without the button reports it disabled";
}

TEST(Toolbar, RepositionHandsTheFocusOn) {
    QWidget owner;
    QWidget* focus = new QWidget(&owner);
    focus->setFocusPolicy(Qt::StrongFocus);
    Tavrolin_ToolBar bar(&owner);
    bar.CreateBar();
    bar.SetFocusWindow(focus);
    owner.show();
    owner.activateWindow();
    bar.Reposition();
    // hasFocus needs an active window, which some platforms do not grant to a test; focusWidget
    // still names the child that would receive the focus.
    EXPECT_TRUE(focus->hasFocus() || owner.focusWidget() == focus);
}

}  // namespace
