// Lifecycle, menus and commands of the main window, and the core's messages.
#include "CTavrolinEmulatorDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "AppIds.h"
#include "AppMessages.h"
#include "MonitorList.h"
#include "QRDialog.h"
#include "Tavrolin_ToolBar.h"
#include "core/CalculatorMemory.h"
#include "core/CoreMessages.h"
#include "display/DisplayDialog.h"

namespace {
// The largest QR-code zoom that still fits a window on a large screen.
constexpr int kMaxQrZoom = 16;

std::string AppName() { return QCoreApplication::applicationName().toStdString(); }
}  // namespace

CTavrolinEmulatorDlg::CTavrolinEmulatorDlg(const std::string& savedRam, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      savedRamPath(savedRam) {
    settings = std::make_unique<EmulatorSettings>(true);
    // A QR zoom outside what the window can show is taken as 1; the main record writes the
    // corrected value back at exit, which heals the profile. A capture zoom outside 1 to 3 is
    // kept as stored: no zoom item is checked and the capture makes it 1.
    if (settings->qrZoom < 1 || settings->qrZoom > kMaxQrZoom) settings->qrZoom = 1;
    toolbar = new Tavrolin_ToolBar(this);
    face = new FaceWidget(this, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolbar);
    layout->addWidget(face, 1);
    BuildMenus();
    // The menu bar takes the focus after a lone Alt press or a menu closed with Esc; the face
    // takes it back at once (eventFilter).
    menuBar->installEventFilter(this);

    RefreshMonitorList();
    // The close box, Alt+F4 or a task bar's close while a modal dialog is up ends that dialog
    // and the program, by the same stop sequence as any close. QWindow::close gets through the
    // modal block that the window manager's request does not; queued, so that the dialog's own
    // event loop runs it.
    closeRequests = std::make_unique<BlockedCloseRequests>(this, [this] {
        if (!modalDialog) return false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QWindow* window = windowHandle()) window->close();
            },
            Qt::QueuedConnection);
        return true;
    });
    // The QR-code window's place of the last run is forgotten at every start.
    settings->qrRect = WinRect{};
    settings->SaveRect(EmulatorSettings::kQrRect);

    lcdFrame.setSingleShot(true);
    connect(&lcdFrame, &QTimer::timeout, this, &CTavrolinEmulatorDlg::OnLcdUpdate);
    sinceLcdFrame.start();
    connect(toolbar, &Tavrolin_ToolBar::commandTriggered, this, &CTavrolinEmulatorDlg::OnCommand);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &CTavrolinEmulatorDlg::OnScreensChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &CTavrolinEmulatorDlg::OnScreensChanged);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &CTavrolinEmulatorDlg::OnScreensChanged);
    }
}

CTavrolinEmulatorDlg::~CTavrolinEmulatorDlg() {
    Shutdown();
    // The face calls back into this window: it goes before the parts it calls.
    keyboard.SetWindow(nullptr);
    delete face;
    face = nullptr;
    FreeMonitorList();
}

void CTavrolinEmulatorDlg::Init() {
    // The core first: the firmware boots on the restored RAM before anything is drawn.
    core.Start(this);
    started = true;
    keyboard.SetWindow(face);
    ramRestored = LoadCalculatorMemory(core, coreProfile, AppName(), savedRamPath) != 0;
    core.ResetFromHost();

    setWindowIcon(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")));
    toolbar->CreateBar();
    toolbar->SetFocusWindow(face);
    keyboard.SetTopOffset(0);  // the face area starts below the toolbar
    // The key log writes in the model's font: without it the key log stays off for the run.
    toolbar->EnableKeylogButton(KeylogFontInstalled());
    if (QAction* a = MenuAction(cmd::kMenuKeyLog)) a->setEnabled(toolbar->IsKeylogButtonEnabled());

    layout()->activate();
    UpdateSizeLimits();
    RestoreWindowRect(settings->mainRect);
    WinRect r = WindowRect();
    ClampRectToPrimaryWorkArea(&r);
    const bool stored = !RectIsEmpty(placedRect);
    ApplyWindowRect(r);
    if (stored) placedRect = r;
    face->setFocus(Qt::OtherFocusReason);

    CreateUpdateManager();
    StartUpdateCheckIfEnabled();
}

void CTavrolinEmulatorDlg::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    dragWatch.Stop();
    lcdFrame.stop();
    if (modalDialog) modalDialog->close();
    // A check still out ends here, unanswered.
    updateManager.reset();
    if (started) {
        settings->mainRect = WindowRect();
        settings->SaveRect(EmulatorSettings::kMainRect);
    }
    // Releases a simulator thread that waits on this window, then ends the firmware.
    core.Stop();
    settings->SaveAll(true);
    // The pop-up display's option stays as it is: it reopens at the next start.
    if (DisplayDialog* popup = PopupDisplay()) popup->OnDestroy();
    for (QPointer<CTavrolinDialog>* w : {&popupDialog, &qrDialog}) {
        if (*w) (*w)->deleteLater();
        *w = nullptr;
    }
    toolbar->CheckButton(cmd::kPopupDisplay, false);
    CloseKeylog();
    if (started) SaveCalculatorMemory(core, coreProfile, AppName(), savedRamPath);
}

void CTavrolinEmulatorDlg::closeEvent(QCloseEvent* e) {
    Shutdown();
    e->accept();
}

void CTavrolinEmulatorDlg::PostToWindow(std::function<void()> call) {
    // Queued onto this window's thread; dropped by Qt if the window is already gone.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CTavrolinEmulatorDlg::OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_EMU_LCD_REFRESH:
            TakeLcdCopy();
            ScheduleLcdFrame();
            break;
        case WM_PAINT:
            TakeLcdCopy();
            face->update();
            DrawPopupLcd();
            break;
        case WM_EMU_QR_CODE:
            OnQRCode(wParam, lParam);
            break;
        default:  // WM_EMU_CORE_NOTIFY asks for nothing
            break;
    }
}

intptr_t CTavrolinEmulatorDlg::SendAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_EMU_CORE_NOTIFY:
        case WM_EMU_LCD_REFRESH:
        case WM_EMU_QR_CODE:
        case WM_PAINT:
            OnCoreMessage(message, wParam, lParam);
            return 0;
        case WM_EMU_QR_CLOSED:
            OnQRDialogClosed();
            return 0;
        case WM_EMU_GET_DISPLAY:
            return OnQueryDisplayData(wParam);
        case WM_EMU_POPUP_CLOSED:
            OnPopupDisplayClosed();
            return 0;
        case WM_EMU_KEYLOG_CLOSED:
            CloseKeylog();
            return 0;
        case WM_EMU_KEYLOG_FULL:
            return OnKeylogFull();
        case WM_EMU_UPDATE_CHECKED:
            return OnUpdateAvailable(wParam, lParam);
        default:  // WM_EMU_POPUP_KEY asks nothing of this window
            return 0;
    }
}

void CTavrolinEmulatorDlg::PostAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { SendAppMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void CTavrolinEmulatorDlg::OnQRDialogClosed() {
    DestroyQrDialog();
    // Stays closed until the core closes the code or the calculator is reset.
    qrEnabled = 0;
}

intptr_t CTavrolinEmulatorDlg::OnQueryDisplayData(uintptr_t what) {
    if (what == 1) return reinterpret_cast<intptr_t>(shownLcd.data());
    if (what == 2) return shownBlank ? 1 : 0;
    return 0;
}

void CTavrolinEmulatorDlg::OnPopupDisplayClosed() { ShowPopupDisplay(false); }

void CTavrolinEmulatorDlg::CloseKeylog() {
    if (!keylogEditor) return;
    keylogEditor->hide();
    keylogEditor->deleteLater();
    keylogEditor = nullptr;
    CheckKeylogButtons(false);
}

QRDialog* CTavrolinEmulatorDlg::QrDialog() const { return qobject_cast<QRDialog*>(qrDialog.data()); }

void CTavrolinEmulatorDlg::DestroyQrDialog() {
    if (QRDialog* qr = QrDialog()) {
        // The window stores its zoom as it goes; this record writes QR_ZOOM again at exit.
        settings->qrZoom = qr->Zoom();
        qr->hide();
        qr->deleteLater();
    }
    qrDialog = nullptr;
}

// wParam 1 comes at every key wait while the core holds a QR text (lParam: its version), so the
// picture follows the display; wParam 0 closes the window and allows the next one.
void CTavrolinEmulatorDlg::OnQRCode(uintptr_t wParam, intptr_t lParam) {
    if (wParam == 0) {
        qrEnabled = 1;
        DestroyQrDialog();
        return;
    }
    if (qrEnabled == 0) return;
    const std::optional<std::string> text = core.GetQrText();
    if (!text) return;
    // The simulator thread waits for this handler: the display copy is the one of this key wait.
    const LcdImage lcd = core.GetLcdImage();
    QRDialog* qr = QrDialog();
    const bool opened = qr == nullptr;
    if (opened) {
        qr = new QRDialog(this);
        qrDialog = qr;
        if (modalDialog) qr->SetModalDialog(false, true, modalDialog);
        qr->Create();
    }
    qr->SetContent(static_cast<int>(lParam), text->data(), static_cast<int>(text->size()));
    qr->UpdatePicture(lcd.data(), false);
    if (opened) {
        activateWindow();
        face->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void CTavrolinEmulatorDlg::RaiseFromOtherInstance() {
    if (windowTitle() != MakeEmulatorTitle()) return;
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CTavrolinEmulatorDlg::SetModalDialog(QWidget* dialog, bool active) {
    modalDialog = dialog;
    for (CTavrolinDialog* w : {popupDialog.data(), qrDialog.data(), keylogEditor.data()})
        if (w) w->SetModalDialog(false, active, dialog);
    // An update answer that came while that dialog was open is shown now that it has closed.
    if (!dialog && updatePending && updateManager && updateManager->IsUpdateAvailable())
        PostAppMessage(WM_EMU_UPDATE_CHECKED, 0, 0);
}

// ------------------------------------------------------------------ menus and commands

QAction* CTavrolinEmulatorDlg::AddCommand(QMenu* menu, const QString& text, int id, bool enabled) {
    QAction* a = menu->addAction(text);
    a->setData(id);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return a;
}

void CTavrolinEmulatorDlg::BuildMenus() {
    // Tools > KeyLog starts disabled: the menu's update handler enables it together with the
    // toolbar's KeyLog button, which needs the key-log font.
    QMenu* window = menuBar->addMenu(QStringLiteral("&Window"));
    AddCommand(window, QStringLiteral("&Normal"), cmd::kMenuNormal, true);
    AddCommand(window, QStringLiteral("&Fit"), cmd::kMenuFit, true);
    window->addSeparator();
    AddCommand(window, QStringLiteral("&Pop-up Display"), cmd::kMenuPopupDisplay, true)->setCheckable(true);
    window->addSeparator();
    AddCommand(window, QStringLiteral("&Exit"), cmd::kExit, true);

    QMenu* tools = menuBar->addMenu(QStringLiteral("&Tools"));
    AddCommand(tools, QStringLiteral("&Capture Screen"), cmd::kMenuCaptureScreen, true);
    QMenu* capture = tools->addMenu(QStringLiteral("Capture &Setting"));
    AddCommand(capture, QStringLiteral("&Outer Frame"), cmd::kOuterFrame, true)->setCheckable(true);
    capture->addSeparator();
    AddCommand(capture, QStringLiteral("x&1 Zoom"), cmd::kZoom1, true)->setCheckable(true);
    AddCommand(capture, QStringLiteral("x&2 Zoom"), cmd::kZoom2, true)->setCheckable(true);
    AddCommand(capture, QStringLiteral("x&3 Zoom"), cmd::kZoom3, true)->setCheckable(true);
    tools->addSeparator();
    AddCommand(tools, QStringLiteral("&KeyLog"), cmd::kMenuKeyLog, false)->setCheckable(true);

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, QStringLiteral("&Manual"), cmd::kManual, true);
    AddCommand(help, QStringLiteral("&Emulator Manual"), cmd::kEmulatorManual, true);
    help->addSeparator();
    AddCommand(help, QStringLiteral("Auto Notification of &Update"), cmd::kAutoUpdateNotify, true)
        ->setCheckable(true);
    help->addSeparator();
    AddCommand(help, QStringLiteral("&License"), cmd::kLicense, true);
    AddCommand(help, QStringLiteral("&About"), cmd::kAppAbout, true);

    for (QMenu* m : {window, tools, capture, help}) {
        connect(m, &QMenu::aboutToShow, this, [this, m] { UpdateMenu(m); });
        UpdateMenu(m);
    }
}

// The update handlers: check marks and texts are set each time a menu opens.
void CTavrolinEmulatorDlg::UpdateMenu(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        switch (a->data().toInt()) {
            case cmd::kMenuPopupDisplay:
                a->setChecked(popupDialog != nullptr);
                break;
            case cmd::kOuterFrame:
                a->setChecked(settings->frame != 0);
                break;
            case cmd::kZoom1:
            case cmd::kZoom2:
            case cmd::kZoom3:
                a->setChecked(settings->captZoom == a->data().toInt() - cmd::kZoom1 + 1);
                break;
            case cmd::kMenuKeyLog:
                a->setChecked(keylogEditor != nullptr);
                a->setEnabled(toolbar->IsKeylogButtonEnabled());
                break;
            case cmd::kManual:
                a->setText(AppModelName() + ' ' + QLatin1String(apptext::kManualSuffix));
                break;
            case cmd::kAutoUpdateNotify:
                a->setChecked(settings->osUpdate != 0);
                break;
            default:
                break;
        }
    }
}

QAction* CTavrolinEmulatorDlg::MenuAction(int id) const {
    for (QAction* a : menuBar->findChildren<QAction*>())
        if (a->data().toInt() == id && !a->isSeparator()) return a;
    return nullptr;
}

void CTavrolinEmulatorDlg::OnCommand(int id) {
    switch (id) {
        case cmd::kNormal:
        case cmd::kMenuNormal:
            OnNormal();
            break;
        case cmd::kFit:
        case cmd::kMenuFit:
            OnFit();
            break;
        case cmd::kExit:
            OnExit();
            break;
        case cmd::kCaptureScreen:
        case cmd::kMenuCaptureScreen:
            OnCaptureScreen();
            break;
        case cmd::kPopupDisplay:
        case cmd::kMenuPopupDisplay:
            OnPopupDisplay();
            break;
        case cmd::kOuterFrame:
        case cmd::kToolbarOuterFrame:
            settings->SetInt(settings->frame ? 0 : 1, EmulatorSettings::kFrame);
            break;
        case cmd::kZoom1:
        case cmd::kZoom2:
        case cmd::kZoom3:
            settings->SetInt(id - cmd::kZoom1 + 1, EmulatorSettings::kCaptZoom);
            break;
        case cmd::kManual:
            OnManual();
            break;
        case cmd::kEmulatorManual:
            OnEmulatorManual();
            break;
        case cmd::kLicense:
            OnLicense();
            break;
        case cmd::kAppAbout:
            OnAppAbout();
            break;
        case cmd::kKeyLog:
        case cmd::kMenuKeyLog:
            OnKeyLog();
            break;
        case cmd::kKeylogCopy:
        case cmd::kKeylogMenuCopy:
        case cmd::kKeylogSelectAll:
        case cmd::kKeylogMenuSelectAll:
        case cmd::kKeylogClearAll:
        case cmd::kKeylogMenuClearAll:
        case cmd::kKeylogFontLarger:
        case cmd::kKeylogFontSmaller:
            OnKeylogCommand(id);
            break;
        case cmd::kAutoUpdateNotify:
            OnAutoUpdateNotify();
            break;
        default:  // ids that the main window has no handler for (the QR window handles its own)
            break;
    }
}

void CTavrolinEmulatorDlg::OnExit() { close(); }
