/*
 * Lays out the back-page window in one row and leaves the activation work to the logic in its own
 * session. Form_Activate passes the reference number in, runs the logic and then sets the zoom
 * lists; Command1 ends both the logic and the window.
 */
#include "decprint/frmPrnDecBackEX.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

frmPrnDecBackEX::frmPrnDecBackEX(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrnDecBackEX"));
    setWindowTitle(QStringLiteral(u"พิมพ์ใบสลักหลัง"));
    auto* row = new QHBoxLayout(this);
    txtRefNo = new QLineEdit(this);
    txtRefNo->setObjectName(QStringLiteral("txtRefNo"));
    cmbPercent = new QComboBox(this);
    cmbPercent->setObjectName(QStringLiteral("cmbPercent"));
    cmbPercent->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("400%")});
    cmbZoomMode = new QComboBox(this);
    cmbZoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
    cmbZoomMode->addItems({QStringLiteral("Percentage"), QStringLiteral("Thumbnail"), QStringLiteral("TwoPages"),
                           QStringLiteral("WholePage"), QStringLiteral("PageWidth"), QStringLiteral("Stretch")});
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral(u"ปิด"));
    row->addWidget(txtRefNo);
    row->addWidget(cmbPercent);
    row->addWidget(cmbZoomMode);
    row->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &frmPrnDecBackEX::Command1_Click);
    logic();
}

void frmPrnDecBackEX::Form_Activate()
{
    decprint::PrnDecBackEX& b = logic();
    // The reference number is read only while TPage is 0, so a later edit of the field does not
    // reach the logic once pages are counted.
    if (b.b.TPage == 0)
        b.b.txtRefNo = txtRefNo->text();
    b.Form_Activate();
    // When activation leaves the logic unloaded, the window closes and the zoom lists stay as they
    // were.
    if (!b.loaded()) {
        close();
        return;
    }
    // Each successful activation resets both lists, replacing the user's choice; the texts must
    // match items added in the constructor.
    cmbPercent->setCurrentText(QStringLiteral("100%"));
    cmbZoomMode->setCurrentText(QStringLiteral("PageWidth"));
}

void frmPrnDecBackEX::Command1_Click()
{
    // Closing a widget by itself normally only hides it, and the session is a member, so the logic
    // is unloaded explicitly.
    session.unloadBack();
    close();
}
