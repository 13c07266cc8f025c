#pragma once
// The password change window, opened by the login window for the user named in its user-name
// box. Both boxes are masked and upper-case what is typed; a password has at most 8 characters.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmChgPass : public QDialog {
    Q_OBJECT
public:
    // userName: the text of the login window's user-name box.
    explicit frmChgPass(const QString& userName, QWidget* parent = nullptr);

    // Shows the window modally for the user; returns when it has closed.
    static void ShowModal(const QString& userName, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // "รหัสผ่านใหม่"
    QLineEdit* txtNew = nullptr;
    QLabel* Label2 = nullptr;  // "รหัสผ่านใหม่ซ้ำ"
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdSubmit = nullptr;  // "OK"
    QPushButton* cmdCancel = nullptr;  // "Cancel"

    void Form_Load();
    void Form_Activate();
    // A key going down; true when it was refused (the box is then emptied).
    bool txtNew_KeyDown(int KeyCode);
    bool txtConfirm_KeyDown(int KeyCode);
    // A typed character: returns what enters the box.
    QString txtNew_KeyPress(const QString& typed);
    QString txtConfirm_KeyPress(const QString& typed);
    void cmdSubmit_Click();
    void cmdCancel_Click();

    QString userName() const { return mUserName; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool keyDown(QLineEdit* box);
    QString mUserName;
};
