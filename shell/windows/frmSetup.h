#pragma once
// The database settings dialog: database kind, server and the database user id and password.
// Confirming writes them into [DATABASE] of "mirkav.ini" (see DatabaseSettings.h) and closes.
// Its callers open it with ShowModal() and then try to connect again.
#include "shell/DatabaseSettings.h"

#include <QDialog>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);  // loads the dialog (Form_Load)

    // Opens the dialog modally over parent and returns when it has closed.
    static void ShowModal(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "MS SQL "
    QRadioButton* Option2 = nullptr;  // "ORACLE"
    QRadioButton* Option3 = nullptr;  // "MS ACCESS"
    QRadioButton* Option4 = nullptr;  // "SQLITE"
    QLabel* LABEL1 = nullptr;
    QLineEdit* txtServer_name = nullptr;
    std::array<QLabel*, 3> Label2{};  // objectNames "Label2(0)" to "Label2(2)"
    QLineEdit* Text1 = nullptr;       // user id
    QLineEdit* Text2 = nullptr;       // password
    QPushButton* Command1 = nullptr;  // OK

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();

    // The kind whose option is selected; None when no option is.
    platform::DbKind selectedKind() const;

private:
    void buildControls();
};
