#pragma once
// The edit-reason dialog (caption "แก้ไข"): before a queued, sent or accepted short declaration
// may be edited, the user types their own password and a reason; the reason is recorded in LOG1
// and the answer is yes. Cancel or the close box record nothing and answer no.
//
//     if (frmChangeTran::AskReason(mTransno, this)) ... unlock ...
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmChangeTran : public QDialog {
    Q_OBJECT
public:
    // The dialog for the short declaration transno (the record on screen); `sent`: it went to customs
    // (the note that it was sent is shown only then).
    explicit frmChangeTran(const QString& transno = QString(), QWidget* parent = nullptr, bool sent = true);

    // Shows the dialog modally for transno; true when a reason was recorded.
    static bool AskReason(const QString& transno, QWidget* parent, bool sent = true);
    // True once OK has recorded a reason.
    bool Recorded() const { return mRecorded; }

    QLineEdit* txtPassword = nullptr;  // "รหัสผ่าน", masked, at most 10 characters
    QLineEdit* Text1 = nullptr;        // "สาเหตุที่แก้ไข", at most 200 characters
    QTableWidget* TDBGrid1 = nullptr;  // earlier reasons of the Ref. No., newest first
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Lists the reasons of the Ref. No.; runs when the dialog is first shown.
    void Form_Load();
    // The password test; shows "รหัสผ่านไม่ถูกต้อง" when it fails.
    bool Chkpass();
    // Typed text raised to capitals (a to z only).
    void txtPassword_KeyPress();
    void txtPassword_GotFocus();
    // Leaving the password box: the password test; a failure keeps the focus there.
    void txtPassword_Validate(bool& Cancel);
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the check of leaving the password box when the focus is still there; false keeps it.
    bool leavePasswordBox();
    QString mTransno;
    bool mRecorded = false;
    bool mLoaded = false;
    bool mInPassword = true;  // the password box holds the focus (it has it when the dialog opens)
};
