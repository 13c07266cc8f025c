/*
 * Builds the print window's controls and carries values between them and the logic object kept in
 * the window's session. Values go in through Form_Activate, which copies the reference number and
 * one check box before handing over to the logic. They come back through showState, which
 * overwrites the controls with whatever the logic holds.
 */
#include "decprint/frmPrintDecEX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace {

// Returning the same pointer type lets creation, naming and assignment to a typed member stand in
// one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

frmPrintDecEX::frmPrintDecEX(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrintDecEX"));
    setWindowTitle(QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก"));
    auto* grid = new QGridLayout(this);
    txtRefNo = named(new QLineEdit(this), "txtRefNo");
    Check3 = named(new QCheckBox(QStringLiteral(u"พิมพ์ชื่อบริษัท Shipping"), this), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral(u"พิมพ์ Status Code ด้วย"), this), "Check4");
    Command2 = named(new QPushButton(this), "Command2");
    Command6 = named(new QPushButton(QStringLiteral(u"พิมพ์ใบกำกับฯ ทางอากาศ"), this), "Command6");
    Command7 = named(new QPushButton(QStringLiteral(u"บันทึกการตั้งค่าไปยังบริษัทอื่น"), this), "Command7");
    SSCommand1 = named(new QPushButton(this), "SSCommand1");
    LABEL1_4 = named(new QLabel(this), "LABEL1_4");
    cmbPercent = named(new QComboBox(this), "cmbPercent");
    cmbPercent->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("400%")});
    cmbZoomMode = named(new QComboBox(this), "cmbZoomMode");
    cmbZoomMode->addItems({QStringLiteral("Percentage"), QStringLiteral("Thumbnail"), QStringLiteral("TwoPages"),
                           QStringLiteral("WholePage"), QStringLiteral("PageWidth"), QStringLiteral("Stretch")});
    QWidget* row[] = {txtRefNo, Check3, Check4, Command2, Command6, Command7, SSCommand1, LABEL1_4, cmbPercent, cmbZoomMode};
    // Five widgets to a grid row: LABEL1_4 at index 7 lands in row 1, column 2.
    for (int i = 0; i < int(std::size(row)); ++i)
        grid->addWidget(row[i], i / 5, i % 5);
    // Loads the logic now, because showState returns without doing anything while none is loaded.
    logic();
    showState();
}

void frmPrintDecEX::Form_Activate()
{
    decprint::PrintDecEX& p = logic();
    // Typed values are taken only while TPage is 0; after that the logic's own values stand, and
    // showState puts its Check4 back into the box.
    if (p.w.TPage == 0) {
        p.w.txtRefNo = txtRefNo->text();
        p.w.opt.Check4 = Check4->isChecked() ? 1 : 0;
    }
    p.Form_Activate();
    showState();
    // Activation can leave the logic unloaded, and then the window closes too.
    if (!p.loaded())
        close();
}

void frmPrintDecEX::showState()
{
    // Checked before calling logic(), which would otherwise load the logic again just to display
    // it.
    if (!session.printLoaded())
        return;
    decprint::PrintDecEX& p = logic();
    Check3->setVisible(p.Check3Visible);
    Check3->setChecked(p.w.opt.Check3 != 0);
    Check4->setChecked(p.w.opt.Check4 != 0);
    Command2->setVisible(p.Command2Visible);
    Command6->setVisible(p.Command6Visible);
    Command7->setVisible(p.Command7Visible);
    SSCommand1->setEnabled(p.SSCommand1Enabled);
    LABEL1_4->setText(p.customerLabel);
    // An empty value keeps the current choice; so does a text that matches no item, since the list
    // is not editable.
    if (!p.cmbPercent.isEmpty())
        cmbPercent->setCurrentText(p.cmbPercent);
    if (!p.cmbZoomMode.isEmpty())
        cmbZoomMode->setCurrentText(p.cmbZoomMode);
    if (p.settingsLocked)
        for (QWidget* wdg : findChildren<QWidget*>()) {
            // Under the lock the percentage list stays usable, while the zoom mode list and both
            // check boxes are disabled.
            if (qobject_cast<QCheckBox*>(wdg) || (qobject_cast<QComboBox*>(wdg) && wdg != cmbPercent))
                wdg->setEnabled(false);
        }
}
