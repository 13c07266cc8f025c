/*
 * Lets the user choose declaration pages, extras and copies, and turns the choice into one print
 * job that a caller gets from ShowModal. Print and Save to PDF both build the job through
 * ChosenJob, which tests the database, the air slip and the page choice in that order. The PDF
 * path is added to a finished job afterwards. mJob carries the answer from the button handlers to
 * ShowModal and stays empty when the dialog is closed or the choice is refused.
 */
#include "decprint/windows/frmPrnDecEX.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "core/modAutoErrHandler.h"
#include "decprint/PrintWindowActions.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kLinePrint = 23005;
constexpr int kLineSave = 23010;

QString procOf(const char* name) { return QStringLiteral("(Form) frmPrn::") + QLatin1String(name); }

}  // namespace

// The default declaration has a null data pointer, so ChosenJob answers nothing at its first test.
frmPrnDecEX::frmPrnDecEX() : frmPrnDecEX(Declaration()) {}

frmPrnDecEX::frmPrnDecEX(const Declaration& declaration, QWidget* parent) : QDialog(parent), mDecl(declaration)
{
    setObjectName(QStringLiteral("frmPrnDecEX"));
    setWindowTitle(QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก"));
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* frame = named(new QGroupBox(this), "Frame1");
    Option5 = named(new QRadioButton(QStringLiteral(u"พิมพ์ใบต้นและใบต่อทุกหน้า"), frame), "Option5");
    Option3 = named(new QRadioButton(QStringLiteral(u"พิมพ์หน้าปัจจุบัน"), frame), "Option3");
    Option1 = named(new QRadioButton(QStringLiteral(u"พิมพ์ใบต่อทุกหน้า"), frame), "Option1");
    Option4 = named(new QRadioButton(QStringLiteral(u"พิมพ์ใบต้น"), frame), "Option4");
    // Option2 sits in another layout row but has the same parent as the other four radio buttons,
    // which is what makes Qt treat the five as one exclusive choice.
    Option2 = named(new QRadioButton(frame), "Option2");
    Option2->setToolTip(QStringLiteral(u"พิมพ์ตามช่วงหน้า"));
    SSFrame1 = named(new QGroupBox(QStringLiteral(u"พิมพ์ใบต่อ"), frame), "SSFrame1");
    TDBNumber1 = named(new QSpinBox(SSFrame1), "TDBNumber1");
    TDBNumber2 = named(new QSpinBox(SSFrame1), "TDBNumber2");
    auto* range = new QGridLayout(SSFrame1);
    range->addWidget(named(new QLabel(QStringLiteral(u"ตั้งแต่หน้า"), SSFrame1), "LABEL1"), 0, 0);
    range->addWidget(TDBNumber1, 0, 1);
    range->addWidget(named(new QLabel(QStringLiteral(u"ถึงหน้า"), SSFrame1), "Label2"), 0, 2);
    range->addWidget(TDBNumber2, 0, 3);
    for (QSpinBox* b : {TDBNumber1, TDBNumber2}) {
        b->setRange(0, 99999);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A change of either number picks the range option, so typing a page is enough.
        connect(b, &QSpinBox::valueChanged, this, [this] { Option2->setChecked(true); });
    }
    auto* frameLay = new QVBoxLayout(frame);
    for (QRadioButton* r : {Option5, Option3, Option1, Option4})
        frameLay->addWidget(r);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(Option2);
    rangeRow->addWidget(SSFrame1, 1);
    frameLay->addLayout(rangeRow);

    Check2 = named(new QCheckBox(QStringLiteral(u"พิมพ์ใบสลักหลังด้วย"), this), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral(u"พิมพ์เอกสารแนบท้ายด้วย"), this), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral(u"พิมพ์ใบกำกับการขนย้ายสินค้าทางอากาศยาน"), this), "Check4");
    Check1 = named(new QCheckBox(QStringLiteral(u"พิมพ์ฟอร์มด้วย"), this), "Check1");
    TDBNumber3 = named(new QSpinBox(this), "TDBNumber3");
    TDBNumber3->setRange(1, 99999);
    TDBNumber3->setValue(1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(named(new QLabel(QStringLiteral(u"จำนวนชุด"), this), "Label4"));
    copies->addWidget(TDBNumber3);
    copies->addStretch(1);

    SSCommand1 = named(new QPushButton(QStringLiteral("&Print"), this), "SSCommand1");
    SSCommand2 = named(new QPushButton(QStringLiteral("&Close"), this), "SSCommand2");
    SSCommand3 = named(new QPushButton(QStringLiteral("&Save to PDF"), this), "SSCommand3");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {SSCommand1, SSCommand3, SSCommand2})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    for (QCheckBox* c : {Check2, Check3, Check4, Check1})
        left->addWidget(c);
    left->addLayout(copies);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(buttons);

    Option5->setChecked(true);
    connect(SSCommand1, &QPushButton::clicked, this, &frmPrnDecEX::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &frmPrnDecEX::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &frmPrnDecEX::SSCommand3_Click);
    // clicked comes from the user's clicks and not from setChecked, so code that ticks Check2
    // leaves Check3 alone.
    connect(Check2, &QCheckBox::clicked, this, &frmPrnDecEX::Check2_Click);
    resize(520, 380);
}

// The memo sheets follow the back pages at each click, yet Check3 can still be changed afterwards:
// ticking Check2 and then clearing Check3 gives a job with back pages and no memo sheets.
void frmPrnDecEX::Check2_Click() { Check3->setChecked(Check2->isChecked()); }

void frmPrnDecEX::SSCommand2_Click() { reject(); }

std::optional<frmPrnDecEX::Job> frmPrnDecEX::ShowModal()
{
    // Drops the answer of an earlier showing, so leaving by Close returns nothing instead of the
    // old job.
    mJob.reset();
    ui::ExecDialog(*this);
    return mJob;
}

// The dialog closes even when ChosenJob refuses; mJob is then empty and ShowModal returns nothing.
void frmPrnDecEX::SSCommand1_Click()
{
    mJob = ChosenJob();
    accept();
}

std::optional<frmPrnDecEX::Job> frmPrnDecEX::ChosenJob()
{
    if (!mDecl.data)
        return std::nullopt;
    const QString proc = procOf("Function PrintDoc");
    // The air slip only for a numbered, not cancelled air declaration.
    if (Check4->isChecked()) {
        bool air = false;
        // The database test above must stay first, because this step dereferences mDecl.data. When
        // the step fails, the job is given up without the message below.
        if (!Step(proc, kLinePrint, [&] { air = decprint::IsAirDeclaration(*mDecl.data, mDecl.refno); }))
            return std::nullopt;
        if (!air) {
            platform::MsgBox(QStringLiteral(u"ไม่ใช่ใบขนทางอากาศ ไม่ต้องพิมพ์ใบกำกับฯทางอากาศ"), platform::mb::OKOnly);
            return std::nullopt;
        }
    }
    // Maps the radio buttons to the option number of DecPagesToPrint; 5, all pages, is what
    // remains when the other four are unchecked. With Option2 checked and 2 and 4 in the boxes,
    // the call starts with 2, 2, 4.
    const int option = Option4->isChecked()   ? 4
                       : Option1->isChecked() ? 1
                       : Option3->isChecked() ? 3
                       : Option2->isChecked() ? 2
                                              : 5;
    const decprint::PagesToPrint pages =
        decprint::DecPagesToPrint(option, TDBNumber1->value(), TDBNumber2->value(), mDecl.currentPage, mDecl.pageCount);
    if (!pages.message.isEmpty()) {
        platform::MsgBox(pages.message, platform::mb::OKOnly);
        return std::nullopt;
    }
    if (option == 2) {
        // Writes the returned limits back into the boxes; the blockers keep valueChanged from
        // running the option handler meanwhile.
        const QSignalBlocker b1(TDBNumber1), b2(TDBNumber2);
        TDBNumber1->setValue(pages.first);
        TDBNumber2->setValue(pages.last);
    }
    return Job{pages.pages,
               Check2->isChecked(),
               Check3->isChecked(),
               Check4->isChecked(),
               Check1->isChecked(),
               TDBNumber3->value(),
               QString()};
}

// Works through PDF program, folder and file name before looking at the page choice, and a failure
// up to there returns with the dialog still open.
void frmPrnDecEX::SSCommand3_Click()
{
    const core::ProgramState& s = core::state();
    // Every PDF program the settings may name ends in the page layer's PDF writer; this dialog
    // serves the one named "PDFCreator".
    if (s.mAutoPDFProgram != QLatin1String("PDFCreator")) {
        SSCommand3->setText(QStringLiteral(u"ไม่มี PDFCreator"));
        return;
    }
    // A missing entry reads as 1, and the value changes nothing here but the button's text. The
    // file name is appended directly, so mAppPath has to end with a separator.
    const bool v2 = mdINIBas::GetPrivateProfileString(QStringLiteral("EXPORT"), QStringLiteral("PDFCreatorVersion"),
                                                      QStringLiteral("1"), s.mAppPath + QStringLiteral("mirkav.ini"))
                    == QLatin1String("2");
    SSCommand3->setText(v2 ? QStringLiteral("Save to PDFCreator V.2.x") : QStringLiteral("Save to PDFCreator V.1.7.2"));

    DirName.clear();
    DirName = platform::prompter().folder(QStringLiteral("Save to PDF"), QString());
    if (DirName.isEmpty())
        return;
    const QString folder = DirName.trimmed();
    if (!QFileInfo(folder).isDir()) {
        platform::MsgBox(QStringLiteral(u"ชื่อ directory ไม่ถูกต้อง"), platform::mb::Information | platform::mb::OKOnly);
        return;
    }
    if (!mDecl.data)
        return;
    decprint::PdfNameOf name;
    if (!Step(procOf("Sub SSCommand3_Click"), kLineSave,
              [&] { name = decprint::DeclarationPdfName(*mDecl.data, mDecl.refno); }))
        return;
    if (!name.found || name.fileName.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Ref.no. : ") + mDecl.refno, platform::mb::OKOnly);
        return;
    }
    mJob = ChosenJob();
    // Joins folder and name, so C:/out and A.pdf give C:/out/A.pdf. A refused choice has no job to
    // take the path, and the dialog then closes without an answer.
    if (mJob)
        mJob->pdfPath = QDir(folder).absoluteFilePath(name.fileName);
    accept();
}
