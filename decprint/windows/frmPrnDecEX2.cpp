/*
 * Lets the user choose which pages of the attachment sheet to print and hands the answer back
 * through mJob, which ShowModal empties before a showing and returns after it. Mouse presses in
 * the range frame reach eventFilter and select the range option for the user. Print sends the
 * choice to AttachPagesToPrint and closes the dialog when no message comes back; Cancel leaves
 * mJob empty.
 */
#include "decprint/windows/frmPrnDecEX2.h"

#include "decprint/attach/AttachSheet.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmPrnDecEX2::frmPrnDecEX2(int currentPage, int lastPage, QWidget* parent)
    : QDialog(parent), mCurrentPage(currentPage), mLastPage(lastPage)
{
    setObjectName(QStringLiteral("frmPrnDecEX2"));
    setWindowTitle(QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก รายละเอียด"));
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label3 = new QLabel(QStringLiteral(u"พิมพ์ใบต่อ"), this);
    named(Label3, "Label3");
    Option1 = new QRadioButton(QStringLiteral(u"พิมพ์ใบต่อทุกหน้า"), this);
    named(Option1, "Option1");
    Option3 = new QRadioButton(QStringLiteral(u"พิมพ์หน้าปัจจุบัน"), this);
    named(Option3, "Option3");
    Option2 = new QRadioButton(this);
    named(Option2, "Option2");
    Option2->setToolTip(QStringLiteral(u"พิมพ์ตามช่วงหน้า"));
    SSFrame1 = new QGroupBox(this);
    named(SSFrame1, "SSFrame1");
    TDBNumber1 = new QSpinBox(SSFrame1);
    named(TDBNumber1, "TDBNumber1");
    TDBNumber2 = new QSpinBox(SSFrame1);
    named(TDBNumber2, "TDBNumber2");
    for (QSpinBox* b : {TDBNumber1, TDBNumber2}) {
        b->setRange(0, 9999);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
        b->installEventFilter(this);
        // A spin box's text area is a line edit of its own that receives the mouse presses, so the
        // filter goes on both widgets.
        b->findChild<QLineEdit*>()->installEventFilter(this);
    }
    SSFrame1->installEventFilter(this);
    auto* range = new QHBoxLayout(SSFrame1);
    range->addWidget(new QLabel(QStringLiteral(u"ตั้งแต่หน้า"), SSFrame1));
    range->addWidget(TDBNumber1);
    range->addWidget(new QLabel(QStringLiteral(u"ถึงหน้า"), SSFrame1));
    range->addWidget(TDBNumber2);
    Check1 = new QCheckBox(QStringLiteral(u"พิมพ์ฟอร์มด้วย"), this);
    named(Check1, "Check1");
    SSCommand1 = new QPushButton(QStringLiteral("&Print"), this);
    named(SSCommand1, "SSCommand1");
    SSCommand2 = new QPushButton(QStringLiteral("&Cancel"), this);
    named(SSCommand2, "SSCommand2");

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(Option2);
    rangeRow->addWidget(SSFrame1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label3);
    lay->addWidget(Option1);
    lay->addWidget(Option3);
    lay->addLayout(rangeRow);
    lay->addWidget(Check1);
    lay->addLayout(buttons);

    // The current page is the starting choice, so pressing Print at once asks for mCurrentPage
    // without the form.
    Option3->setChecked(true);
    Check1->setChecked(false);
    connect(SSCommand1, &QPushButton::clicked, this, &frmPrnDecEX2::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &frmPrnDecEX2::SSCommand2_Click);
    resize(380, 230);
}

// Picks the range option on a mouse press; the parent test matches the line edits inside the spin
// boxes. The event is passed on rather than swallowed, so the press still places the cursor.
bool frmPrnDecEX2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == SSFrame1)
            SSFrame1_Click();
        else if (watched == TDBNumber1 || watched->parent() == TDBNumber1)
            TDBNumber1_Click();
        else if (watched == TDBNumber2 || watched->parent() == TDBNumber2)
            TDBNumber2_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrnDecEX2::SSFrame1_Click() { Option2->setChecked(true); }
void frmPrnDecEX2::TDBNumber1_Click() { Option2->setChecked(true); }
void frmPrnDecEX2::TDBNumber2_Click() { Option2->setChecked(true); }
void frmPrnDecEX2::SSCommand2_Click() { reject(); }

std::optional<frmPrnDecEX2::Job> frmPrnDecEX2::ShowModal()
{
    // Without this, Cancel on a second showing would return the job of the first.
    mJob.reset();
    ui::ExecDialog(*this);
    return mJob;
}

void frmPrnDecEX2::SSCommand1_Click()
{
    using Range = decprint::AttachPrintRange;
    // The range is the fallback when neither other button is checked. With Option2 checked and 2
    // and 3 in the boxes, AttachPagesToPrint gets the choice Range with 2 and 3, plus mCurrentPage
    // and mLastPage.
    const Range::Choice choice = Option1->isChecked()   ? Range::AllPages
                                 : Option3->isChecked() ? Range::CurrentPage
                                                        : Range::Range;
    const Range range =
        decprint::AttachPagesToPrint(choice, TDBNumber1->value(), TDBNumber2->value(), mCurrentPage, mLastPage);
    if (!range.message.isEmpty()) {
        platform::MsgBox(range.message, platform::mb::OKOnly);
        return;  // nothing printed; the dialog stays open for a correction
    }
    // The returned limits go into the boxes just for a range, so the other choices leave typed
    // numbers alone.
    if (choice == Range::Range) {
        TDBNumber1->setValue(range.first);
        TDBNumber2->setValue(range.last);
    }
    // The job is stored before accept() ends the modal loop, because ShowModal returns mJob right
    // after it.
    mJob = Job{range.pages, choice == Range::CurrentPage, Check1->isChecked()};
    accept();
}
