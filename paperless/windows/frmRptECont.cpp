/*
 * Lists E-Container records in a read-only grid and lets the user narrow them by a Ref. no. range,
 * preview them as printed pages or export them to an HTML file. The constructor only lays out the
 * window; Form_Load runs the opening query and Refresh replaces it with the range query. Both fill
 * the one model TData1, which the grid, the preview and the export all read, so a range typed but
 * not refreshed affects none of them. Each handler does its work inside Step, under its own
 * procedure name.
 */
#include "paperless/windows/frmRptECont.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "paperless/EContainerReport.h"
#include "platform/Prompter.h"
#include "ui/PreviewShell.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

QString proc(const char* name) { return QStringLiteral("(Form) frmRptECont::Sub ") + QLatin1String(name); }
// Twips to pixels at 96 dpi (1440 / 96 = 15), with the fraction dropped: 11652 gives 776, not
// 776.8.
int Pixels(int twips) { return twips / 15; }

void Run(RecordsetListModel& list, const EContainerReport::Query& q)
{
    // The query's values travel as parameters beside the SQL text instead of being written into
    // it.
    list.SetQuery(core::OwnConn(), q.sql, q.params);  // only the columns it shows
}

// The print preview of the list: the pages of the list as currently shown.
class EContainerPreview : public PreviewShell {
public:
    EContainerPreview(const RecordsetListModel& list, QString header, QString footer, QWidget* parent)
        : PreviewShell(ShellOptions(), parent), mList(list), mHeader(std::move(header)), mFooter(std::move(footer))
    {
        setObjectName(QStringLiteral("EContainerPreview"));
        vp.setKeepPagesSmall(true);  // as long as the list
    }
    void Activate()
    {
        // Starts again at the first page before composing.
        CurPage = 1;
        ComposeFirst();
    }
    // Composes from the rows already in the model, without a query of its own, and keeps the
    // result as the page count.
    void DoDocument() override { TPage = qint16(EContainerReport::ComposePages(vp, mList, mHeader, mFooter)); }

private:
    static Options ShellOptions()
    {
        Options o;
        o.formName = QStringLiteral("frmRptECont");
        o.caption = QStringLiteral("E-Container report");
        o.closeName = QStringLiteral("Command1");
        return o;
    }
    // Held by reference, so the list must outlive the preview; the modal run in Command2_Click
    // keeps to this.
    const RecordsetListModel& mList;
    QString mHeader;
    QString mFooter;
};

}  // namespace

frmRptECont::frmRptECont(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRptECont"));
    setWindowTitle(QStringLiteral("รายงาน E-Container"));
    // The grid's width plus 8 pixels: 776 + 8 = 784.
    resize(Pixels(11652) + 8, Pixels(6500));

    TData1 = new RecordsetListModel(EContainerReport::Columns(), this);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(TData1);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setGeometry(0, Pixels(120), Pixels(11652), Pixels(5412));
    for (int i = 0; i < TData1->Columns().size(); ++i)
        TDBGrid1->setColumnWidth(i, Pixels(TData1->Columns()[i].twips));

    const int top = Pixels(5880);
    auto* from = new QLabel(QStringLiteral("From Ref. no."), this);
    from->setGeometry(Pixels(240), top, Pixels(1200), 24);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Pixels(1440), top, Pixels(1212), 24);
    auto* to = new QLabel(QStringLiteral("To Ref. no."), this);
    to->setGeometry(Pixels(2760), top, Pixels(1200), 24);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(Pixels(3960), top, Pixels(1212), 24);
    // Takes the pointer by reference so that the member itself is set. Buttons are 104 pixels wide
    // (1572 / 15), and lefts of 5760 and 7560 become 384 and 504, which leaves a gap of 16.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, int left) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(Pixels(left), top, Pixels(1572), Pixels(492));
    };
    button(Command3, "Command3", QStringLiteral("Refresh"), 5760);
    button(Command2, "Command2", QStringLiteral("Print preview"), 7560);
    button(Command1, "Command1", QStringLiteral("Export to file"), 9360);
    connect(Command3, &QPushButton::clicked, this, &frmRptECont::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRptECont::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRptECont::Command1_Click);
}

void frmRptECont::Form_Load()
{
    Step(proc("Form_Load"), 10000, [this] { Run(*TData1, EContainerReport::OpeningQuery()); });
}

void frmRptECont::Command3_Click()
{
    // Both bounds go on exactly as typed, even when empty; nothing is checked here.
    Step(proc("Command3_Click"), 10000,
         [this] { Run(*TData1, EContainerReport::RangeQuery(Text1->text(), Text2->text())); });
}

void frmRptECont::Command2_Click()
{
    Step(proc("Command2_Click"), 10000, [this] {
        // Header and footer are built again on each click, before the preview takes its own
        // copies.
        PageHeaderText = EContainerReport::PageHeader(EContainerReport::ReportUserId(core::OwnConn()));
        PageFooterText = EContainerReport::PageFooter();
        EContainerPreview preview(*TData1, PageHeaderText, PageFooterText, this);
        // Keeps the preview a window of its own although this form is its parent; it must be set
        // before showing, as changing window flags hides a widget.
        preview.setWindowFlag(Qt::Window, true);
        PreviewShell::RunModal(preview, this, [&] { preview.Activate(); });
    });
}

void frmRptECont::Command1_Click()
{
    Step(proc("Command1_Click"), 10000, [this] {
        // With no rows it leaves before the file is touched.
        if (TData1->rowCount() < 1) {
            platform::MsgBox(QStringLiteral("ไม่มีข้อมูล"), platform::mb::OKOnly);
            return;
        }
        const QString file = QDir(core::state().mAppPath).filePath(QStringLiteral("test.html"));
        // A failed write is raised as an error, which also skips the success message below.
        if (!EContainerReport::WriteHtml(*TData1, file))
            throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Permission denied"));
        platform::MsgBox(QStringLiteral("Export to file : ") + QDir::toNativeSeparators(file)
                             + QStringLiteral(" เรียบร้อยแล้ว"),
                         platform::mb::OKOnly | platform::mb::Information);
    });
}
