/*
 * Turns a table of button rows and a strip of images into a QToolBar and reports each click as a
 * command number. The constructors only store the table; CreateBar later makes one action per row
 * and keeps the row's command id in the action's data. The state methods find an action by that
 * id, so before CreateBar they change nothing and answer false. Check marks belong to the owner: a
 * click leaves them as they were and only emits commandTriggered.
 */
#include "Tavrolin_ToolBar.h"

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <algorithm>

#include "AppIds.h"

namespace toolbars {
// The second number counts images within the table's own strip, so kKeyLog is image 4 here but
// image 1 in kPopup.
const ToolbarButton kMain[5] = {
    {cmd::kNormal, 0, 110},        {cmd::kFit, 1, 111},    {cmd::kPopupDisplay, 2, 112},
    {cmd::kCaptureScreen, 3, 113}, {cmd::kKeyLog, 4, 115},
};
const ToolbarButton kPopup[2] = {{cmd::kCaptureScreen, 0, 113}, {cmd::kKeyLog, 1, 115}};
const ToolbarButton kQr[3] = {{cmd::kQrZoom1, 0, 122}, {cmd::kQrFit, 1, 123}, {cmd::kQrCopy, 2, 124}};
const ToolbarButton kKeylog[5] = {
    {cmd::kKeylogCopy, 0, 125},       {cmd::kKeylogSelectAll, 1, 126},   {cmd::kKeylogClearAll, 2, 127},
    {cmd::kKeylogFontLarger, 3, 128}, {cmd::kKeylogFontSmaller, 4, 129},
};
}  // namespace toolbars

namespace {
constexpr int kImageWidth = 17;
constexpr int kImageHeight = 15;
// Buttons that show an on/off state of their window.
bool IsToggle(unsigned id) { return id == cmd::kPopupDisplay || id == cmd::kKeyLog; }
}  // namespace

Tavrolin_ToolBar::Tavrolin_ToolBar(QWidget* mainOwner) : QToolBar(mainOwner), owner_(mainOwner) {
    SetButtonTable(strip::kMain, 5, toolbars::kMain);
}

Tavrolin_ToolBar::Tavrolin_ToolBar(const ToolbarButton* rows, QWidget* toolOwner, unsigned bitmapId,
                                   int count)
    : QToolBar(toolOwner), owner_(toolOwner) {
    SetButtonTable(bitmapId, count, rows);
}

void Tavrolin_ToolBar::SetButtonTable(unsigned bitmapId, int count, const ToolbarButton* rows) {
    bitmapId_ = bitmapId;
    // A negative count gives an empty table. Buttons already built by CreateBar are not touched.
    buttons_.assign(rows, rows + std::max(count, 0));
}

std::vector<QPixmap> Tavrolin_ToolBar::LoadStrip(unsigned bitmapId) {
    std::vector<QPixmap> out;
    QImage strip(QStringLiteral(":/app/toolbar%1.xpm").arg(bitmapId));
    if (strip.isNull()) return out;
    // Four bytes per pixel with alpha: the loop below reads each pixel as a QRgb and clears cyan
    // ones to transparent.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0x00FFFF) line[x] = 0;
    }
    // Only whole images are cut: a strip 84 pixels wide gives 4, since a fifth would need 85.
    for (int x = 0; x + kImageWidth <= strip.width(); x += kImageWidth)
        out.push_back(QPixmap::fromImage(strip.copy(x, 0, kImageWidth, kImageHeight)));
    return out;
}

void Tavrolin_ToolBar::CreateBar() {
    if (!owner_) return;
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kImageWidth, kImageHeight));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The bar never takes the keyboard focus: keys belong to the owner's focus window.
    setFocusPolicy(Qt::NoFocus);
    const std::vector<QPixmap> images = LoadStrip(bitmapId_);
    // An index outside the loaded images, as when the strip fails to load, leaves the button
    // without an icon but still working.
    for (const ToolbarButton& b : buttons_) {
        QAction* a = addAction(QString());
        a->setData(static_cast<int>(b.commandId));
        if (b.imageIndex >= 0 && b.imageIndex < static_cast<int>(images.size()))
            a->setIcon(QIcon(images[static_cast<size_t>(b.imageIndex)]));
        a->setCheckable(IsToggle(b.commandId));
        const int id = static_cast<int>(b.commandId);
        // A click must not flip the check state by itself: the owner sets it from its windows.
        connect(a, &QAction::triggered, this, [this, a, id] {
            // Qt has already flipped the state when triggered arrives, so flipping it again
            // restores it; setChecked does not emit triggered, so this cannot recurse.
            if (a->isCheckable()) a->setChecked(!a->isChecked());
            emit commandTriggered(id);
        });
    }
    // The tool buttons exist only once the actions are added, and each has its own focus policy.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

void Tavrolin_ToolBar::Reposition() {
    if (focusWindow_) focusWindow_->setFocus(Qt::OtherFocusReason);
}

QAction* Tavrolin_ToolBar::ActionFor(unsigned id) const {
    for (QAction* a : actions())
        if (a->data().toInt() == static_cast<int>(id)) return a;
    return nullptr;
}

void Tavrolin_ToolBar::CheckButton(unsigned id, bool state) {
    // Setting the mark from here sends no command back to the owner.
    if (QAction* a = ActionFor(id); a && a->isCheckable()) a->setChecked(state);
}

void Tavrolin_ToolBar::EnableKeylogButton(bool state) {
    if (QAction* a = ActionFor(cmd::kKeyLog)) a->setEnabled(state);
}

bool Tavrolin_ToolBar::IsKeylogButtonEnabled() const {
    const QAction* a = ActionFor(cmd::kKeyLog);
    return a && a->isEnabled();
}

bool Tavrolin_ToolBar::IsButtonChecked(unsigned id) const {
    const QAction* a = ActionFor(id);
    return a && a->isChecked();
}
