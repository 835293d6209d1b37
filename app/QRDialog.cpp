#include "QRDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "AppIds.h"
#include "AppMessages.h"
#include "CTavrolinEmulatorDlg.h"
#include "EmulatorSettings.h"
#include "MonitorList.h"
#include "Tavrolin_ToolBar.h"
#include "WebAddress.h"
#include "core/LcdImage.h"
#include "display/CopyDcToClipboard.h"

namespace {
constexpr const char* kTitle = "QR Code Display";  // string 117
// The code's place on the display: the template's pixel (x, y) is dot 64 + x of dot row y + 1.
constexpr int kFirstDotByte = 8;
constexpr int kFirstDotRow = 1;
constexpr int kTemplateRowBytes = 8;

int UnitOf(int version) { return version == 3 ? 58 : 61; }
}  // namespace

QRDialog::QRDialog(CTavrolinEmulatorDlg* parent) : CTavrolinDialog(parent), parentWnd(parent) {
    // The keyboard stays with the calculator when the window appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    toolbar = new Tavrolin_ToolBar(toolbars::kQr, this, strip::kQr, 3);
    const EmulatorSettings stored(true);
    zoom = stored.qrZoom >= 1 ? stored.qrZoom : 1;
    connect(toolbar, &Tavrolin_ToolBar::commandTriggered, this, &QRDialog::OnCommand);
}

QRDialog::~QRDialog() { OnDestroy(); }

void QRDialog::OnDestroy() {
    if (destroyed) return;
    destroyed = true;
    dragWatch.Stop();
    EmulatorSettings s(false);
    s.qrZoom = zoom;
    s.Save(EmulatorSettings::kQrZoom);
    s.qrRect = WindowRect();
    s.SaveRect(EmulatorSettings::kQrRect);
}

int QRDialog::Unit() const { return UnitOf(qrVersion); }

void QRDialog::Create() {
    destroyed = false;
    setWindowIcon(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")));
    toolbar->CreateBar();
    toolbar->SetFocusWindow(this);
    toolbarHeight = toolbar->sizeHint().height();
    toolbar->setGeometry(0, 0, width(), toolbarHeight);
    // A zoom stored on a larger screen would make a window that no screen can show.
    zoom = std::min(zoom, MaxZoom());
    setWindowTitle(QLatin1String(kTitle));
    UpdateSizeLimits();
    ApplyWindowRect(true);
    show();
    update();
}

void QRDialog::SetContent(int version, const char* text, int length) {
    qrVersion = version;
    // The firmware's text is the program's narrow text, UTF-8; malformed bytes become U+FFFD.
    if (text)
        url = QString::fromUtf8(text, std::max(length, 0));
    else
        url.reset();
    UpdateSizeLimits();
}

void QRDialog::UpdatePicture(const uint8_t* lcd, bool blank) {
    if (lcd) std::copy(lcd, lcd + kPictureBytes, picture.begin());
    showBlank = blank;
    if (!destroyed && !sizing) update();
}

QImage QRDialog::CodeImage(bool blank) const {
    const int unit = Unit();
    QImage image(unit, unit, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (blank) return image;
    for (int y = 0; y < unit; ++y) {
        const uint8_t* row = picture.data() + kLcdRowBytes * (y + kFirstDotRow + 1) + kFirstDotByte;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < unit && x < kTemplateRowBytes * 8; ++x)
            if (row[x / 8] & (0x80 >> (x % 8))) line[x] = qRgb(0, 0, 0);
    }
    return image;
}

QImage QRDialog::ZoomedCode(bool blank) const {
    const int side = zoom * Unit();
    return CodeImage(blank).scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void QRDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The dialog's background is white; during a drag only the white shows.
    p.fillRect(rect(), Qt::white);
    if (destroyed || sizing) return;
    p.drawImage(QPoint(kMargin, toolbarHeight + kMargin), ZoomedCode(showBlank));
}

// ------------------------------------------------------------------ sizes and places

void QRDialog::GetFrameExtent(int* extraW, int* extraH) const {
    const QSize border = FrameBorder();
    *extraW = border.width();
    *extraH = border.height() + toolbarHeight;
}

QSize QRDialog::ExactClientSize() const {
    const int side = zoom * Unit();
    return QSize(side + 2 * kMargin, side + 2 * kMargin + toolbarHeight);
}

int QRDialog::MaxZoom() const {
    int extraW = 0, extraH = 0;
    GetFrameExtent(&extraW, &extraH);
    // The list is the main window's: rebuilding it here would hide a change of the screens
    // from the main window's own check.
    if (GetMonitorCount() == 0) RefreshMonitorList();
    int best = 1;
    for (int i = 0; i < GetMonitorCount(); ++i) {
        const WinRect& work = GetMonitorRecord(i)->work;
        const int zx = (work.Width() - extraW - 2 * kMargin) / Unit();
        const int zy = (work.Height() - extraH - 2 * kMargin) / Unit();
        best = std::max(best, std::min(zx, zy));
    }
    return best;
}

void QRDialog::UpdateSizeLimits() {
    const int unit = Unit();
    const int room = 2 * kMargin;
    // Both axes allow the same largest whole zoom; the smallest window holds one zoom step.
    const int most = MaxZoom() * unit;
    placing = true;
    setMinimumSize(unit + room, unit + room + toolbarHeight);
    setMaximumSize(most + room, most + room + toolbarHeight);
    placing = false;
}

void QRDialog::SetZoom(int z) {
    zoom = std::max(z, 1);
    update();
}

void QRDialog::SetWindowRect(const WinRect& r) {
    placing = true;
    CTavrolinDialog::ApplyWindowRect(r);
    requestedSize = size();
    placing = false;
}

void QRDialog::ResizeToZoom() {
    placing = true;
    requestedSize = ExactClientSize();
    resize(requestedSize);
    placing = false;
    update();
}

WinRect QRDialog::GetDefaultRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const WinRect m = parentWnd ? parentWnd->WindowRect() : WinRect{};
    int extraW = 0, extraH = 0;
    GetFrameExtent(&extraW, &extraH);
    const QSize exact = ExactClientSize();
    const int wd = exact.width() + extraW;
    const int ht = exact.height() + extraH - toolbarHeight;
    // Beside the main window on the side with more room, one pixel apart, top edges level.
    if (m.left - desktop.left() > desktop.left() + desktop.width() - m.right)
        return {m.left - wd - 1, m.top, m.left - 1, m.top + ht};
    return {m.right + 1, m.top, m.right + 1 + wd, m.top + ht};
}

void QRDialog::ApplyWindowRect(bool restore) {
    WinRect r;
    if (restore) {
        const EmulatorSettings stored(false);
        WinRect field;
        stored.LoadRect(EmulatorSettings::kQrRect, r, field);
        if (r == WinRect{}) r = GetDefaultRect();
        SetWindowRect(r);
        SnapWindowToZoom();
        return;
    }
    const QPoint corner = pos();
    ResizeToZoom();
    move(corner);
}

void QRDialog::ResetPosition() {
    SetWindowRect(GetDefaultRect());
    SnapWindowToZoom();
    show();
}

int QRDialog::SnapZoomToSize(int aw, int ah, bool preferMin) {
    const int unit = Unit();
    if (aw < 0 || ah < 0 || (aw <= 0 && ah <= 0)) return -1;
    int candidate = 0;
    if (aw == 0 || ah == 0) {
        candidate = std::max(aw, ah) / unit;
    } else {
        const int qa = aw / unit;
        const int qb = ah / unit;
        if (qa == 0 || qb == 0) return -1;
        candidate = preferMin ? std::min(qa, qb) : std::max(qa, qb);
    }
    if (candidate == 0) return -1;
    if (candidate == zoom) return 0;
    SetZoom(candidate);
    return 1;
}

void QRDialog::SnapWindowToZoom() {
    const int side = zoom * Unit();
    const int aw = width() - 2 * kMargin;
    const int ah = height() - toolbarHeight - 2 * kMargin;
    if (aw == side && ah == side) return;
    SetZoom(std::min(aw, ah) / Unit());
    ResizeToZoom();
}

// Every resize the program did not make is part of a user's drag, which ends when the mouse
// button is released; then the window snaps to a whole zoom step.
void QRDialog::resizeEvent(QResizeEvent* e) {
    CTavrolinDialog::resizeEvent(e);
    toolbar->setGeometry(0, 0, width(), toolbarHeight);
    if (placing || destroyed || size() == requestedSize || !isVisible()) return;
    sizing = true;
    dragWatch.Changed();
}

void QRDialog::OnExitSizeMove() {
    const int aw = width() - 2 * kMargin;
    const int ah = height() - toolbarHeight - 2 * kMargin;
    // Growing one edge outwards grows the zoom (the larger axis counts), pulling one inwards
    // shrinks it (the smaller axis counts).
    int result = SnapZoomToSize(aw, ah, true);
    if (result == 0) result = SnapZoomToSize(aw, ah, false);
    if (result < 0) SetZoom(1);
    sizing = false;
    ResizeToZoom();
}

void QRDialog::showEvent(QShowEvent* e) {
    CTavrolinDialog::showEvent(e);
    toolbar->Reposition();
}

// ------------------------------------------------------------------ commands

void QRDialog::OnCommand(int id) {
    switch (id) {
        case cmd::kQrZoom1:
            OnNormal();
            break;
        case cmd::kQrFit:
            OnFit();
            break;
        case cmd::kQrCopy:
            OnCapture();
            break;
        default:
            break;
    }
}

void QRDialog::OnNormal() {
    SetZoom(1);
    showBlank = false;
    ApplyWindowRect(false);
}

void QRDialog::OnFit() {
    RefreshMonitorList();
    const WinRect r = WindowRect();
    WinRect work;
    GetWorkAreaAt(&work, r.left, r.top);
    int extraW = 0, extraH = 0;
    GetFrameExtent(&extraW, &extraH);
    const int zx = (work.Width() - extraW - 2 * kMargin) / Unit();
    const int zy = (work.Height() - extraH - 2 * kMargin) / Unit();
    // A work area too small for one zoom step keeps the zoom and only moves the window.
    if (std::min(zx, zy) >= 1) SetZoom(std::min(zx, zy));
    placing = true;
    move(work.left, work.top);
    placing = false;
    showBlank = false;
    ApplyWindowRect(false);
}

void QRDialog::OnCapture() {
    // Exactly the zoomed code, without the margin.
    const int side = zoom * Unit();
    CopyDcToClipboard(ZoomedCode(false), side, side);
}

// ------------------------------------------------------------------ the link

bool QRDialog::OpenUrlInBrowser() {
    // Only a web address is opened, and only through the desktop's own handler: the text
    // comes from the calculator and must not pick a program, a file or a script.
    return url && OpenWebAddress(*url);
}

void QRDialog::mousePressEvent(QMouseEvent* e) {
    // The toolbar's own empty stretch passes its clicks on: they are no clicks on the code.
    if (e->button() == Qt::LeftButton && e->position().y() >= toolbarHeight) {
        OpenUrlInBrowser();
    } else if (e->button() == Qt::RightButton && parentWnd) {
        parentWnd->activateWindow();
    }
    CTavrolinDialog::mousePressEvent(e);
}

// ------------------------------------------------------------------ keyboard and closing

void QRDialog::PassKeyToCalculator(QKeyEvent* e) {
    if (!parentWnd) return;
    parentWnd->activateWindow();
    if (QWidget* face = parentWnd->FaceArea()) {
        face->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(face, e);
    }
}

void QRDialog::keyPressEvent(QKeyEvent* e) { PassKeyToCalculator(e); }

void QRDialog::keyReleaseEvent(QKeyEvent* e) { PassKeyToCalculator(e); }

bool QRDialog::focusNextPrevChild(bool) { return false; }

void QRDialog::changeEvent(QEvent* e) {
    CTavrolinDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !IsLocked())
        setFocus(Qt::ActiveWindowFocusReason);
}

void QRDialog::closeEvent(QCloseEvent* e) {
    // The main window destroys this window (later, outside this handler) and keeps further
    // codes from opening one until the core closes the code.
    hide();
    e->accept();
    if (parentWnd) parentWnd->SendAppMessage(WM_EMU_QR_CLOSED, 0, 0);
}
