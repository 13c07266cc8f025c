/*
 * Edits a caller's connection settings in a small dialog with two radio buttons and a proxy box.
 * The constructor copies AccessType and Proxy from the Inet into the controls; changes then stay
 * in the controls until OK writes both back and accepts, while Cancel only rejects. The dialog
 * keeps a reference, so the Inet must outlive it. Whether the proxy box can be edited is derived
 * in Form_Activate alone, which the constructor, the show event and both radio handlers call.
 */
#include "refdownload/windows/frmSetInetAccess.h"

#include "refdownload/Inet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSetInetAccess::frmSetInetAccess(refdownload::Inet& inet, QWidget* parent) : QDialog(parent), mInet(inet)
{
    setObjectName(QStringLiteral("frmSetInetAccess"));
    setWindowTitle(QStringLiteral("กำหนดการเชื่อมต่อ Internet"));

    Frame1 = new QGroupBox(QStringLiteral("ประเภทการเชื่อมต่อ Internet"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("Direct"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Named Proxy"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(260);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Option1);
    frameLayout->addWidget(Option2);
    frameLayout->addWidget(Text1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame1, 0, 0, 3, 1);
    layout->addWidget(OKButton, 0, 1);
    layout->addWidget(CancelButton, 1, 1);
    layout->setRowStretch(2, 1);

    // The caller's preset: "Direct" for access type 1, "Named Proxy" for any other.
    (mInet.AccessType == 1 ? Option1 : Option2)->setChecked(true);
    Text1->setText(mInet.Proxy);
    // Called by hand because setChecked does not emit clicked, the signal the handlers below are
    // connected to.
    Form_Activate();

    connect(Option1, &QRadioButton::clicked, this, &frmSetInetAccess::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmSetInetAccess::Option2_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmSetInetAccess::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSetInetAccess::CancelButton_Click);
}

void frmSetInetAccess::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmSetInetAccess::Form_Activate() { Text1->setEnabled(!Option1->isChecked()); }
void frmSetInetAccess::Option1_Click() { Form_Activate(); }
void frmSetInetAccess::Option2_Click() { Form_Activate(); }

void frmSetInetAccess::OKButton_Click()
{
    // A type other than 1 was shown as "Named Proxy" and comes back as 2: a preset of 3 becomes 2
    // on OK.
    mInet.AccessType = Option1->isChecked() ? 1 : 2;
    // Stored for "Direct" as well, so a proxy typed earlier is kept for a later switch back.
    mInet.Proxy = Text1->text();
    accept();
}

void frmSetInetAccess::CancelButton_Click() { reject(); }
