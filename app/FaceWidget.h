// The client area below the toolbar: the calculator face with its display. It holds the
// keyboard focus of the main window and hands every paint, mouse and key event to its host, so
// that Enter, Esc and Tab reach the calculator and never move the focus or close the window.
#pragma once

#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QPainter;

class FaceHost {
  public:
    virtual void PaintFace(QPainter& painter) = 0;
    virtual void FaceMousePress(const QPoint& point) = 0;
    virtual void FaceMouseRelease() = 0;
    virtual void FaceMouseMove(const QPoint& point) = 0;
    virtual void FaceKeyPress(QKeyEvent* e) = 0;
    virtual void FaceKeyRelease(QKeyEvent* e) = 0;
    virtual void FaceResized() = 0;

  protected:
    ~FaceHost() = default;
};

class FaceWidget : public QWidget {
    Q_OBJECT
  public:
    FaceWidget(FaceHost* host, QWidget* parent);

  protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    FaceHost* host_;
};
