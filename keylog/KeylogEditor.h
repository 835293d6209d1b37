// The key-log window: a tool window that records every calculator key pressed while it is open,
// one character per key in the model's key-log font, below its own toolbar (copy, select all,
// clear all, larger and smaller font). The main window owns it, appends the keys and runs all
// its commands: the toolbar's and the context menu's commands leave through commandTriggered.
// Enter and Escape do not close it; the close box hides it and asks the main window to destroy
// it (postToParent with WM_EMU_KEYLOG_CLOSED). Every destruction stores the window rectangle.
#pragma once

#include "app/CTavrolinDialog.h"

class CmRichEdit;
class Tavrolin_ToolBar;

class KeylogEditor : public CTavrolinDialog {
    Q_OBJECT
  public:
    explicit KeylogEditor(QWidget* parentWnd);
    ~KeylogEditor() override;

    // Makes the window: placed, shown, the stored font size applied, the toolbar built.
    void Create();
    // Appends the key's character; false when the log already holds textLimit characters.
    bool AddKey(int code1, int code2);
    // Caret to the end with nothing selected, brought into view.
    void ScrollToEnd();
    void ClearAll();
    void ApplyFont(int points);
    void LayoutEdit();
    // The stored rectangle, else the free side beside the main window, aligned with its top.
    WinRect GetInitialRect() const;
    // The selection to the clipboard.
    void Copy();

    CmRichEdit* Log() const { return logEdit; }
    Tavrolin_ToolBar* ToolBar() const { return toolbar; }

    int fontSize = 24;     // points
    int textLimit = 1500;  // characters

  signals:
    void commandTriggered(int commandId);
    // A message for the main window, delivered later (queued).
    void postToParent(unsigned message);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QWidget* parentWnd;
    int toolbarHeight = 0;
    Tavrolin_ToolBar* toolbar = nullptr;
    CmRichEdit* logEdit = nullptr;
};
