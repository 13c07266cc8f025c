#pragma once
// The Internet access dialog: direct, or through a named proxy. "OK" writes the choice into the
// download window's transfer; "Cancel" and the close box write nothing.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace refdownload {
class Inet;
}

class frmSetInetAccess : public QDialog {
    Q_OBJECT
public:
    explicit frmSetInetAccess(refdownload::Inet& inet, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Direct"
    QRadioButton* Option2 = nullptr;  // "Named Proxy"
    QLineEdit* Text1 = nullptr;       // the proxy
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Activate();
    void Option1_Click();
    void Option2_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    refdownload::Inet& mInet;
};
