#pragma once
// The backup window: one row per database (own database, customs reference database), each with
// its archive path, Browse and Backup. Shown modally by the main window (ShowModal).
#include "shell/Backup.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);

    // Shows a fresh window modally; returns when it has closed.
    static void ShowModal(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;         // "สำรองข้อมูลไปยัง Zip file "
    QLabel* Label2 = nullptr;         // "ให้ระบุ Drive,Directory, ชื่อ file"
    QLabel* Label3 = nullptr;         // the note to stop every workstation first
    QLabel* Label4 = nullptr;         // "Short Declaration Database"
    QLabel* Label5 = nullptr;         // "CUSTREF Database"
    QLineEdit* Text1 = nullptr;       // archive of the own database
    QLineEdit* Text2 = nullptr;       // archive of the reference database
    QPushButton* Command4 = nullptr;  // Browse, own database
    QPushButton* Command1 = nullptr;  // Backup, own database
    QPushButton* Command5 = nullptr;  // Browse, reference database
    QPushButton* Command3 = nullptr;  // Backup, reference database
    QPushButton* Command2 = nullptr;  // Exit

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

private:
    void browse(QLineEdit* box, Backup::Which which);
    void backup(QLineEdit* box, Backup::Which which);
};
