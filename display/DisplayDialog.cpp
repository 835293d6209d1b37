#include "display/DisplayDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "app/AppIds.h"
#include "app/EmulatorSettings.h"
#include "app/MonitorList.h"
#include "app/Tavrolin_ToolBar.h"
#include "app/WindowSizing.h"

namespace {
const QColor kBackground(214, 227, 214);
}  // namespace

DisplayDialog::DisplayDialog(QWidget* main, bool keylog)
    : CTavrolinDialog(main), mainWnd(main), keylogEnabled(keylog) {
    setWindowTitle(QStringLiteral("Pop-up Display"));
    setWindowIcon(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window itself holds the keyboard focus, so every key reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    toolbar = new Tavrolin_ToolBar(toolbars::kPopup, this, strip::kPopup, 2);
    toolbar->CreateBar();
    // The window paints only below the bar (opaque paint), so the bar fills its own background.
    toolbar->setAutoFillBackground(true);
    toolbar->SetFocusWindow(this);
    toolbar->EnableKeylogButton(keylogEnabled);
    display.SetTopOffset(toolbar->sizeHint().height());
    display.SetWindow(this);
    toolbar->setGeometry(0, 0, width(), display.GetTopOffset());
}

DisplayDialog::~DisplayDialog() { OnDestroy(); }

void DisplayDialog::OnDestroy() {
    closing = true;
    dragWatch.Stop();
    if (rectSaved) return;
    rectSaved = true;
    EmulatorSettings stored(false);
    stored.SetRect(EmulatorSettings::kPopupRect, WindowRect());
}

void DisplayDialog::GetFrameExtent(int* cx, int* cy) const {
    const QSize border = FrameBorder();
    *cx = border.width();
    *cy = border.height() + display.GetTopOffset();
}

void DisplayDialog::ComputeDefaultRect(WinRect& rect) {
    int cx = 0, cy = 0, w = 0, h = 0;
    GetFrameExtent(&cx, &cy);
    display.GetBaseSize(&w, &h);
    const WinRect owner = mainWnd != nullptr ? ToWinRect(mainWnd->frameGeometry()) : WindowRect();
    rect = PlaceBesideWindow(owner, w + cx, h + cy);
}

void DisplayDialog::ClampToPrimaryWorkArea(WinRect& rect, int cx, int cy) {
    // Only the position changes; the rules are judged on the size the window snaps to.
    int w = 0, h = 0;
    display.GetExtent(&w, &h);
    WinRect probe{rect.left, rect.top, rect.left + w + cx, rect.top + h + cy};
    if (!ClampRectToPrimaryWorkArea(&probe)) return;
    OffsetRect(rect, probe.left - rect.left, probe.top - rect.top);
}

void DisplayDialog::Place(const WinRect& r) {
    const QSize border = FrameBorder();
    requestedSize = QSize(std::max(r.Width() - border.width(), 1), std::max(r.Height() - border.height(), 1));
    fitting = true;
    ApplyWindowRect(r);
    fitting = false;
}

void DisplayDialog::RestorePosition() {
    int cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    UpdateSizeLimits();
    EmulatorSettings stored(false);
    WinRect rect;
    stored.LoadRect(EmulatorSettings::kPopupRect, rect, stored.popupRect);
    if (rect != WinRect{}) {
        // Stored values may be anything: an unusable rectangle counts as none.
        WinRect work;
        GetPrimaryWorkArea(&work);
        rect = sizing::SanitizeStoredRect(rect, work, QSize(1, 1), QSize(cx, cy));
    }
    if (RectIsEmpty(rect)) ComputeDefaultRect(rect);
    // The content takes its scale from the stored size, and the window the content's size,
    // before the clamp judges the window. A size the window had before, snapped to the extent
    // or fitted to the content, comes back as it was.
    const int w = rect.Width() - cx;
    const int h = rect.Height() - cy;
    const bool extent = display.RestoreExtent(w, h);
    if (!extent) display.RestoreSize(w, h, false);
    const QSize content = extent ? QSize(w, h) : QSize(display.width, display.height);
    ClampToPrimaryWorkArea(rect, cx, cy);
    Place({rect.left, rect.top, rect.left + content.width() + cx, rect.top + content.height() + cy});
    show();
    raise();
    FitContentToWindow();
    // Should the window system have sized it otherwise, the content followed: clamp again.
    WinRect placed = WindowRect();
    ClampToPrimaryWorkArea(placed, cx, cy);
    if (placed != WindowRect()) Place(placed);
    dragStartRect = WindowRect();
    update();
}

void DisplayDialog::FitContentToWindow() {
    int cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    const WinRect r = WindowRect();
    const int w = r.Width() - cx;
    const int h = r.Height() - cy;
    // A window snapped to the extent fits its content too.
    int extentW = 0, extentH = 0;
    display.GetExtent(&extentW, &extentH);
    if ((w == display.width && h == display.height) || (w == extentW && h == extentH)) return;
    display.SetSize(w, h, false);
    if (sizing) return;
    Place({r.left, r.top, r.left + display.width + cx, r.top + display.height + cy});
}

void DisplayDialog::SnapWindowToContent(WinRect rect) {
    int cx = 0, cy = 0, w = 0, h = 0;
    GetFrameExtent(&cx, &cy);
    ClampToPrimaryWorkArea(rect, cx, cy);
    display.GetExtent(&w, &h);
    Place({rect.left, rect.top, rect.left + w + cx, rect.top + h + cy});
    raise();
}

void DisplayDialog::UpdateSizeLimits() {
    int cx = 0, cy = 0, w = 0, h = 0;
    GetFrameExtent(&cx, &cy);
    display.GetBaseSize(&w, &h);
    const QSize border = FrameBorder();
    const int top = display.GetTopOffset();
    // The smallest content is the display at scale 1; the largest keeps its proportions.
    setMinimumSize(w, h + top);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr || w <= 0 || h <= 0) return;
    const QSize track = sizing::MaxTrackSize(s->virtualSize() + border, QSize(w, h), cx, cy);
    setMaximumSize(std::max(track.width() - border.width(), w), std::max(track.height() - border.height(), h + top));
}

// Every resize or move the program did not make is part of a user's drag, which ends when the
// mouse button is released; then the window snaps to the display's proportions.
void DisplayDialog::resizeEvent(QResizeEvent* e) {
    CTavrolinDialog::resizeEvent(e);
    toolbar->setGeometry(0, 0, width(), display.GetTopOffset());
    if (fitting || size() == requestedSize || !isVisible() || IsLocked() || closing) {
        update();
        return;
    }
    sizing = true;
    dragWatch.Changed();
    update();
}

void DisplayDialog::moveEvent(QMoveEvent* e) {
    CTavrolinDialog::moveEvent(e);
    if (fitting || sizing || !isVisible() || closing) return;
    dragWatch.Changed();
}

void DisplayDialog::SnapAfterDrag() {
    if (sizing && !closing) {
        int cx = 0, cy = 0;
        GetFrameExtent(&cx, &cy);
        WinRect r = WindowRect();
        const int edge = sizing::DraggedEdge(dragStartRect, r);
        display.AdjustSizingRect(edge != 0 ? edge : 8, &r, cy, cx);
        SnapWindowToContent(r);
        sizing = false;
        update();
    }
    dragStartRect = WindowRect();
}

void DisplayDialog::DrawLcd(const LcdImage& image, bool blankDots) {
    // The main window hands over the image on every draw of its own; only a change repaints.
    if (image == lcd && blankDots == blank) return;
    lcd = image;
    blank = blankDots;
    if (!sizing && !closing) update();
}

void DisplayDialog::PaintBackground(QPainter& p) {
    const int top = display.GetTopOffset();
    p.fillRect(QRect(0, top, width(), std::max(height() - top, 0)), kBackground);
}

void DisplayDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintBackground(p);
    // While a drag is under way only the background shows, until the window snaps.
    if (!sizing && !closing) display.DrawLcd(&p, lcd.data(), blank);
}

void DisplayDialog::closeEvent(QCloseEvent* e) {
    // Hidden now; the main window destroys it when it handles the notice.
    emit closeRequested();
    e->accept();
}

void DisplayDialog::ForwardKey(QKeyEvent* e) {
    if (mainWnd == nullptr) return;
    mainWnd->activateWindow();
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                   e->nativeModifiers(), e->text(), e->isAutoRepeat(), static_cast<quint16>(e->count()));
    QCoreApplication::sendEvent(mainWnd, &copy);
}

void DisplayDialog::keyPressEvent(QKeyEvent* e) { ForwardKey(e); }

void DisplayDialog::keyReleaseEvent(QKeyEvent* e) { ForwardKey(e); }

void DisplayDialog::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && mainWnd != nullptr) mainWnd->activateWindow();
    CTavrolinDialog::mousePressEvent(e);
}

void DisplayDialog::changeEvent(QEvent* e) {
    CTavrolinDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !IsLocked())
        setFocus(Qt::ActiveWindowFocusReason);
}

bool DisplayDialog::focusNextPrevChild(bool) { return false; }
