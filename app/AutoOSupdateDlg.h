// The update notice: tells the user that a new version exists, links to the maker's web page and
// lets the user switch the automatic notification off. OK sets notify from the check box (0 when
// ticked); Esc or the close box leave it alone, and the caller saves nothing then.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class CUrlLinkedStaticText;

class AutoOSupdateDlg : public QDialog {
    Q_OBJECT
  public:
    explicit AutoOSupdateDlg(QWidget* parent = nullptr);

    CUrlLinkedStaticText* link = nullptr;
    QCheckBox* disableCheck = nullptr;
    // 1 unless OK was pressed with the check box ticked.
    int notify = 1;

  public slots:
    void accept() override;

  private:
    void OnInitDialog();
    void OnOK();

    QPushButton* okButton = nullptr;
    QLabel* available = nullptr;
    QLabel* access = nullptr;
    QLabel* clickHere = nullptr;
};
