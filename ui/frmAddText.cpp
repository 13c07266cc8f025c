/*
 * Builds a fixed-size dialog at set positions, without a layout, and turns the button pressed into
 * an optional string: a value, possibly empty, after OK and none after Cancel.
 */
#include "ui/frmAddText.h"

#include "ui/ModalDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Positions are kept in twips, 15 to a pixel.
int px(int twips) { return (twips + 7) / 15; }

// Each number is rounded to the nearest pixel by itself: a height of 372 twips is 24.8 pixels, and
// (372 + 7) / 15 gives 25.
QRect twips(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

}  // namespace

frmAddText::frmAddText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddText"));
    setWindowTitle(QStringLiteral(u"เพิ่มข้อความ"));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    setFixedSize(px(7530), px(2460));

    LABEL1 = new QLabel(QStringLiteral(u"ข้อความ"), this);
    LABEL1->setObjectName(QStringLiteral("LABEL1"));
    LABEL1->setGeometry(twips(120, 240, 1212, 252));

    // The box starts out holding the word Text1, which OK returns if nothing replaces it.
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(120, 600, 7332, 372));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(twips(2280, 1560, 1215, 375));

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(twips(3960, 1560, 1215, 375));

    connect(OKButton, &QPushButton::clicked, this, &frmAddText::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAddText::CancelButton_Click);
}

void frmAddText::OKButton_Click()
{
    // Taken before done() closes the dialog, so the answer is already there for whoever waits on
    // it.
    mAnswer = Text1->text();
    done(QDialog::Accepted);
}

void frmAddText::CancelButton_Click()
{
    mAnswer = std::nullopt;
    done(QDialog::Rejected);
}

void frmAddText::ShowModally() { ui::ExecDialog(*this); }
