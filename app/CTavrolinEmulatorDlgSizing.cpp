// Sizing, placement and painting of the main window. The window rectangle is the frame
// rectangle (title bar and borders included), as stored in the settings; the face fills the
// client area below the menu bar and toolbar at the face's proportions.
#include <QGuiApplication>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "AppIds.h"
#include "CTavrolinEmulatorDlg.h"
#include "MonitorList.h"
#include "PointerButtons.h"
#include "QRDialog.h"
#include "Tavrolin_ToolBar.h"
#include "WindowSizing.h"
#include "model/ModelLibrary.h"

namespace {
// The shortest time between two paints of the display: one frame of a 60 Hz screen.
constexpr qint64 kLcdFrameMs = 16;
// The display strip bitmap's size (the 20 indicator symbols side by side).
constexpr int kLcdStripColumns = 576;
constexpr int kLcdStripRows = 24;
// How often and how long the first placement waits for the window manager's frame.
constexpr int kFrameWaitTries = 20;
constexpr int kFrameWaitStepMs = 25;
QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

// Worked out from the frame and the bars' own heights, so it is right before the layout has
// placed the face (a hidden window) as well as after.
void CTavrolinEmulatorDlg::GetFrameExtent(int* cx, int* cy) const {
    const QRect frame = frameGeometry();
    const int bars = menuBar->heightForWidth(width()) > 0 ? menuBar->heightForWidth(width())
                                                          : menuBar->sizeHint().height();
    *cx = frame.width() - width();
    *cy = frame.height() - height() + bars + toolbar->sizeHint().height();
}

WinRect CTavrolinEmulatorDlg::WindowRect() const {
    // pos() is the frame's corner; the frame's size is the client size plus the borders.
    const QSize border = frameGeometry().size() - size();
    return {x(), y(), x() + width() + border.width(), y() + height() + border.height()};
}

void CTavrolinEmulatorDlg::ApplyWindowRect(const WinRect& r) {
    const QSize border = frameGeometry().size() - size();
    const int frameW = border.width();
    const int frameH = border.height();
    fitting = true;
    requestedSize = QSize(std::max(r.Width() - frameW, 1), std::max(r.Height() - frameH, 1));
    resize(requestedSize);
    move(r.left, r.top);
    fitting = false;
    dragStartRect = WindowRect();
}

void CTavrolinEmulatorDlg::UpdateSizeLimits() {
    int cx = 0, cy = 0, w = 0, h = 0;
    GetFrameExtent(&cx, &cy);
    keyboard.GetBaseSize(&w, &h);
    const int frameW = frameGeometry().width() - width();
    const int frameH = frameGeometry().height() - height();
    // The smallest face is half the face bitmap (the face's minimum scale).
    setMinimumSize(std::max(w / 2 + cx - frameW, 1), std::max(h / 2 + cy - frameH, 1));
    // The largest the user may drag to keeps the face's aspect ratio within the desktop.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || w <= 0 || h <= 0) return;
    const QSize desktop = screen->virtualSize();
    const QSize track =
        sizing::MaxTrackSize(QSize(desktop.width() + frameW, desktop.height() + frameH), QSize(w, h), cx, cy);
    setMaximumSize(std::max(track.width() - frameW, minimumWidth()),
                   std::max(track.height() - frameH, minimumHeight()));
}

void CTavrolinEmulatorDlg::RestoreWindowRect(const WinRect& stored) {
    storedRect = stored;
    WinRect work;
    GetPrimaryWorkArea(&work);
    // A rectangle from a larger monitor shrinks with the face's proportions.
    int cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    const WinRect usable = sizing::SanitizeStoredRect(stored, work, QSize(1, 1), QSize(cx, cy));
    if (usable.Width() > 0 && usable.Height() > 0) {
        ApplyWindowRect(usable);
        FitWindowToFace(false);
        placedRect = WindowRect();
        return;
    }
    // Nothing stored yet: half the face bitmap, one pixel right of the stored corner.
    move(stored.left + 1, stored.top);
    OnNormal();
}

bool CTavrolinEmulatorDlg::IsRestored() const { return !isMaximized() && !isFullScreen() && !isMinimized(); }

void CTavrolinEmulatorDlg::OnNormal() {
    if (isMaximized() || isFullScreen()) {
        // Restored first, where it was before: the window manager may report the restored
        // geometry only later, and Normal keeps the top-left corner it finds.
        const QRect restored = normalGeometry();
        showNormal();
        if (restored.isValid()) {
            fitting = true;
            setGeometry(restored);
            fitting = false;
        }
        QMetaObject::invokeMethod(this, &CTavrolinEmulatorDlg::OnNormal, Qt::QueuedConnection);
        return;
    }
    int w = 0, h = 0, cx = 0, cy = 0;
    keyboard.GetBaseSize(&w, &h);
    GetFrameExtent(&cx, &cy);
    const WinRect r = sizing::NormalRect(WindowRect(), QSize(w, h), cx, cy);
    settings->mainRect = r;
    settings->SaveRect(EmulatorSettings::kMainRect);
    keyboard.SetSize(w / 2, h / 2, false);
    ApplyWindowRect(r);
    settings->mainRect = WindowRect();
    settings->SaveRect(EmulatorSettings::kMainRect);
    settings->SetInt(0, EmulatorSettings::kSizeMaxZoom);
    face->update();
}

void CTavrolinEmulatorDlg::OnFit() {
    RefreshMonitorList();
    const WinRect r = WindowRect();
    WinRect work;
    GetWorkAreaAt(&work, r.left, r.top);
    int w = 0, h = 0, cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    keyboard.GetBaseSize(&w, &h);
    const QSize request = sizing::FitRequest(work, QSize(w, h), cx, cy);
    keyboard.SetSize(request.width(), request.height(), false);
    const int left = work.left + 1;
    ApplyWindowRect({left, work.top, left + keyboard.width + cx, work.top + keyboard.height + cy});
    toolbar->Reposition();
    face->update();
}

void CTavrolinEmulatorDlg::FitWindowToFace(bool force) {
    int cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    const WinRect r = WindowRect();
    const int w = r.Width() - cx;
    const int h = r.Height() - cy;
    // A face that already fills the window stays: derived again from the window, the face's
    // truncated height could take a pixel off the width the user dragged to.
    if (w == keyboard.width && h == keyboard.height) return;
    keyboard.SetSize(w, h, force);
    if (sizing || fitting) return;
    ApplyWindowRect({r.left, r.top, r.left + keyboard.width + cx, r.top + keyboard.height + cy});
}

// Every resize or move the program did not make starts (or continues) a drag, which ends when
// the mouse button is released (DragEndWatch).
void CTavrolinEmulatorDlg::FaceResized() {
    // On X11 the program's own resize comes back later, outside `fitting`: it is recognised by
    // the size the program asked for.
    if (fitting || placing || size() == requestedSize || !isVisible() || !IsRestored()) {
        keyboard.SetSize(face->width(), face->height(), false);
        face->update();
        return;
    }
    if (!sizing) {
        sizing = true;
        settings->SetInt(0, EmulatorSettings::kSizeMaxZoom);
    }
    dragWatch.Changed();
    face->update();
}

void CTavrolinEmulatorDlg::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Maximising or restoring moves the window too, but is no drag of the user's.
    if (fitting || placing || !isVisible() || sizing || !IsRestored()) return;
    dragWatch.Changed();
}

void CTavrolinEmulatorDlg::SnapAfterDrag() {
    const bool wasSizing = sizing;
    sizing = false;
    if (!IsRestored()) {
        // Maximised or minimised meanwhile: neither is the user's place for the window.
        face->update();
        return;
    }
    if (wasSizing) {
        int cx = 0, cy = 0;
        GetFrameExtent(&cx, &cy);
        WinRect r = WindowRect();
        const int edge = sizing::DraggedEdge(dragStartRect, r);
        keyboard.AdjustSizingRect(edge != 0 ? edge : 8, &r, cy, cx);
        ApplyWindowRect(r);
        FitWindowToFace(true);
    }
    toolbar->Reposition();
    face->update();
    dragStartRect = WindowRect();
    if (settings->sizeMaxZoom == 0) {
        settings->mainRect = WindowRect();
        settings->SaveRect(EmulatorSettings::kMainRect);
    }
}

void CTavrolinEmulatorDlg::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    placing = true;
    QMetaObject::invokeMethod(this, &CTavrolinEmulatorDlg::PlaceAfterShow, Qt::QueuedConnection);
}

// Only a shown window knows its frame. A stored rectangle is put back as stored, now with the
// real title bar and borders; otherwise the face keeps its size and the window grows by them.
// Either way the window is clamped once more into the work area.
void CTavrolinEmulatorDlg::PlaceAfterShow() {
    // On X11 the window manager reports the frame a moment after the window is mapped; without
    // a window manager there is none, so the wait is bounded.
    const bool noFrameYet = frameGeometry().size() == size();
    if (noFrameYet && QGuiApplication::platformName() == QLatin1String("xcb") &&
        ++frameWaits <= kFrameWaitTries) {
        QTimer::singleShot(kFrameWaitStepMs, this, &CTavrolinEmulatorDlg::PlaceAfterShow);
        return;
    }
    UpdateSizeLimits();
    int cx = 0, cy = 0;
    GetFrameExtent(&cx, &cy);
    const WinRect r = WindowRect();
    WinRect work;
    GetPrimaryWorkArea(&work);
    WinRect want = placedRect;
    if (!RectIsEmpty(want)) {
        // The stored rectangle once more, now with the real frame, so that one shrunk for a
        // smaller monitor keeps the face's proportions.
        const WinRect fit = sizing::SanitizeStoredRect(storedRect, work, QSize(1, 1), QSize(cx, cy));
        if (!RectIsEmpty(fit)) {
            // A face size the window had at exit comes back exactly.
            keyboard.RestoreSize(fit.Width() - cx, fit.Height() - cy, true);
            want = {want.left, want.top, want.left + keyboard.width + cx, want.top + keyboard.height + cy};
        }
    } else {
        if (keyboard.width + cx > work.Width() || keyboard.height + cy > work.Height()) {
            int w = 0, h = 0;
            keyboard.GetBaseSize(&w, &h);
            const QSize request = sizing::FitRequest(work, QSize(w, h), cx, cy);
            keyboard.SetSize(request.width(), request.height(), false);
        }
        want = {r.left, r.top, r.left + keyboard.width + cx, r.top + keyboard.height + cy};
    }
    ClampRectToPrimaryWorkArea(&want);
    if (want != r) ApplyWindowRect(want);
    FitWindowToFace(false);
    placedRect = WinRect{};
    placing = false;
    dragStartRect = WindowRect();
    if (settings->sizeMaxZoom == 0) {
        settings->mainRect = WindowRect();
        settings->SaveRect(EmulatorSettings::kMainRect);
    }
}

void CTavrolinEmulatorDlg::OnScreensChanged() {
    if (!MonitorLayoutChanged()) return;
    // The QR-code window's stored place may now lie off every screen.
    settings->qrRect = WinRect{};
    settings->SaveRect(EmulatorSettings::kQrRect);
    UpdateSizeLimits();
    if (QRDialog* qr = QrDialog()) qr->ResetPosition();
}

void CTavrolinEmulatorDlg::TakeLcdCopy() {
    shownLcd = core.GetLcdImage();
    shownBlank = core.LcdBlank();
}

void CTavrolinEmulatorDlg::ScheduleLcdFrame() {
    // A calculation sends a refresh with every break check, thousands a second: the paint that
    // is already due shows the latest copy, and the next one waits for the next frame.
    if (lcdFrame.isActive()) return;
    const qint64 wait = kLcdFrameMs - sinceLcdFrame.elapsed();
    if (wait <= 0)
        OnLcdUpdate();
    else
        lcdFrame.start(static_cast<int>(wait));
}

// The one place where a display refresh is handed out to the windows that show the display.
void CTavrolinEmulatorDlg::OnLcdUpdate() {
    sinceLcdFrame.restart();
    // Only the display's rectangle is painted again; while a drag is under way, nothing.
    if (!sizing) face->update(LcdRect());
    DrawPopupLcd();
}

// The indicator strip and the dot matrix on the face, with the pixels their truncated scaling
// may reach beyond.
QRect CTavrolinEmulatorDlg::LcdRect() {
    int dotsW = 0, dotsH = 0;
    keyboard.GetLcdPixelSize(&dotsW, &dotsH);
    const QRect dots(keyboard.GetDotMatrixOrigin(true, false), keyboard.GetDotMatrixOrigin(false, false), dotsW,
                     dotsH);
    const int stripW = TruncToInt(kLcdStripColumns * keyboard.xScale * 2 / 3);
    const int stripH = TruncToInt(kLcdStripRows * keyboard.yScale * 2 / 3);
    const QRect strip(keyboard.GetLcdOrigin(true), keyboard.GetLcdOrigin(false), stripW, stripH);
    return strip.united(dots).adjusted(-2, -2, 2, 2);
}

void CTavrolinEmulatorDlg::PaintFace(QPainter& p) {
    if (firstPaint) {
        firstPaint = false;
        setWindowTitle(MakeEmulatorTitle());
        // The pop-up display comes back when it was open at the last exit; windows are not
        // made inside a paint, so it opens right after.
        if (settings->LoadInt(EmulatorSettings::kPopupDisp) != 0)
            QMetaObject::invokeMethod(this, [this] { ShowPopupDisplay(true); }, Qt::QueuedConnection);
    }
    const QRect all = face->rect();
    // Letterbox around the face while a drag is under way.
    p.fillRect(all, FromColorRef(GetWindowEdgeColor()));
    keyboard.DrawFace(&p, false);
    if (sizing) return;
    keyboard.DrawLcd(&p, shownLcd.data(), shownBlank);
    // The pop-up display shows what the face shows (the end of a drag of this window included).
    DrawPopupLcd();
    // 2-pixel strips along the bottom and right edges.
    const QColor edge = FromColorRef(GetWindowEdgeColor());
    p.fillRect(QRect(0, all.height() - 2, all.width(), 2), edge);
    p.fillRect(QRect(all.width() - 2, 0, 2, all.height()), edge);
}
