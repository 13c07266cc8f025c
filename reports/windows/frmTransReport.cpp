/*
 * Runs the dialog that picks an exporter, a date range and a filing option, then either previews
 * the short report or exports it as an .xlsx workbook. The constructor builds the controls and
 * ends with Form_Load, which sets their starting values. The preview path copies the controls into
 * members through Reference and hands them to a report window, while the export path reads the
 * controls directly. The export remembers its folder in the user settings for the next time.
 */
#include "reports/windows/frmTransReport.h"
#include "ui/WindowFit.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"
#include "platform/WriteFailure.h"
#include "reports/TransReportSql.h"
#include "reports/TransReportWorkbook.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "ui/ModalDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kProcLoad = QStringLiteral("(Form) frmTransReport::Sub Form_Load");
const QString kProcPrev = QStringLiteral("(Form) frmTransReport::Sub cmdPrintPrev_Click");
// The folder the workbook was last written into (per user).
const QString kSettingsApp = QStringLiteral("WEXIL");
// Section and key are used for both reading and saving the export folder, so changing one of them
// makes the folder remembered so far unreachable.
const QString kSettingsSection = QStringLiteral("TRANSREPORT");
const QString kExportFolderKey = QStringLiteral("EXPORTDIR");
}  // namespace

frmTransReport::frmTransReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransReport"));
    setWindowTitle(QStringLiteral("Transaction Short Report"));
    Frame1 = new QGroupBox(QStringLiteral("Search"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = new QLabel(QStringLiteral("Exporter Code"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    dtcExporter = new QComboBox(Frame1);
    dtcExporter->setObjectName(QStringLiteral("dtcExporter"));
    dtcExporter->setEditable(true);
    Label1 = new QLabel(QStringLiteral("Send Date From"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtpStart = new QDateEdit(Frame1);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpStart->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpStart->setCalendarPopup(true);
    Label2 = new QLabel(QStringLiteral("Send Date To"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    dtpEnd = new QDateEdit(Frame1);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpEnd->setCalendarPopup(true);
    Frame2 = new QGroupBox(QStringLiteral("Option"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optAll = new QRadioButton(QStringLiteral("All"), Frame2);
    optAll->setObjectName(QStringLiteral("optAll"));
    optPaperless = new QRadioButton(QStringLiteral("Paperless"), Frame2);
    optPaperless->setObjectName(QStringLiteral("optPaperless"));
    optManual = new QRadioButton(QStringLiteral("Manual"), Frame2);
    optManual->setObjectName(QStringLiteral("optManual"));
    // Buttons in a QDialog are auto-default unless told otherwise, and then Enter in a field would
    // press one of them. Turning that off means a report starts only when its button is pressed.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdPrintPrev = button("cmdPrintPrev", QStringLiteral("Print Preview"));
    cmdExport = button("cmdExport", QStringLiteral("Export To .xls"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));

    auto* opts = new QHBoxLayout(Frame2);
    for (QRadioButton* r : {optAll, optPaperless, optManual})
        opts->addWidget(r);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(dtcExporter, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(dtpStart, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(dtpEnd, 2, 1);
    grid->addWidget(Frame2, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPrintPrev, cmdExport, cmdCancel})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(buttons);
    // Wide enough for its title bar to show the title whole.
    setMinimumWidth(ui::TitleBarWidth(windowTitle(), font()));

    connect(cmdPrintPrev, &QPushButton::clicked, this, &frmTransReport::cmdPrintPrev_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTransReport::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTransReport::cmdCancel_Click);
    // Must stay last: Form_Load uses the combo box, date fields and radio buttons through pointers
    // that are null until the code above has created them.
    Form_Load();
}

// The window lives on the stack for the length of the modal run, so each opening starts from the
// defaults of Form_Load and nothing typed earlier carries over.
void frmTransReport::ShowModal(QWidget* parent)
{
    frmTransReport w(parent);
    ui::ExecDialog(w);
}

// Refills the exporter list from the distinct codes in SHORT_HDR and resets the other controls.
// The resets stand outside the query step, so they do not depend on the rows read.
void frmTransReport::Form_Load()
{
    dtcExporter->clear();
    Step(kProcLoad, 10005, [&] {
        platform::Recordset rs =
            core::state().mConnOwn->Query(QStringLiteral("select  DISTINCT CMCODE from SHORT_HDR"));
        for (; !rs.IsEOF(); rs.MoveNext())
            dtcExporter->addItem(MyFunc::dfStr(rs.Field(0)));
    });
    // Qt makes the first item added to an empty combo box the current one. Clearing both index and
    // text leaves the exporter blank instead of preselecting the first code.
    dtcExporter->setCurrentIndex(-1);
    dtcExporter->setEditText(QString());
    dtpStart->setDate(platform::Clock::today());
    dtpEnd->setDate(platform::Clock::today());
    optAll->setChecked(true);
}

// Takes a snapshot of the controls for the preview, so the range check, its message and the report
// all work on the same values.
void frmTransReport::Reference()
{
    // The three radio buttons share Frame2 as parent and so exclude each other; when neither of
    // the first two is checked, the option is 3, Manual.
    mOption = optAll->isChecked() ? 1 : optPaperless->isChecked() ? 2 : 3;
    mExporter = dtcExporter->currentText();
    mStart = dtpStart->date();
    mEnd = dtpEnd->date();
}

void frmTransReport::cmdPrintPrev_Click()
{
    Reference();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    // Equal dates pass, so a single day can be reported: the defaults, today and today, are a
    // valid range.
    if (mStart > mEnd) {
        platform::MsgBox(QStringLiteral(u"วันที่เริ่มของ Send Date To: ") + mStart.toString(fmt)
                             + QStringLiteral(u" ต้องน้อยกว่า  วันที่สิ้นสุด : ") + mEnd.toString(fmt),
                         platform::mb::OKOnly);
        return;
    }
    Step(kProcPrev, 10030, [&] {
        frmPrnDoc1Mod report(this);
        report.setWindowFlag(Qt::Window, true);
        const platform::DbKind kind = core::dialect().kind();
        report.Export_Code = mExporter;
        report.SelOpt = mOption;
        // The bounds are built for the database kind in use, with the flag false for the start and
        // true for the end of the range. The plain dates are handed over separately in dateFrom
        // and dateTo.
        report.Date_From = reports::DateBound(kind, mStart, false);
        report.Date_To = reports::DateBound(kind, mEnd, true);
        report.dateFrom = mStart;
        report.dateTo = mEnd;
        // Comes after the assignments above, so the report has its exporter, option and dates by
        // the time it loads.
        report.Form_Load();
        // A set hook receives the loaded report in place of the modal preview. The report is a
        // local object, so the hook must not keep the reference after it returns.
        if (ShowReport) {
            ShowReport(report);
            return;
        }
        PreviewShell::RunModal(report, this, [&] { report.Form_Activate(); });
    });
}

void frmTransReport::cmdExport_Click()
{
    const qint16 option = optAll->isChecked() ? 1 : optPaperless->isChecked() ? 2 : 3;
    try {
        const auto rows = reports::TransWorkbookRows(core::dialect().kind(), dtcExporter->currentText(), option,
                                                     dtpStart->date(), dtpEnd->date());
        // An empty result ends here, before the user is asked for a file name.
        if (rows.isEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่มีข้อมูล Transaction"), platform::mb::OKOnly | platform::mb::Critical);
            return;
        }
        // Written where the user chooses, the folder chosen last offered first (the program
        // folder until one was chosen, and when the one chosen last is no longer a folder).
        const QString lastFolder = platform::PickerStartFolder(
            platform::GetSetting(kSettingsApp, kSettingsSection, kExportFolderKey), platform::ProgramFolder());
        QString path = platform::prompter().saveFile(QStringLiteral("Export To .xls"),
                                                     QDir(lastFolder).filePath(reports::TransWorkbookFileName()),
                                                     {{QStringLiteral(u"แฟ้ม Excel"), QStringLiteral("*.xlsx")}});
        if (path.isEmpty())
            return;
        // A name without the ending gets it: "june" becomes "june.xlsx", while "JUNE.XLSX" stays
        // as typed because the comparison ignores case.
        if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        // Has its own handler so that a failed write is reported with its path; in the outer
        // handler it would end as silently as a failed read.
        try {
            reports::WriteTransWorkbook(rows, path);
        } catch (const platform::Error&) {
            platform::MsgBox(platform::WriteFailureText(path), platform::mb::OKOnly | platform::mb::Critical);
            return;
        }
        // Reached only after a successful write, so a cancelled or failed export leaves the
        // remembered folder as it was.
        platform::SaveSetting(kSettingsApp, kSettingsSection, kExportFolderKey,
                              QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        // The callback below captures this text by value and calls only static functions, so it
        // needs neither this window nor its locals when it runs late.
        const QString shown = QDir::toNativeSeparators(path);
        platform::MsgBox(SavedText(shown), platform::mb::OKOnly | platform::mb::Information);
        // The opener may find no program only after this window has closed.
        reports::OpenWorkbookFile(path, [shown] {
            platform::MsgBox(NotOpenedText(shown), platform::mb::OKOnly | platform::mb::Information);
        });
    } catch (const platform::Error&) {
        // A database failure while reading the rows ends the export without a message.
    }
}

void frmTransReport::cmdCancel_Click() { reject(); }

QString frmTransReport::SavedText(const QString& path) { return QStringLiteral(u"บันทึก file ไว้ที่ : ") + path; }

QString frmTransReport::NotOpenedText(const QString& path)
{
    return QStringLiteral(u"ไม่พบโปรแกรมที่เปิดไฟล์ได้ ไฟล์ถูกบันทึกไว้ที่ : ") + path;
}
