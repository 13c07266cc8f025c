/*
 * Turns a choice of radio button and two page numbers into a list of back pages and hands it on
 * through printRequested. The check itself is done by BackPagesToPrint, which answers with either
 * a message to show or the accepted pages. The page on show and the page count are taken once in
 * the constructor, so a dialog works with those values for its whole life.
 */
#include "decprint/windows/frmPrintBack.h"

#include "decprint/PrintWindowActions.h"
#include "platform/Prompter.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmPrintBack::frmPrintBack(int pageShown, int pageCount, QWidget* parent)
    : QDialog(parent), mPageShown(pageShown), mPageCount(pageCount)
{
    setObjectName(QStringLiteral("frmPrintBack"));
    setWindowTitle(QStringLiteral(u"พิมพ์ใบสลักหลัง"));
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* frame = named(new QGroupBox(this), "Frame1");
    Option5 = named(new QRadioButton(QStringLiteral(u"พิมพ์ทุกหน้า"), frame), "Option5");
    Option3 = named(new QRadioButton(QStringLiteral(u"พิมพ์หน้าปัจจุบัน"), frame), "Option3");
    // All three radio buttons share the frame as parent, which is what makes them exclude each
    // other. Option2 therefore stands beside SSFrame1 and not inside it.
    Option2 = named(new QRadioButton(frame), "Option2");
    Option2->setToolTip(QStringLiteral(u"พิมพ์ตามช่วงหน้า"));
    SSFrame1 = named(new QGroupBox(QStringLiteral(u"พิมพ์ตั้งแต่"), frame), "SSFrame1");
    TDBNumber1 = named(new QSpinBox(SSFrame1), "TDBNumber1");
    TDBNumber2 = named(new QSpinBox(SSFrame1), "TDBNumber2");
    auto* range = new QGridLayout(SSFrame1);
    range->addWidget(new QLabel(QStringLiteral(u"ตั้งแต่หน้า"), SSFrame1), 0, 0);
    range->addWidget(TDBNumber1, 0, 1);
    range->addWidget(new QLabel(QStringLiteral(u"ถึงหน้า"), SSFrame1), 1, 0);
    range->addWidget(TDBNumber2, 1, 1);
    for (QSpinBox* b : {TDBNumber1, TDBNumber2}) {
        // The boxes take 0 to 99999 whatever the page count is; the range is checked against the
        // pages only when Print is pressed.
        b->setRange(0, 99999);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    auto* frameLay = new QVBoxLayout(frame);
    frameLay->addWidget(Option5);
    frameLay->addWidget(Option3);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(Option2);
    rangeRow->addWidget(SSFrame1, 1);
    frameLay->addLayout(rangeRow);
    Check1 = named(new QCheckBox(QStringLiteral(u"พิมพ์ฟอร์มด้วย"), this), "Check1");
    SSCommand1 = named(new QPushButton(QStringLiteral("&Print"), this), "SSCommand1");
    SSCommand2 = named(new QPushButton(QStringLiteral("&Cancel"), this), "SSCommand2");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(Check1);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(buttons);

    Option5->setChecked(true);
    Check1->setChecked(true);
    connect(SSCommand1, &QPushButton::clicked, this, &frmPrintBack::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &frmPrintBack::SSCommand2_Click);
    // Typing a page number chooses the range.
    connect(TDBNumber1, &QSpinBox::valueChanged, this, [this] { Option2->setChecked(true); });
    connect(TDBNumber2, &QSpinBox::valueChanged, this, [this] { Option2->setChecked(true); });
    resize(460, 260);
}

void frmPrintBack::SSCommand2_Click() { reject(); }

void frmPrintBack::SSCommand1_Click()
{
    // The value is the number in the button's name: 2 for the range, 3 for the page on show, 5 for
    // all pages.
    const int option = Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : 5;
    const decprint::PagesToPrint pages =
        decprint::BackPagesToPrint(option, TDBNumber1->value(), TDBNumber2->value(), mPageShown, mPageCount);
    // A message means the choice was refused: nothing is printed and the dialog stays open for a
    // correction.
    if (!pages.message.isEmpty()) {
        platform::MsgBox(pages.message, platform::mb::OKOnly);
        return;
    }
    if (option == 2) {
        // The boxes are set to the range as accepted. With their signals blocked, this does not
        // count as typing a page number.
        const QSignalBlocker b1(TDBNumber1), b2(TDBNumber2);
        TDBNumber1->setValue(pages.first);
        TDBNumber2->setValue(pages.last);
    }
    // The job is a temporary, so a directly connected receiver that needs it after its slot
    // returns must keep a copy.
    emit printRequested(Job{pages.pages, Check1->isChecked()});
}
