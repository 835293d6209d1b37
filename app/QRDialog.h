// The QR-code window: shows, enlarged by a whole zoom and framed by a white margin, the QR code
// that the calculator firmware drew on its own display. It encodes nothing: the picture is cut
// out of the LCD image. The main window creates it, hands it the code's text and the display,
// and destroys it; a click on the picture opens the text when it is a web address.
//
// Geometry: the toolbar covers the top toolbarHeight pixels of the client area; the code lies at
// (40, toolbarHeight + 40), zoom x unit pixels square, unit being the side of the code's template
// (61 for a version-11 code, 58 for version 3). The exact client size for a zoom is
// (side + 80) x (side + 80 + toolbarHeight). UI thread only.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "CTavrolinDialog.h"
#include "PointerButtons.h"

class CTavrolinEmulatorDlg;
class Tavrolin_ToolBar;

class QRDialog : public CTavrolinDialog {
    Q_OBJECT
  public:
    static constexpr int kMargin = 40;
    static constexpr int kPictureBytes = 2016;

    explicit QRDialog(CTavrolinEmulatorDlg* parentWnd);
    ~QRDialog() override;

    // Builds the toolbar, then places and shows the window without taking the activation.
    void Create();
    // The code's version (3 or 11) and its text, read as UTF-8; draws nothing.
    void SetContent(int version, const char* text, int length);
    // Takes the first 2016 bytes of the LCD image; blank shows an all-white code until the next
    // redraw of the stored picture.
    void UpdatePicture(const uint8_t* lcd, bool blank);
    // Back to the default place beside the main window (after a change of the screens).
    void ResetPosition();

    void OnCommand(int id);
    void OnNormal();
    void OnFit();
    void OnCapture();
    // Hands the text to the desktop when it is a web address; true when it was opened.
    bool OpenUrlInBrowser();

    int Zoom() const { return zoom; }
    int Unit() const;
    int QrVersion() const { return qrVersion; }
    int ToolbarHeight() const { return toolbarHeight; }
    // True while a user's resize is under way (until it is taken as ended and snapped).
    bool IsSizing() const { return sizing; }
    const std::optional<QString>& Url() const { return url; }
    Tavrolin_ToolBar* ToolBar() const { return toolbar; }
    // extraW = window width - client width; extraH = window height - client height + toolbar.
    void GetFrameExtent(int* extraW, int* extraH) const;
    // The client size that shows the code at the current zoom with its margin.
    QSize ExactClientSize() const;
    // The largest zoom at which the window still fits the largest screen's work area.
    int MaxZoom() const;
    // The code at zoom 1 (unit x unit, white and black) as the stored picture shows it.
    QImage CodeImage(bool blank) const;
    // The code at the current zoom, without the margin.
    QImage ZoomedCode(bool blank) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void PlaceFramed(const WinRect& r) override { SetWindowRect(r); }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void SetZoom(int z);
    // The base's placing, with the resize it makes taken as the program's, not a user's drag.
    void SetWindowRect(const WinRect& r);
    void ResizeToZoom();
    void ApplyWindowRect(bool restore);
    WinRect GetDefaultRect() const;
    void UpdateSizeLimits();
    // Returns -1 when the room holds no whole unit, 0 when the zoom stays, 1 when it changed.
    int SnapZoomToSize(int aw, int ah, bool preferMin);
    void SnapWindowToZoom();
    void OnExitSizeMove();
    void PassKeyToCalculator(QKeyEvent* e);
    void OnDestroy();

    CTavrolinEmulatorDlg* parentWnd;
    bool destroyed = false;
    Tavrolin_ToolBar* toolbar = nullptr;
    int toolbarHeight = 0;
    int zoom = 1;
    int qrVersion = 0;
    std::optional<QString> url;
    std::array<uint8_t, kPictureBytes> picture{};
    bool showBlank = false;
    // From the first resize the program did not make until the drag is taken as ended.
    bool sizing = false;
    // Set around the program's own moves and resizes.
    bool placing = false;
    QSize requestedSize;
    // The end of a user's drag: told of every resize that the program did not make.
    DragEndWatch dragWatch{[this] { OnExitSizeMove(); }};
};
