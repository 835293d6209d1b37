// The main window's side of the key log: opening and closing the window, appending every key
// pressed, the question when the log is full, and the commands of the window's toolbar and of
// its context menu, which all end here.
#include <QAction>
#include <QFontDatabase>
#include <utility>

#include "AppIds.h"
#include "AppMessages.h"
#include "CTavrolinEmulatorDlg.h"
#include "ErrorDialog.h"
#include "MonitorList.h"
#include "Tavrolin_ToolBar.h"
#include "keylog/CmRichEdit.h"
#include "keylog/KeylogEditor.h"
#include "model/ModelLibrary.h"

namespace {
// Asked when a key finds the log full.
constexpr const char* kKeylogFullQuestion = "No more key logs can be added.\nDelete all current key logs?";

// The three sizes the font commands step through.
int FontStep(int points, bool larger) {
    if (larger) return points == 12 ? 24 : points == 24 ? 48 : points;
    return points == 48 ? 24 : points == 24 ? 12 : points;
}
}  // namespace

KeylogEditor* CTavrolinEmulatorDlg::Keylog() const { return static_cast<KeylogEditor*>(keylogEditor.data()); }

bool CTavrolinEmulatorDlg::KeylogFontInstalled() {
    wchar_t name[64] = {};
    const int n = GetKeyLogFontName(name, 64);
    QString family;
    for (int i = 0; i < n; ++i) family.append(QChar(static_cast<char16_t>(name[i])));
    return !family.isEmpty() && QFontDatabase::families().contains(family);
}

void CTavrolinEmulatorDlg::CheckKeylogButtons(bool state) {
    toolbar->CheckButton(cmd::kKeyLog, state);
    if (popupDialog)
        if (auto* bar = popupDialog->findChild<Tavrolin_ToolBar*>()) bar->CheckButton(cmd::kKeyLog, state);
}

void CTavrolinEmulatorDlg::OnKeyLog() {
    if (keylogEditor) {
        CloseKeylog();
        return;
    }
    auto* editor = new KeylogEditor(this);
    keylogEditor = editor;
    connect(editor, &KeylogEditor::commandTriggered, this, &CTavrolinEmulatorDlg::OnCommand);
    connect(editor, &KeylogEditor::postToParent, this,
            [this](unsigned message) { PostAppMessage(message, 0, 0); });
    editor->Create();
    CheckKeylogButtons(true);
    // Now with the toolbar's height; a place outside the work area is brought back into it.
    WinRect r = editor->GetInitialRect();
    if (ClampRectToPrimaryWorkArea(&r)) editor->ApplyWindowRect(r);
    // Opening the log leaves the main window active.
    activateWindow();
    face->setFocus(Qt::OtherFocusReason);
}

int CTavrolinEmulatorDlg::AppendKeyLog(int code1, int code2) {
    KeylogEditor* editor = Keylog();
    if (!editor) return 0;
    // Moving the focus through the log must not release the key held on the face.
    keylogBusy = true;
    const bool added = editor->AddKey(code1, code2);
    if (added) editor->ScrollToEnd();
    keylogBusy = false;
    if (added) return 1;
    PostAppMessage(WM_EMU_KEYLOG_FULL, 0, 0);
    return 0;
}

intptr_t CTavrolinEmulatorDlg::OnKeylogFull() {
    // Notices handled inside the question's own event loop wait for it, so the questions come
    // one after another rather than stacked on each other.
    if (keylogAsking) {
        ++keylogNoticesWaiting;
        return 1;
    }
    keylogAsking = true;
    for (int questions = 1; questions > 0 && !shutDown; --questions) {
        ErrorDialog question(this, QString::fromLatin1(kKeylogFullQuestion));
        SetModalDialog(&question, true);
        const int answer = question.exec();
        SetModalDialog(nullptr, false);
        if (answer == QDialog::Accepted && Keylog()) Keylog()->ClearAll();
        questions += std::exchange(keylogNoticesWaiting, 0);
    }
    keylogAsking = false;
    keylogNoticesWaiting = 0;
    return 1;
}

void CTavrolinEmulatorDlg::OnKeylogCommand(int id) {
    KeylogEditor* editor = Keylog();
    if (!editor) return;
    switch (id) {
        case cmd::kKeylogCopy:
        case cmd::kKeylogMenuCopy:
            editor->Copy();
            break;
        case cmd::kKeylogSelectAll:
        case cmd::kKeylogMenuSelectAll:
            editor->Log()->selectAll();
            break;
        case cmd::kKeylogClearAll:
        case cmd::kKeylogMenuClearAll:
            editor->ClearAll();
            break;
        case cmd::kKeylogFontLarger:
            OnKeylogFontStep(true);
            break;
        case cmd::kKeylogFontSmaller:
            OnKeylogFontStep(false);
            break;
        default:
            break;
    }
}

void CTavrolinEmulatorDlg::OnKeylogFontStep(bool larger) {
    KeylogEditor* editor = Keylog();
    if (!editor) return;
    const int n = FontStep(editor->fontSize, larger);
    if (n > 0) {
        // A size off the steps (read from the profile as 6 to 72) gives way to 24, so the
        // buttons always lead back onto the steps.
        editor->fontSize = (n == 12 || n == 24 || n == 48) ? n : 24;
        editor->ApplyFont(editor->fontSize);
        editor->ScrollToEnd();
    }
    settings->SetInt(n, EmulatorSettings::kKeylogFont);
}
