#include "KeylogEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "CmRichEdit.h"
#include "app/AppIds.h"
#include "app/AppMessages.h"
#include "app/EmulatorSettings.h"
#include "app/Tavrolin_ToolBar.h"
#include "model/ModelLibrary.h"

namespace {
// The log's height below the toolbar when the window is placed beside the main window.
constexpr int kDefaultLogHeight = 120;
// The face-name field of a character format holds this many UTF-16 units, terminator included.
constexpr int kFaceNameCapacity = 32;
}  // namespace

KeylogEditor::KeylogEditor(QWidget* parent) : CTavrolinDialog(parent), parentWnd(parent) {
    setSizeGripEnabled(false);
    toolbar = new Tavrolin_ToolBar(toolbars::kKeylog, this, strip::kKeylog, 5);
    logEdit = new CmRichEdit(this);
    connect(toolbar, &Tavrolin_ToolBar::commandTriggered, this, &KeylogEditor::commandTriggered);
    connect(logEdit, &CmRichEdit::commandTriggered, this, &KeylogEditor::commandTriggered);
}

KeylogEditor::~KeylogEditor() {
    delete toolbar;
    toolbar = nullptr;
    EmulatorSettings settings(false);
    settings.SetRect(EmulatorSettings::kKeylogRect, WindowRect());
    settings.SaveRect(EmulatorSettings::kKeylogRect);
}

void KeylogEditor::Create() {
    setWindowIcon(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")));
    setWindowTitle(QStringLiteral("KeyLog"));
    // The first placement comes before the toolbar exists: the log is 120 pixels high then.
    // Placed before it is shown, so that it appears where it belongs.
    ApplyWindowRect(GetInitialRect());
    show();
    raise();
    fontSize = EmulatorSettings(false).LoadInt(EmulatorSettings::kKeylogFont);
    ApplyFont(fontSize);
    if (toolbar) {
        toolbar->CreateBar();
        toolbarHeight = toolbar->sizeHint().height();
    }
    LayoutEdit();
}

WinRect KeylogEditor::GetInitialRect() const {
    WinRect stored, field;
    EmulatorSettings(false).LoadRect(EmulatorSettings::kKeylogRect, stored, field);
    if (stored.left != 0 || stored.top != 0 || stored.right != 0 || stored.bottom != 0) return stored;
    const QScreen* screen = QGuiApplication::primaryScreen();
    int w = screen ? screen->geometry().width() : 1024;
    if (w <= 10) w += 20;
    const WinRect m = parentWnd ? ToWinRect(parentWnd->frameGeometry()) : WinRect{};
    WinRect r;
    if (m.left > w - m.right) {
        r.left = 0;
        r.right = m.left - 1;
    } else {
        r.left = m.right + 1;
        r.right = w;
    }
    r.top = m.top;
    r.bottom = m.top + toolbarHeight + kDefaultLogHeight;
    return r;
}

bool KeylogEditor::AddKey(int code1, int code2) {
    QString text = logEdit->toPlainText();
    if (text.size() >= textLimit) return false;
    // A key the model has no character for is taken but shows nothing.
    if (const unsigned short ch = GetKeyLogChar(code1, code2); ch != 0) text.append(QChar(ch));
    logEdit->setPlainText(text);
    return true;
}

void KeylogEditor::ScrollToEnd() {
    QTextCursor caret = logEdit->textCursor();
    caret.movePosition(QTextCursor::End);
    logEdit->setTextCursor(caret);
    // The caret is brought into view through the control's focus, which goes back at once.
    QWidget* focused = QApplication::focusWidget();
    logEdit->setFocus(Qt::OtherFocusReason);
    logEdit->ensureCursorVisible();
    if (focused && focused != logEdit) focused->setFocus(Qt::OtherFocusReason);
}

void KeylogEditor::ClearAll() {
    logEdit->clear();
    ScrollToEnd();
}

void KeylogEditor::ApplyFont(int points) {
    QTextCursor caret = logEdit->textCursor();
    caret.movePosition(QTextCursor::End);
    logEdit->setTextCursor(caret);
    QTextCharFormat format;
    QFont font = logEdit->document()->defaultFont();
    font.setPointSize(points);
    // A face name that does not fit the format's field is not used: the face stays as it was.
    wchar_t name[64] = {};
    const int length = GetKeyLogFontName(nullptr, 0);
    if (length >= 0 && length + 1 <= kFaceNameCapacity) {
        GetKeyLogFontName(name, kFaceNameCapacity);
        QString family;
        for (int i = 0; i < length; ++i) family.append(QChar(static_cast<char16_t>(name[i])));
        font.setFamilies({family});
    }
    format.setFont(font);
    logEdit->document()->setDefaultFont(font);
    QTextCursor all(logEdit->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    logEdit->setCurrentCharFormat(format);
}

void KeylogEditor::LayoutEdit() {
    if (!logEdit) return;
    if (toolbar && toolbarHeight > 0) toolbar->setGeometry(0, 0, width(), toolbarHeight);
    logEdit->setGeometry(0, toolbarHeight, width(), std::max(height() - toolbarHeight, 0));
    ScrollToEnd();
}

void KeylogEditor::Copy() { logEdit->CopySelection(); }

void KeylogEditor::resizeEvent(QResizeEvent* e) {
    CTavrolinDialog::resizeEvent(e);
    LayoutEdit();
}

void KeylogEditor::closeEvent(QCloseEvent* e) {
    // The close box hides the window at once; the main window destroys it when it gets the notice.
    e->accept();
    emit postToParent(WM_EMU_KEYLOG_CLOSED);
    done(QDialog::Rejected);
}
