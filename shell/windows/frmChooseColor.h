#pragma once
// The colour choice, opened by the login window for the user named in its user-name box: the
// colour dialog, then the chosen colour stored in username.UserColor as red + 256 * green +
// 65536 * blue, through a connection of its own.
#include <QDialog>

class frmChooseColor : public QDialog {
    Q_OBJECT
public:
    // userName: the text of the login window's user-name box.
    explicit frmChooseColor(const QString& userName, QWidget* parent = nullptr);

    // Runs the colour choice for the user (the window itself has nothing to show); returns when
    // the dialog and its messages are done.
    static void ShowModal(const QString& userName, QWidget* parent = nullptr);

    void Form_Activate();

    QString userName() const { return mUserName; }

private:
    QString mUserName;
};
