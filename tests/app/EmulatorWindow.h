// The main window with the real core for the window tests (capture, pop-up display, QR code, key
// log): started and closed as the program does, with a scratch profile and saved-RAM file, and
// helpers to freeze the firmware and put a display image of the test's choosing into display
// memory.
#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "TempProfile.h"
#include "app/AppIds.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/Profile.h"
#include "sim/SimU8.h"
#include "tests/update/EventWaits.h"
#include "tests/update/LocalHttpServer.h"

class EmulatorWindow : public ::testing::Test {
  protected:
    TempProfile tempProfile;
    // The start-up update check goes here, never to the maker's server.
    LocalHttpServer updateServer;
    EmulatorWindow() { profile::WriteString("UPDATE_HOST", updateServer.Address()); }
    QTemporaryDir ramDir;
    std::string ramPath = (ramDir.path() + "/calculator.tmp").toStdString();
    std::unique_ptr<CTavrolinEmulatorDlg> dlg;

    void Start() {
        dlg = std::make_unique<CTavrolinEmulatorDlg>(ramPath);
        dlg->Init();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        // Painted once (the first paint gives the title) and placed (the placement is queued by
        // the show, as is the pop-up display that comes back at its first paint).
        ASSERT_TRUE(WaitFor([&] { return dlg->windowTitle() == MakeEmulatorTitle(); }));
        ASSERT_TRUE(PostedEventsHandled());
    }
    void Close() {
        dlg->close();
        dlg.reset();
        // The tool windows the main window deleted later go now, before the next test's windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override {
        if (dlg) Close();
    }
    // Stops the firmware, so the display memory and the key queue keep what the test puts there.
    void FreezeCore() {
        dlg->Core().Stop();
        dlg->Core().Clear();
    }
    // Writes lcd into display memory and tells the window, as the core's refresh does; returns
    // once the window has shown it (at most a frame after the last one).
    void ShowLcd(const LcdImage& lcd) {
        WriteDataMemory(kLcdAddress, static_cast<uint32_t>(lcd.size()), lcd.data());
        dlg->Core().ReadLcd();
        dlg->OnCoreMessage(WM_EMU_LCD_REFRESH, 0, 0);
        EXPECT_TRUE(LcdPaintsDone());
    }
    // No paint of the display waits for the next frame, and the paints asked for are done.
    bool LcdPaintsDone() {
        return WaitFor([&] { return PostedEventsHandled() && !dlg->LcdFramePending(); });
    }
    // The firmware takes a key at its key wait, the moment the key is queued.
    bool FirmwareTookTheKeys() {
        return WaitFor([&] { return dlg->Core().Count() == 0; });
    }
    std::vector<std::pair<int, int>> Queued() {
        std::vector<std::pair<int, int>> out;
        int32_t a = 0, b = 0;
        while (dlg->Core().Pop(a, b)) out.emplace_back(a, b);
        return out;
    }
    // The user pauses in a drag with the mouse button down; true when the drag (dragOn) lasts
    // through the pause. Nothing tells that a window has looked at the held button and kept the
    // drag on, so the pause is a time, though only a failing test waits it out: well over a
    // second, so that a window taking a short pause for the end of the drag (a timer restarted
    // by each resize or move, a few hundred milliseconds at most) has ended it by then, on a
    // loaded machine too.
    static bool DragLastsThroughAPause(const std::function<bool()>& dragOn) {
        constexpr int kPauseMs = 1500;
        return !WaitFor([&] { return !dragOn(); }, kPauseMs);
    }
    // Runs the menu's update, as opening the menu does, and tells whether the item is checked.
    bool MenuChecked(int id) {
        QAction* a = dlg->MenuAction(id);
        auto* menu = qobject_cast<QMenu*>(a->parent());
        if (menu != nullptr) emit menu->aboutToShow();
        return a->isChecked();
    }
};
