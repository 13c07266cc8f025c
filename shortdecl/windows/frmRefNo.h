#pragma once
// The Ref. No. change dialog (caption "เปลี่ยน Ref.No."), modeless: gives an unsent short
// declaration the next number of the current VAN's counter or a free number the user chooses
// that is not above a VAN's counter (Module4::CopyRefNo renumbers and shows its own messages).
// After a change the editor is shown on the new Ref. No. and the dialog closes.
//
// The editor opens it:
//     auto* dlg = new frmRefNo;          // deletes itself when closed
//     dlg->mTransno = mTransno;
//     dlg->show();                       // Form_Load runs on the first show
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmRefNo : public QWidget {
    Q_OBJECT
public:
    explicit frmRefNo(QWidget* parent = nullptr);

    QString mTransno;  // the Ref. No. to change, set before the dialog is shown

    // How a change reaches the editor: opens the editor when it is not loaded, sets its mTransno
    // to the new Ref. No., runs its GetData and gives it the focus. The editor's code installs
    // it; without it the dialog only closes.
    inline static std::function<void(const QString& newTransno)> ShowInEditor;

    QLineEdit* Text1 = nullptr;       // "Ref.No. ที่ต้องการเปลี่ยน", read-only
    QRadioButton* Option1 = nullptr;  // "Ref.No. ใหม่ (ตาม Paperless Setup)"
    QLineEdit* Text2 = nullptr;       // the current VAN's profile, read-only
    QRadioButton* Option2 = nullptr;  // "กำหนด Ref.No. ที่ยังว่างอยู่และไม่มากกว่าเลขรายการสุดท้าย"
    QLineEdit* Text3 = nullptr;       // profile, at most 4 characters
    QLineEdit* Text4 = nullptr;       // running number, at most 9 characters
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    // Whether the last OK changed the Ref. No. (the dialog then closed).
    bool Changed() const { return mChanged; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void finish(const QString& newTransno);
    QString mRefNo;  // the Ref. No. to change, kept at load
    bool mLoaded = false;
    bool mChanged = false;
};
