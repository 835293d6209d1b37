// Whether the user holds a mouse button down anywhere on the screen, also while the window
// manager has the pointer (an edge or the title bar being dragged), when the program itself
// sees no mouse events; and, built on it, the one way the program's windows find the end of a
// user's drag.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

bool MouseButtonsHeld();

// Qt has no "the user is dragging an edge" event and the window manager reports no end of a
// drag. A window takes every resize or move that it did not make itself as part of a user's
// drag and tells its watch; the drag has ended once no mouse button is held any more, however
// long the user paused with the button down. The main window, the pop-up display and the
// QR-code window each keep one.
class DragEndWatch : public QObject {
  public:
    // ended runs once per drag, on this object's thread, after the release.
    explicit DragEndWatch(std::function<void()> ended, QObject* parent = nullptr);

    // A resize or move of the user's: the buttons are looked at once the events of this change
    // have been handled, then again and again until they are released.
    void Changed();
    // The window is going: no end is reported.
    void Stop();
    bool Watching() const { return timer.isActive(); }

  private:
    void Check();

    std::function<void()> ended;
    QTimer timer;
};
