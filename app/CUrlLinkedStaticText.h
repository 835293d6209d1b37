// The program's hyperlink: a text drawn underlined in blue at the control's top-left corner, with
// a hand cursor over the text (not over the rest of the control) and its address opened in the
// desktop's browser on a click inside the text. Used by the About box and the update notice.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CUrlLinkedStaticText : public QWidget {
    Q_OBJECT
  public:
    explicit CUrlLinkedStaticText(QWidget* parent = nullptr);

    void SetUrl(const QString& address) { url = address; }
    void SetText(const QString& shown);
    const QString& Url() const { return url; }
    const QString& Text() const { return text; }
    // Inside the drawn text, in the control's coordinates; false while the extent is unknown.
    bool IsInText(const QPoint& point) const;
    bool Tracking() const { return tracking; }
    bool ExtentKnown() const { return extentKnown; }
    QSize sizeHint() const override;

  signals:
    // A click inside the text asked for the address; opened says whether it was handed on.
    void linkActivated(const QString& address, bool opened);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    void CreateLinkFont();
    void MeasureText();

    QString url;
    QString text;
    QFont linkFont;
    int textWidth = 0;
    int textHeight = 0;
    bool fontReady = false;
    bool tracking = false;
    bool extentKnown = false;
    QColor textColour{0, 0, 255};
};
