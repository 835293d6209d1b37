// The main window's side of the pop-up display: opening and closing it, and giving it each
// display image the face gets.
#include "AppIds.h"
#include "AppMessages.h"
#include "CTavrolinEmulatorDlg.h"
#include "Tavrolin_ToolBar.h"
#include "display/DisplayDialog.h"

DisplayDialog* CTavrolinEmulatorDlg::PopupDisplay() const {
    // popupDialog only ever holds a pop-up display.
    return static_cast<DisplayDialog*>(popupDialog.data());
}

void CTavrolinEmulatorDlg::ShowPopupDisplay(bool show) {
    if (show) {
        if (popupDialog || shutDown) return;
        auto* popup = new DisplayDialog(this, toolbar->IsKeylogButtonEnabled());
        popupDialog = popup;
        // Its toolbar's buttons run this window's capture and key-log commands.
        connect(popup->ToolBar(), &Tavrolin_ToolBar::commandTriggered, this, &CTavrolinEmulatorDlg::OnCommand);
        connect(popup, &DisplayDialog::closeRequested, this,
                [this] { PostAppMessage(WM_EMU_POPUP_CLOSED, 0, 0); });
        popup->RestorePosition();
        DrawPopupLcd();
        settings->SetInt(1, EmulatorSettings::kPopupDisp);
        toolbar->CheckButton(cmd::kPopupDisplay, true);
        popup->ToolBar()->CheckButton(cmd::kKeyLog, keylogEditor != nullptr);
        activateWindow();
        return;
    }
    if (!popupDialog) return;
    PopupDisplay()->OnDestroy();
    popupDialog->deleteLater();
    popupDialog = nullptr;
    toolbar->CheckButton(cmd::kPopupDisplay, false);
    settings->SetInt(0, EmulatorSettings::kPopupDisp);
}

void CTavrolinEmulatorDlg::OnPopupDisplay() { ShowPopupDisplay(!popupDialog); }

void CTavrolinEmulatorDlg::DrawPopupLcd() {
    if (DisplayDialog* popup = PopupDisplay(); popup && !sizing) popup->DrawLcd(shownLcd, shownBlank);
}
