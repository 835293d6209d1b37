// The key log's text control: read-only, the caret and the selection move with the arrow, page,
// Home and End keys (with Shift and Ctrl), Ctrl+A selects all, Ctrl+C and Ctrl+Insert copy the
// selection in the key log's three clipboard forms; every other key is swallowed. Its context
// menu (Copy, Select All, Clear All) sends its commands to the main window.
#pragma once

#include <QTextEdit>

class CmRichEdit : public QTextEdit {
    Q_OBJECT
  public:
    explicit CmRichEdit(QWidget* parent = nullptr);
    // The selection to the clipboard (text, "HTML Format", "Rich Text Format").
    void CopySelection();

  signals:
    // A context-menu command (32800 to 32802).
    void commandTriggered(int commandId);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Typed text never reaches a read-only log, nor does a drop.
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData*) override {}
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
};
