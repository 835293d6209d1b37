// The main window: the calculator face with its display, the menus and toolbar, the commands,
// the key dispatch to the emulator core, the window sizing, and the messages of the core.
//
// Start (constructor, then Init): the settings are loaded, the core is started, the saved RAM
// is put back and the calculator reset, all before the first paint; then the toolbar is built
// and the stored window rectangle restored and clamped. Stop (Shutdown, from closeEvent or the
// destructor, once): window rectangle saved, core stopped (which releases a simulator thread
// waiting on this window), options saved, tool windows closed, calculator RAM saved last.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "AppCoreProfile.h"
#include "BlockedCloseRequests.h"
#include "CTavrolinDialog.h"
#include "EmulatorSettings.h"
#include "FaceWidget.h"
#include "PointerButtons.h"
#include "core/CoreNotify.h"
#include "core/U8Control.h"
#include "display/Keyboard.h"
#include "update/CAppUpdateManager.h"

class KeylogEditor;
class DisplayDialog;
class QAction;
class QMenu;
class QMenuBar;
class QRDialog;
class Tavrolin_ToolBar;

class CTavrolinEmulatorDlg : public QWidget, public CoreNotify, private FaceHost {
    Q_OBJECT
  public:
    // savedRamPath empty: the saved RAM lives at the core's default place.
    explicit CTavrolinEmulatorDlg(const std::string& savedRamPath = {}, QWidget* parent = nullptr);
    ~CTavrolinEmulatorDlg() override;

    // Starts the core and places the window; call once before show().
    void Init();
    // The stop sequence; runs once, from closeEvent or at the latest from the destructor.
    void Shutdown();

    // CoreNotify: the simulator thread's messages, queued onto this window's thread.
    void PostToWindow(std::function<void()> call) override;
    void OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // The program's own window messages (WM_EMU_*, CoreMessages.h): tool windows closing, the key
    // log full, the update check answered, the display queried. Send runs the handler now, on
    // this window's thread, and returns its result; Post may be called from any thread and runs
    // it later on this window's thread.
    intptr_t SendAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void PostAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Commands by id, as the menus and toolbar send them.
    void OnCommand(int id);
    void OnNormal();
    void OnFit();
    void OnExit();
    // Brings the window to the front, once it carries its title (a second copy asks for it).
    void RaiseFromOtherInstance();
    void SetModalDialog(QWidget* dialog, bool active);
    // Help menu: the online manual, the user's guide, the licence and the About box.
    void OnManual();
    void OnEmulatorManual();
    void OnLicense();
    void OnAppAbout();
    // The update check and its notice: the Help menu's option and the answer of a check.
    void OnAutoUpdateNotify();
    intptr_t OnUpdateAvailable(uintptr_t wParam, intptr_t lParam);

    // For tests and the tool windows.
    U8Control& Core() { return core; }
    Keyboard& Face() { return keyboard; }
    EmulatorSettings& Settings() { return *settings; }
    FaceWidget* FaceArea() const { return face; }
    Tavrolin_ToolBar* ToolBar() const { return toolbar; }
    // The pop-up display when it is open, else null.
    DisplayDialog* PopupDisplay() const;
    QAction* MenuAction(int id) const;
    bool IsSizing() const { return sizing; }
    // Whether a paint of the display waits for the next frame.
    bool LcdFramePending() const { return lcdFrame.isActive(); }
    QWidget* ModalDialog() const { return modalDialog; }
    // Whether the start found a saved calculator RAM and put it back.
    bool RamRestored() const { return ramRestored; }
    bool QrEnabled() const { return qrEnabled != 0; }
    // The open key-log window, null while it is closed.
    KeylogEditor* Keylog() const;
    CAppUpdateManager* UpdateManager() const { return updateManager.get(); }
    bool UpdatePending() const { return updatePending != 0; }
    // The open QR-code window; null when none.
    QRDialog* QrDialog() const;
    // Frame extent: window size less the face size (menu bar and toolbar included).
    void GetFrameExtent(int* cx, int* cy) const;
    // The window rectangle with its title bar and borders, as the settings keep it.
    WinRect WindowRect() const;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // FaceHost
    void PaintFace(QPainter& painter) override;
    void FaceMousePress(const QPoint& point) override;
    void FaceMouseRelease() override;
    void FaceMouseMove(const QPoint& point) override;
    void FaceKeyPress(QKeyEvent* e) override;
    void FaceKeyRelease(QKeyEvent* e) override;
    void FaceResized() override;

    void BuildMenus();
    QAction* AddCommand(QMenu* menu, const QString& text, int id, bool enabled);
    void UpdateMenu(QMenu* menu);

    // Input
    void PressCurrentKey();
    void OnKeyDown(int virtualKey);
    void OnCaptureScreen();
    bool PressPair(int code1, int code2);

    // Sizing and painting
    void RestoreWindowRect(const WinRect& stored);
    void ApplyWindowRect(const WinRect& r);
    void FitWindowToFace(bool force);
    void SnapAfterDrag();
    bool IsRestored() const;
    void UpdateSizeLimits();
    // The core's display refresh: the copy of the display is taken at once (the simulator waits
    // for that), the drawing follows within the frame.
    void TakeLcdCopy();
    void ScheduleLcdFrame();
    // Hands out the display as last copied to every window that shows it; at most once a frame.
    void OnLcdUpdate();
    QRect LcdRect();
    void OnQRCode(uintptr_t wParam, intptr_t lParam);
    void OnQRDialogClosed();
    void DestroyQrDialog();
    intptr_t OnQueryDisplayData(uintptr_t what);
    void OnPopupDisplayClosed();
    // Pop-up display (CTavrolinEmulatorDlgPopup.cpp): opens or closes it, and hands it the
    // display image whenever the face's display is drawn anew.
    void ShowPopupDisplay(bool show);
    void OnPopupDisplay();
    void DrawPopupLcd();
    void CloseKeylog();

    // Key log
    void OnKeyLog();
    // Appends the key to the open key log; 1 when logged. A full log posts WM_EMU_KEYLOG_FULL.
    int AppendKeyLog(int code1, int code2);
    intptr_t OnKeylogFull();
    void OnKeylogCommand(int id);
    void OnKeylogFontStep(bool larger);
    // Whether the font database knows the model's key-log font.
    static bool KeylogFontInstalled();
    // The key-log button's check on the main toolbar and on the pop-up display's.
    void CheckKeylogButtons(bool state);
    void OnScreensChanged();
    void PlaceAfterShow();

    // Update check
    void CreateUpdateManager();
    void StartUpdateCheckIfEnabled();

    // The emulator core and the calculator face, held as members; the core calls back through
    // CoreNotify and the face widget through FaceHost.
    U8Control core;
    Keyboard keyboard;
    AppCoreProfile coreProfile;
    std::string savedRamPath;

    Tavrolin_ToolBar* toolbar = nullptr;
    std::unique_ptr<EmulatorSettings> settings;
    QMenuBar* menuBar = nullptr;
    FaceWidget* face = nullptr;
    QPointer<CTavrolinDialog> popupDialog;
    QPointer<CTavrolinDialog> qrDialog;
    QPointer<CTavrolinDialog> keylogEditor;
    QPointer<QWidget> modalDialog;
    // The window manager's close while a modal dialog is registered (Qt would drop it).
    std::unique_ptr<BlockedCloseRequests> closeRequests;
    std::unique_ptr<CAppUpdateManager> updateManager;
    // A check was asked for and its notice is still due.
    int updatePending = 0;
    int qrEnabled = 1;
    bool firstPaint = true;
    bool sizing = false;
    bool ctrlDown = false;
    bool keylogBusy = false;
    // The full-log question is up, and the notices that came meanwhile: asked after it, in turn.
    bool keylogAsking = false;
    int keylogNoticesWaiting = 0;
    bool started = false;
    bool shutDown = false;
    bool ramRestored = false;
    // The display as the core last handed it over (image and blank flag): what the face paints
    // and a display query hands out.
    LcdImage shownLcd{};
    bool shownBlank = false;
    // Several refreshes within one frame cost one paint: the frame's paint waits for this timer.
    QTimer lcdFrame;
    QElapsedTimer sinceLcdFrame;

    // Looks for the end of a user's drag (the mouse button released) while one is under way.
    DragEndWatch dragWatch{[this] { SnapAfterDrag(); }};
    // The window rectangle when it last settled; a drag is judged against it.
    WinRect dragStartRect;
    // The stored rectangle the window was given before it was shown (empty when none was used).
    WinRect placedRect;
    // The rectangle read from the settings at start, fitted again once the frame is known.
    WinRect storedRect;
    int frameWaits = 0;
    // From the show until the window has its place: the sizes the window system reports
    // meanwhile answer the program's own requests (at a fractional scale, rounded), never a drag.
    bool placing = false;
    // Set around the program's own resizes and moves, whose events must not start a snap.
    bool fitting = false;
    // The client size the program last asked for.
    QSize requestedSize;
};
