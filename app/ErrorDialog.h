// A small modal Yes/No question with the system's error icon and the creator's message. exec()
// gives QDialog::Accepted for "&Yes" (the default button, also Enter) and QDialog::Rejected for
// "&No", Escape or the close box.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class ErrorDialog : public QDialog {
    Q_OBJECT
  public:
    ErrorDialog(QWidget* parent, const QString& message);

    QPushButton* YesButton() const { return yes; }
    QPushButton* NoButton() const { return no; }
    QLabel* MessageLabel() const { return text; }

  private:
    QString message;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QLabel* text = nullptr;
};
