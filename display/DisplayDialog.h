// The pop-up display: a tool window with a second, freely enlargeable copy of the calculator's
// display (indicator strip and dot matrix, compact mode) under a two-button toolbar (capture, key
// log). It keeps the display's proportions while the user resizes it, stays inside the primary
// work area, and keeps its rectangle in the settings. The main window creates it, hands it every
// display image it draws itself, runs its toolbar's commands and destroys it; keys typed in it
// go to the main window, which becomes the active window.
#pragma once

#include "app/CTavrolinDialog.h"
#include "app/PointerButtons.h"
#include "core/LcdImage.h"
#include "display/DisplayManager.h"

class Tavrolin_ToolBar;

class DisplayDialog : public CTavrolinDialog {
    Q_OBJECT
  public:
    // mainWnd receives the keys typed here; keylogEnabled is the key-log button's state.
    DisplayDialog(QWidget* mainWnd, bool keylogEnabled);
    ~DisplayDialog() override;

    // Places the window at its stored rectangle (beside the main window when none is stored),
    // clamped into the primary work area, and shows it.
    void RestorePosition();
    // Shows lcd from the next paint on; blank paints every dot unlit.
    void DrawLcd(const LcdImage& lcd, bool blank);
    // The window is going: nothing more is drawn and its rectangle is saved (once).
    void OnDestroy();

    // Placement and sizing steps; rect is the window rectangle with title bar and borders.
    void GetFrameExtent(int* cx, int* cy) const;
    void ComputeDefaultRect(WinRect& rect);
    void ClampToPrimaryWorkArea(WinRect& rect, int cx, int cy);
    void SnapWindowToContent(WinRect rect);
    void FitContentToWindow();

    Tavrolin_ToolBar* ToolBar() const { return toolbar; }
    DisplayManager& Display() { return display; }
    bool IsSizing() const { return sizing; }
    const LcdImage& ShownLcd() const { return lcd; }
    bool ShownBlank() const { return blank; }

  signals:
    // The user closed the window; the main window destroys it.
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void PlaceFramed(const WinRect& r) override { Place(r); }
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void PaintBackground(QPainter& p);
    void ForwardKey(QKeyEvent* e);
    void Place(const WinRect& r);
    void SnapAfterDrag();
    void UpdateSizeLimits();

    DisplayManager display{true};
    QWidget* mainWnd;
    bool closing = false;
    bool sizing = false;
    bool keylogEnabled;
    Tavrolin_ToolBar* toolbar = nullptr;
    LcdImage lcd{};
    bool blank = false;
    bool rectSaved = false;

    // The end of a user's drag: told of every resize or move that the program did not make.
    DragEndWatch dragWatch{[this] { SnapAfterDrag(); }};
    WinRect dragStartRect;
    // The client size the program last asked for, and a guard around its own resizes.
    QSize requestedSize;
    bool fitting = false;
};
