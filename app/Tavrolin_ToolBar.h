// The one toolbar class of the program: a strip of small picture buttons along the top of the
// main window and of each tool window, built from a table of rows and a bitmap strip. The owner
// handles the buttons' commands (commandTriggered) and sets their check and enable states.
#pragma once

#include <QToolBar>
#include <vector>

class QAction;
class QWidget;

struct ToolbarButton {
    unsigned commandId;
    int imageIndex;   // index of the 17 x 15 image in the strip
    unsigned textId;  // carried with the row; the bar shows no texts
};

namespace toolbars {
extern const ToolbarButton kMain[5];
extern const ToolbarButton kPopup[2];
extern const ToolbarButton kQr[3];
extern const ToolbarButton kKeylog[5];
}  // namespace toolbars

class Tavrolin_ToolBar : public QToolBar {
    Q_OBJECT
  public:
    // The main window's bar: the main table and strip 130.
    explicit Tavrolin_ToolBar(QWidget* mainOwner);
    // A tool window's bar: the rows are copied.
    Tavrolin_ToolBar(const ToolbarButton* rows, QWidget* toolOwner, unsigned bitmapId, int count);

    void SetButtonTable(unsigned bitmapId, int count, const ToolbarButton* rows);
    // Builds the buttons from the table and the strip; called once by the owner.
    void CreateBar();
    // Hands the keyboard focus to the focus window after a change of the owner's layout.
    void Reposition();
    void SetFocusWindow(QWidget* w) { focusWindow_ = w; }

    // No effect for a command the bar does not hold.
    void CheckButton(unsigned id, bool state);
    void EnableKeylogButton(bool state);
    bool IsKeylogButtonEnabled() const;
    bool IsButtonChecked(unsigned id) const;
    QAction* ActionFor(unsigned id) const;
    const std::vector<ToolbarButton>& Buttons() const { return buttons_; }

    // The 17 x 15 images of a strip, cut from the left, cyan made transparent.
    static std::vector<QPixmap> LoadStrip(unsigned bitmapId);

  signals:
    void commandTriggered(int commandId);

  private:
    unsigned bitmapId_ = 0;
    std::vector<ToolbarButton> buttons_;
    QWidget* owner_ = nullptr;
    QWidget* focusWindow_ = nullptr;
};
