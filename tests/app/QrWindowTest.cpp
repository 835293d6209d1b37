// The QR-code window with the real core and main window. A small assembled program stands in for
// the firmware: it waits for keys, and certain key pairs make it draw a code on the display, put
// a text into the QR area and issue the QR requests (5: version 11, 7: version 3, 6: close).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <random>
#include <sstream>

#include "EmulatorWindow.h"
#include "UrlRecorder.h"
#include "app/AppIds.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/EmulatorSettings.h"
#include "app/MonitorList.h"
#include "app/QRDialog.h"
#include "app/Tavrolin_ToolBar.h"
#include "app/WebAddress.h"
#include "core/HostMemoryMap.h"
#include "core/LcdImage.h"
#include "sim/SimU8.h"
#include "tests/core/TestFirmware.h"

namespace {

// RAM of the test program.
constexpr uint32_t kActionsDone = 0xD000;  // QR requests answered
constexpr uint32_t kLastKey1 = 0xD001;     // the last calculator key's pair
constexpr uint32_t kLastKey2 = 0xD003;
constexpr uint32_t kOtherKeys = 0xD002;  // keys that were no action
constexpr uint32_t kQrArea = 0x4A800;

// Action keys carry a zero second byte, which no key of the face has.
constexpr int kShowCodeA = 1;  // draws code A, text A, request 5
constexpr int kShowCodeB = 2;  // draws code B, text B, request 7
constexpr int kCloseCode = 3;  // request 6
constexpr int kNoAction = 0x7F;
constexpr int kFirstLinkText = 0x10;  // + i: link text i, request 5

const std::string kTextA = "https://example.com/qr?code=A";
const std::string kTextB = "https://example.com/qr?code=B";

struct LinkCase {
    const char* what;
    std::string text;
    int fill;  // 'a's appended by a loop
    bool opens;
};
const std::string kLongPrefix = "https://example.com/";
const std::vector<LinkCase> kLinkCases = {
    {"https address", "https://example.com/path?q=1#top", 0, true},
    {"http address", "http://example.org/", 0, true},
    {"scheme in capitals", "HTTPS://EXAMPLE.COM/", 0, true},
    {"UTF-8 host and path",
     "https://b\xC3\xBC"
     "cher.example/\xC3\xA4",
     0, true},
    {"longest address", kLongPrefix, kMaxWebAddressLength - static_cast<int>(kLongPrefix.size()), true},
    {"one character too long", kLongPrefix, kMaxWebAddressLength + 1 - static_cast<int>(kLongPrefix.size()),
     false},
    {"local file", "file:///etc/passwd", 0, false},
    {"script", "javascript:alert(1)", 0, false},
    {"absolute path", "/usr/bin/xterm", 0, false},
    {"relative path", "../secret.html", 0, false},
    {"no scheme", "example.com/index.html", 0, false},
    {"https without host", "https:///etc/passwd", 0, false},
    {"http without host", "http:", 0, false},
    {"mail address", "mailto:someone@example.com", 0, false},
    {"blank inside", "https://exa mple.com/", 0, false},
    {"option for a program", "--help https://example.com", 0, false},
    {"quote inside", "https://example.com/\"-x", 0, false},
};

using testfw::Fill;
using testfw::Ram;

void SetDot(LcdImage& lcd, int x, int y) {
    lcd[kLcdRowStride * (1 + static_cast<size_t>(y)) + static_cast<size_t>(x) / 8] |=
        static_cast<uint8_t>(0x80 >> (x % 8));
}

// A random code of side unit at dots 64.. of dot rows 1.., with its top-left module on, and dots
// lit all around it that must not show: the indicator row, dot row 0, dots 0 to 63, the dots
// right of and below the code.
LcdImage MakeDisplay(int unit, unsigned seed) {
    LcdImage lcd{};
    std::mt19937 random(seed);
    for (int y = 0; y < unit; ++y)
        for (int x = 0; x < unit; ++x)
            if (random() % 2) SetDot(lcd, 64 + x, 1 + y);
    SetDot(lcd, 64, 1);
    for (int i = 0; i < 20; ++i) lcd[static_cast<size_t>(i)] = 1;
    for (int x = 0; x < 192; ++x) SetDot(lcd, x, 0);
    for (int y = 0; y < kLcdDotRows; ++y) {
        SetDot(lcd, 0, y);
        SetDot(lcd, 63, y);
        for (int x = 64 + unit; x < 192; ++x) SetDot(lcd, x, y);
    }
    for (int y = 1 + unit; y < kLcdDotRows; ++y)
        for (int x = 0; x < 192; ++x) SetDot(lcd, x, y);
    return lcd;
}

const LcdImage& DisplayA() {
    static const LcdImage lcd = MakeDisplay(61, 11);
    return lcd;
}
const LcdImage& DisplayB() {
    static const LcdImage lcd = MakeDisplay(58, 3);
    return lcd;
}

// The code as the window must show it at zoom 1: pixel (x, y) black when dot 64 + x of dot
// row y + 1 is on.
QImage ExpectedCode(const LcdImage& lcd, int unit) {
    QImage image(unit, unit, QImage::Format_RGB32);
    for (int y = 0; y < unit; ++y)
        for (int x = 0; x < unit; ++x)
            image.setPixel(x, y, LcdDot(lcd, 64 + x, 1 + y) ? 0xFF000000 : 0xFFFFFFFF);
    return image;
}

QImage Zoomed(const QImage& code, int zoom) {
    return code.scaled(code.width() * zoom, code.height() * zoom, Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
}

// Writes a text into the QR area: stores for the prefix, a loop for the fill, the zero byte.
void EmitText(std::ostringstream& s, const std::string& prefix, int fill, int label) {
    uint32_t offset = kQrArea & 0xFFFF;
    for (unsigned char c : prefix) s << "    mov r0, #" << int{c} << "\n    st r0, 4:" << offset++ << "\n";
    if (fill > 0) {
        s << "    lea " << offset << "\n    mov r2, #" << (fill & 0xFF) << "\n    mov r3, #" << (fill >> 8)
          << "\n    mov r0, #'a'\nfill_" << label << ":\n    st r0, 4:[ea+]\n    add er2, #-1\n    bne fill_"
          << label << "\n";
        offset += static_cast<uint32_t>(fill);
    }
    s << "    mov r0, #0\n    st r0, 4:" << offset << "\n";
}

// Draws display over every byte that either display lights.
void EmitDisplay(std::ostringstream& s, const LcdImage& display) {
    for (size_t i = 0; i < kLcdImageSize; ++i)
        if (DisplayA()[i] != 0 || DisplayB()[i] != 0)
            s << "    mov r0, #" << int{display[i]} << "\n    st r0, " << kLcdAddress + i << "\n";
}

std::string QrProgram() {
    std::ostringstream s;
    s << "    org 0\n    dw 0xF000\n    dw start\n    org 0x100\n"
         "start:\n"
         "    mov r0, #0\n    st r0, 0xF014\n"
         // Wake from STOP on XI0INT and TM0INT, interrupts masked.
         "    mov r0, #0x22\n    st r0, 0xF010\n"
         "main:\n    mov r0, #1\n    st r0, 4:0x8E00\n"
         "wait:\n    bl enter_stop\n    mov r0, #0\n    st r0, 0xF014\n"
         "    l r0, 4:0x8E01\n    l r1, 4:0x8E02\n    mov r2, r0\n    or r2, r1\n    beq wait\n"
         "    mov r2, #0\n    st r2, 4:0x8E00\n"
         "    cmp r1, #0\n    beq action\n"
         "    st r0, "
      << kLastKey1 << "\n    st r1, " << kLastKey2
      << "\n    b counted\n"
         "action:\n";
    std::vector<int> keys = {kShowCodeA, kShowCodeB, kCloseCode};
    for (size_t i = 0; i < kLinkCases.size(); ++i) keys.push_back(kFirstLinkText + static_cast<int>(i));
    for (int key : keys)
        s << "    cmp r0, #" << key << "\n    bne not_" << key << "\n    b act_" << key << "\nnot_" << key
          << ":\n";
    s << "counted:\n    l r0, " << kOtherKeys << "\n    add r0, #1\n    st r0, " << kOtherKeys
      << "\n    b main\n";
    for (int key : keys) {
        s << "act_" << key << ":\n";
        int request = 5;
        if (key == kShowCodeA) {
            EmitDisplay(s, DisplayA());
            EmitText(s, kTextA, 0, key);
        } else if (key == kShowCodeB) {
            EmitDisplay(s, DisplayB());
            EmitText(s, kTextB, 0, key);
            request = 7;
        } else if (key == kCloseCode) {
            request = 6;
        } else {
            const LinkCase& c = kLinkCases[static_cast<size_t>(key - kFirstLinkText)];
            EmitText(s, c.text, c.fill, key);
        }
        s << "    mov r0, #" << request << "\n    st r0, 4:0x8E00\n    bl enter_stop\n"
          << "    mov r0, #0\n    st r0, 0xF014\n"
          << "    l r0, " << kActionsDone << "\n    add r0, #1\n    st r0, " << kActionsDone
          << "\n    b main\n";
    }
    s << testfw::kEnterStop;
    return s.str();
}

class QrWindowTest : public EmulatorWindow {
  protected:
    static void SetUpTestSuite() { testfw::UseProgram(testfw::AssembleProgram(QrProgram())); }

    void SetUp() override { Fill(0xD000, 0x10, 0); }

    void TearDown() override {
        EmulatorWindow::TearDown();
        SetMonitorSource({});
    }

    // Waits until the program took the key and, for an action, answered its request; then until
    // it took one more key, so the key wait after the action has reached the window.
    void Press(int code1, int code2 = 0) {
        const uint8_t actions = Ram(kActionsDone);
        const uint8_t others = Ram(kOtherKeys);
        dlg->Core().Push(code1, code2);
        if (code2 == 0 && code1 != kNoAction) {
            ASSERT_TRUE(WaitFor([&] { return Ram(kActionsDone) != actions; }))
                << "action " << code1 << State();
            Sync();
        } else {
            ASSERT_TRUE(WaitFor([&] { return Ram(kOtherKeys) != others; })) << "key " << code1 << State();
        }
    }
    void Sync() { Press(kNoAction); }
    std::string State() {
        std::ostringstream os;
        os << " request " << int{Ram(u8map::kRequestByte)} << " keys " << int{Ram(u8map::kKeyCode1)} << "/"
           << int{Ram(u8map::kKeyCode2)} << " queued " << dlg->Core().Count() << " irq " << int{Ram(0xF014)}
           << " ie " << int{Ram(0xF010)} << " actions " << int{Ram(kActionsDone)} << " others "
           << int{Ram(kOtherKeys)};
        return os.str();
    }

    QRDialog* Qr() const { return dlg->QrDialog(); }

    // The code's square and the margin around it, as the window paints them.
    void ExpectShows(const QImage& code, const char* what) {
        QRDialog* qr = Qr();
        ASSERT_NE(qr, nullptr) << what;
        const int z = qr->Zoom();
        const int t = qr->ToolbarHeight();
        const int side = z * code.width();
        ASSERT_EQ(qr->size(), QSize(side + 80, side + 80 + t)) << what;
        const QImage shown = qr->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown.copy(40, t + 40, side, side) == Zoomed(code, z)) << what << " at zoom " << z;
        const QRect bands[] = {{0, t, side + 80, 40},
                               {0, t + side + 40, side + 80, 40},
                               {0, t, 40, side + 80},
                               {side + 40, t, 40, side + 80}};
        for (const QRect& band : bands) {
            QImage white(band.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            EXPECT_TRUE(shown.copy(band) == white) << what << ": margin " << band.x() << "," << band.y();
        }
    }

    // A user's drag to the client size, snapped when the drag is taken as ended.
    void DragTo(QSize size) {
        Qr()->resize(size);
        ASSERT_TRUE(WaitFor([&] { return !Qr()->IsSizing() && Qr()->size() == Qr()->ExactClientSize(); }));
    }
    void ClickToolbar(int id) {
        Tavrolin_ToolBar* bar = Qr()->ToolBar();
        QWidget* button = bar->widgetForAction(bar->ActionFor(static_cast<unsigned>(id)));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void ClickPicture() {
        QTest::mouseClick(Qr(), Qt::LeftButton, {}, QPoint(60, Qr()->ToolbarHeight() + 60));
    }
};

TEST_F(QrWindowTest, OpensUpdatesAndClosesAsTheCoreAsks) {
    Start();
    Sync();
    EXPECT_EQ(Qr(), nullptr) << "no code, no window";

    Press(kShowCodeA);
    QPointer<QRDialog> first = Qr();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "QR Code Display");
    EXPECT_EQ(first->QrVersion(), 11);
    EXPECT_EQ(first->Url(), QString::fromStdString(kTextA));
    EXPECT_EQ(QGuiApplication::focusWindow(), dlg->windowHandle())
        << "the keyboard stays with the calculator";
    ExpectShows(ExpectedCode(DisplayA(), 61), "code A");

    Press(kShowCodeB);
    EXPECT_EQ(Qr(), first.data()) << "the open window takes the new code";
    EXPECT_EQ(first->QrVersion(), 3);
    EXPECT_EQ(first->Url(), QString::fromStdString(kTextB));
    // A new unit does not resize the window by itself; the next zoom command does.
    ClickToolbar(cmd::kQrZoom1);
    ExpectShows(ExpectedCode(DisplayB(), 58), "code B");

    Press(kCloseCode);
    EXPECT_EQ(Qr(), nullptr) << "request 6 closes the window";
    EXPECT_TRUE(WaitFor([&] { return first.isNull(); }));

    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr) << "after a close the next code opens a window again";
    QPointer<QRDialog> second = Qr();
    // The reset key on the face resets the calculator and closes the window.
    KeyInfo reset{};
    ASSERT_TRUE(dlg->Face().FindKey(KeyCodePair{0x80, 0x01}, &reset));
    QTest::mouseClick(dlg->FaceArea(), Qt::LeftButton, {}, dlg->Face().KeyScreenRect(reset).center());
    EXPECT_EQ(Qr(), nullptr) << "the reset key closes the window";
    EXPECT_TRUE(WaitFor([&] { return second.isNull(); }));
    EXPECT_TRUE(dlg->QrEnabled());
    Sync();
    EXPECT_EQ(Qr(), nullptr) << "the reset drops the core's text";
    Press(kShowCodeA);
    EXPECT_NE(Qr(), nullptr);
}

TEST_F(QrWindowTest, AWindowTheUserClosedStaysClosedUntilTheCodeCloses) {
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    QPointer<QRDialog> closed = Qr();
    closed->close();
    EXPECT_EQ(Qr(), nullptr);
    EXPECT_FALSE(dlg->QrEnabled());
    EXPECT_TRUE(WaitFor([&] { return closed.isNull(); }));

    Press(kShowCodeA);
    Press(kShowCodeB);
    EXPECT_EQ(Qr(), nullptr) << "further codes open nothing";
    Press(kCloseCode);
    EXPECT_TRUE(dlg->QrEnabled());
    EXPECT_EQ(Qr(), nullptr) << "the close request re-arms without opening a window";
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    ExpectShows(ExpectedCode(DisplayA(), 61), "reopened");
}

TEST_F(QrWindowTest, KeysTypedInTheWindowReachTheCalculatorAndNeverCloseIt) {
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    const struct {
        int key;
        const char* text;
        uint8_t code1, code2;
    } keys[] = {{Qt::Key_7, "7", 0x01, 0x10},
                {Qt::Key_Escape, "\x1b", 0x10, 0x10},
                {Qt::Key_Return, "\r", 0x08, 0x40}};
    for (const auto& k : keys) {
        const uint8_t others = Ram(kOtherKeys);
        QTest::keyClick(Qr(), static_cast<Qt::Key>(k.key), Qt::NoModifier);
        ASSERT_TRUE(WaitFor([&] { return Ram(kOtherKeys) != others; })) << k.text;
        EXPECT_EQ(Ram(kLastKey1), k.code1) << k.text;
        EXPECT_EQ(Ram(kLastKey2), k.code2) << k.text;
        ASSERT_NE(Qr(), nullptr) << k.text;
        EXPECT_TRUE(Qr()->isVisible()) << k.text;
    }
}

TEST_F(QrWindowTest, ClickOpensOnlyWebAddresses) {
    UrlRecorder recorder;
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    ClickPicture();
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl(QString::fromStdString(kTextA)));

    for (size_t i = 0; i < kLinkCases.size(); ++i) {
        const LinkCase& c = kLinkCases[i];
        Press(kFirstLinkText + static_cast<int>(i));
        ASSERT_NE(Qr(), nullptr) << c.what;
        const std::string text = c.text + std::string(static_cast<size_t>(c.fill), 'a');
        ASSERT_EQ(Qr()->Url(), QString::fromStdString(text)) << c.what;
        recorder.opened.clear();
        ClickPicture();
        if (c.opens) {
            ASSERT_EQ(recorder.opened.size(), 1) << c.what;
            EXPECT_EQ(recorder.opened[0], QUrl(QString::fromStdString(text))) << c.what;
        } else {
            EXPECT_TRUE(recorder.opened.empty())
                << c.what << ": " << recorder.opened[0].toString().toStdString();
        }
        EXPECT_TRUE(Qr()->isVisible()) << c.what << ": the window keeps its picture";
    }
    // A click on the toolbar is no click on the code.
    Press(kShowCodeA);
    recorder.opened.clear();
    QTest::mouseClick(Qr()->ToolBar(), Qt::LeftButton, {}, QPoint(Qr()->ToolBar()->width() - 2, 2));
    EXPECT_TRUE(recorder.opened.empty());
}

TEST_F(QrWindowTest, CaptureHoldsTheZoomedCodeWithoutMargin) {
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    const QImage code = ExpectedCode(DisplayA(), 61);
    for (int zoom : {1, 2, 3}) {
        const int t = Qr()->ToolbarHeight();
        DragTo(QSize(zoom * 61 + 80, zoom * 61 + 80 + t));
        ASSERT_EQ(Qr()->Zoom(), zoom);
        ClickToolbar(cmd::kQrCopy);
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(copied.size(), QSize(61 * zoom, 61 * zoom));
        EXPECT_TRUE(copied == Zoomed(code, zoom)) << "zoom " << zoom;
    }
    Press(kShowCodeB);
    ClickToolbar(cmd::kQrCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(58 * 3, 58 * 3)) << "version 3 at zoom 3";
}

TEST_F(QrWindowTest, DragsSnapToWholeZoomSteps) {
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    const int t = Qr()->ToolbarHeight();
    auto exact = [&](int z) { return QSize(z * 61 + 80, z * 61 + 80 + t); };
    DragTo(exact(3));
    ASSERT_EQ(Qr()->Zoom(), 3);
    const struct {
        const char* what;
        QSize dragged;
        int zoom;
    } cases[] = {
        {"right edge out by less than a unit snaps back", exact(3) + QSize(60, 0), 3},
        {"right edge out by two units", exact(3) + QSize(122, 0), 5},
        {"bottom edge in by one pixel", exact(5) - QSize(0, 1), 4},
        {"both edges in", exact(4) - QSize(70, 70), 2},
        {"no room for a unit", QSize(100, 100 + t), 1},
    };
    for (const auto& c : cases) {
        DragTo(c.dragged);
        EXPECT_EQ(Qr()->Zoom(), c.zoom) << c.what;
        EXPECT_EQ(Qr()->size(), exact(c.zoom)) << c.what;
        ExpectShows(ExpectedCode(DisplayA(), 61), c.what);
    }

    // The user holds the edge, pauses with the button down, and lets go: the drag ends at the
    // release, as the main window's does, not after the pause.
    DragTo(exact(2));
    QWindow* window = Qr()->windowHandle();
    const QPoint grip(Qr()->width() - 1, 1);  // the toolbar's empty end
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    Qr()->resize(exact(2) + QSize(122, 0));
    ASSERT_TRUE(Qr()->IsSizing());
    EXPECT_TRUE(DragLastsThroughAPause([&] { return Qr()->IsSizing(); })) << "a paused drag is still a drag";
    EXPECT_EQ(Qr()->Zoom(), 2);
    QTest::mouseRelease(window, Qt::LeftButton, {}, grip);
    ASSERT_TRUE(WaitFor([&] { return !Qr()->IsSizing() && Qr()->size() == exact(4); }));
    EXPECT_EQ(Qr()->Zoom(), 4);
}

TEST_F(QrWindowTest, NormalFitAndTheStoredZoomAndPlace) {
    // A 1000 x 700 work area: at most (700 - 80 - toolbar) / 61 zoom steps fit.
    SetMonitorSource([] {
        MonitorRecord r;
        r.monitor = {0, 0, 1000, 740};
        r.work = {0, 0, 1000, 700};
        r.primary = true;
        return std::vector<MonitorRecord>{r};
    });
    {
        EmulatorSettings s(false);
        s.qrZoom = 12;
        s.Save(EmulatorSettings::kQrZoom);
    }
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    const int t = Qr()->ToolbarHeight();
    const int fit = (700 - 80 - t) / 61;
    EXPECT_EQ(Qr()->Zoom(), fit) << "a stored zoom is cut to what the largest screen shows";
    EXPECT_EQ(Qr()->size(), Qr()->ExactClientSize());
    ClickToolbar(cmd::kQrZoom1);
    EXPECT_EQ(Qr()->Zoom(), 1);
    EXPECT_EQ(Qr()->size(), Qr()->ExactClientSize());
    Qr()->move(300, 200);
    ClickToolbar(cmd::kQrFit);
    EXPECT_EQ(Qr()->Zoom(), fit);
    EXPECT_EQ(Qr()->pos(), QPoint(0, 0)) << "Fit moves the window to the work area's corner";
    ExpectShows(ExpectedCode(DisplayA(), 61), "fit");

    // Closing stores zoom and place; the next window of this run opens there at that zoom.
    DragTo(Qr()->ExactClientSize() - QSize(0, 61));
    const int zoom = Qr()->Zoom();
    const WinRect place = Qr()->WindowRect();
    Press(kCloseCode);
    EXPECT_EQ(EmulatorSettings(true).qrZoom, zoom);
    EXPECT_EQ(EmulatorSettings(true).qrRect, place);
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    EXPECT_EQ(Qr()->Zoom(), zoom);
    EXPECT_EQ(Qr()->WindowRect(), place);

    // A stored zoom of 0 gives zoom 1 (with no stored place, whose size would set the zoom).
    Press(kCloseCode);
    {
        EmulatorSettings s(false);
        s.qrZoom = 0;
        s.Save(EmulatorSettings::kQrZoom);
        s.SaveRect(EmulatorSettings::kQrRect);
    }
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    EXPECT_EQ(Qr()->Zoom(), 1);
}

TEST_F(QrWindowTest, FirstWindowOpensOnTheSideOfTheMainWindowWithMoreRoom) {
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* what;
        int mainLeft;
        bool onLeft;
    } cases[] = {
        {"main window near the right edge", screen.right() - dlg->frameGeometry().width() - 20, true},
        {"main window near the left edge", 20, false}};
    for (const auto& c : cases) {
        dlg->move(c.mainLeft, 30);
        // The move has ended as a drag of the user's ends: the place is stored.
        ASSERT_TRUE(WaitFor([&] {
            return !dlg->IsSizing() && EmulatorSettings(true).mainRect == dlg->WindowRect();
        })) << c.what;
        {
            EmulatorSettings s(false);
            s.SaveRect(EmulatorSettings::kQrRect);  // no stored place, as after a start
        }
        Press(kShowCodeA);
        ASSERT_NE(Qr(), nullptr) << c.what;
        const WinRect m = dlg->WindowRect();
        const WinRect q = Qr()->WindowRect();
        EXPECT_EQ(q.top, m.top) << c.what;
        if (c.onLeft)
            EXPECT_EQ(q.right, m.left - 1) << c.what;
        else
            EXPECT_EQ(q.left, m.right + 1) << c.what;
        Press(kCloseCode);
    }
}

TEST_F(QrWindowTest, ZoomChosenInTheWindowOutlivesTheProgram) {
    Start();
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    DragTo(QSize(4 * 61 + 80, 4 * 61 + 80 + Qr()->ToolbarHeight()));
    ASSERT_EQ(Qr()->Zoom(), 4);
    QPointer<QRDialog> closed = Qr();
    closed->close();
    ASSERT_TRUE(WaitFor([&] { return closed.isNull(); }));
    Close();
    EXPECT_EQ(EmulatorSettings(true).qrZoom, 4) << "the main window's exit must not write an older zoom";
    EXPECT_NE(EmulatorSettings(true).qrRect, WinRect{});
    Start();
    EXPECT_EQ(EmulatorSettings(true).qrRect, WinRect{}) << "the place is forgotten at every start";
    Press(kShowCodeA);
    ASSERT_NE(Qr(), nullptr);
    EXPECT_EQ(Qr()->Zoom(), 4);
}

}  // namespace
