/*
 * Builds and fills the about box, and starts the Windows System Information program on request.
 * ShowAbout is the entry: it creates the single window, has Form_Load fill the labels, then places
 * and shows it, or just raises the one already open. The constructor only lays out controls, so
 * Form_Load must run before the window is shown. The System Information button looks for the
 * program through two registry values and ends in a message when nothing could be started.
 */
#include "shell/windows/frmAbout.h"

#include "ui/WindowFit.h"

#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "shell/AboutInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Builds the procedure name handed to Step, for example "(Form) frmAbout::Sub Form_Load".
QString sub(const char* name) { return QStringLiteral("(Form) frmAbout::Sub ") + QLatin1String(name); }

platform::Connection& own() { return core::OwnConn(); }

// Holds the one open box. QPointer turns null by itself when the window is deleted, so ShowAbout
// never sees a dangling pointer and creates a fresh window next time.
QPointer<frmAbout>& openAbout()
{
    static QPointer<frmAbout> window;
    return window;
}

// Refuses an empty path before trying to start it. The program runs detached, so it outlives this
// one, and true means only that it was started.
bool startProgram(const QString& program) { return !program.isEmpty() && QProcess::startDetached(program, {}); }

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    buildControls();
}

frmAbout* frmAbout::ShowAbout(QWidget* parent)
{
    QPointer<frmAbout>& window = openAbout();
    if (!window) {
        window = new frmAbout(parent);
        // Closing deletes the window, which clears the pointer in openAbout; without this a closed
        // box would be kept and later raised while hidden, with its old texts.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Filled before it is placed and shown, so the labels already have their texts when the
        // position is chosen.
        window->Form_Load();
        ui::PlaceOnParent(*window);
        window->show();
    }
    window->raise();
    window->activateWindow();
    return window;
}

void frmAbout::buildControls()
{
    // Makes a label owned by the dialog and gives it an object name equal to its member name;
    // labels made without a text stay empty until they are set.
    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    picIcon = label("picIcon");
    picIcon->setPixmap(ui::ProgramIcon().pixmap(32, 32));
    lblTitle = label("lblTitle", QStringLiteral("Daviruz Uderorovoz - Evova Zorozozovez Edizevidu Rarizo"));
    lblDescription =
        label("lblDescription", QStringLiteral(u"ส่งข้อมูลในรูปแบบ XML ไปกรมศุลกากร เพื่อความรวดเร็วในการส่งออกสินค้า"));
    lblDescription->setWordWrap(true);
    lblVersion = label("lblVersion");
    Label1 = label("Label1");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label6 = label("Label6");
    Label7 = label("Label7");
    Label5 = label("Label5");
    Label2 = label("Label2");
    lblDisclaimer = label("lblDisclaimer");
    // A copy of the dialog's font with only the family changed, so size and weight stay as they
    // were.
    QFont cordia = font();
    cordia.setFamily(QStringLiteral("CordiaUPC"));
    for (QLabel* l : {lblVersion, Label1, Label3, Label4, Label5, Label6, Label7})
        l->setFont(cordia);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // In a dialog, push buttons are auto-default; turning it off here keeps Enter from starting
    // System Information unless it is meant.
    cmdSysInfo->setAutoDefault(false);
    auto line = [this] {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };

    auto* head = new QHBoxLayout;
    head->addWidget(picIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    for (QLabel* l : {lblTitle, lblDescription, lblVersion})
        texts->addWidget(l);
    head->addLayout(texts, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addWidget(line());
    // Label5 comes last on purpose of the layout, not in number order: the database language
    // stands below the four connection lines.
    for (QLabel* l : {Label1, Label3, Label4, Label6, Label7, Label5})
        main->addWidget(l);
    main->addWidget(line());
    auto* foot = new QHBoxLayout;
    auto* supplier = new QVBoxLayout;
    supplier->addWidget(Label2);
    supplier->addWidget(lblDisclaimer);
    foot->addLayout(supplier, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    foot->addLayout(buttons);
    main->addLayout(foot);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

// Gathers the values first and then writes the labels. Each database read runs inside its own Step
// with its own number (10000, 10005, 10010), and the results live outside the lambdas so that the
// later lines can use them.
void frmAbout::Form_Load()
{
    const QString proc = sub("Form_Load");
    const core::ProgramState& st = core::state();
    QString server;
    Step(proc, 10000, [&] { server = MyFunc::GetServerName(); });
    setWindowTitle(QStringLiteral("About ") + platform::ProgramTitle());
    const QString buildDate = AboutInfo::BuildDateText(AboutInfo::BuildDate());
    QString dbVersion;
    Step(proc, 10005, [&] { dbVersion = AboutInfo::StructureVersionText(own()); });
    lblVersion->setText(AboutInfo::VersionLine(platform::kVersionMajor, platform::kVersionMinor,
                                               platform::kVersionRevision, buildDate, dbVersion));
    Label1->setText(QStringLiteral("For ") + st.mDBFormat);
    const AboutInfo::DatabaseLines lines =
        AboutInfo::DatabaseLinesFor(st.mDBFormat, server, st.mDatabaseOwn, st.mDatabaseExport, st.mDatabaseContainer);
    Label3->setText(lines.Label3);
    Label4->setText(lines.Label4);
    Label6->setText(lines.Label6);
    Label7->setText(lines.Label7);
    // The query names an Oracle system view, so it runs only for that kind; for other kinds Label5
    // stays empty.
    if (platform::KindOfFormat(st.mDBFormat) == platform::DbKind::Oracle) {
        Step(proc, 10010, [&] {
            platform::Recordset rows = own().Query(QStringLiteral("select * from nls_database_parameters"));
            Label5->setText(AboutInfo::LanguageLine(rows));
        });
    }
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// Tries the value holding the program's full path first. The second lookup happens only when the
// first returns false, and it yields a folder, not a program.
void frmAbout::StartSysInfo()
{
    QString path;
    bool started = false;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        started = startProgram(path);
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        // The second value is a folder: "C:\Shared" becomes "C:\Shared\MSINFO32.EXE", which must
        // exist as a file before it is started.
        const QString program = path + QStringLiteral("\\MSINFO32.EXE");
        started = QFileInfo(program).isFile() && startProgram(program);
    }
    if (!started)
        platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), platform::mb::OKOnly);
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    // Cleared first, so a false return never leaves the caller with text from an earlier call.
    KeyVal.clear();
#ifdef Q_OS_WIN
    // Only the machine-wide branch is supported; another root handle counts as not found, as the
    // path below is built with that branch's name.
    if (KeyRoot != HKEY_LOCAL_MACHINE)
        return false;
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + KeyName, QSettings::NativeFormat);
    if (!key.contains(SubKeyRef))
        return false;
    const QVariant value = key.value(SubKeyRef);
    // Only a text value is copied. A value of another type still returns true but leaves KeyVal
    // empty, which startProgram then refuses.
    if (value.typeId() == QMetaType::QString)
        KeyVal = value.toString();
    return true;
#else
    // There is no registry here, so no System Information program.
    Q_UNUSED(KeyRoot);
    Q_UNUSED(KeyName);
    Q_UNUSED(SubKeyRef);
    return false;
#endif
}
