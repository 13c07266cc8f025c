/*
 * Lets the user pick a folder and writes one declaration's short XML document into it. The
 * constructor builds the window and wires its buttons, and Open supplies the Ref. No. that a save
 * reads from mTransno. A save runs in a fixed order: check the folder and offer to create it, look
 * up the EDI user id through consedi and vorna, then hand everything to ShortDocument::Write. The
 * name and path of the result stay in mFileName and mFilePath.
 */
#include "paperless/windows/frmSaveXml.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/VanSettings.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "ui/WindowFit.h"
#include "ui/frmGetDirName.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace mb = platform::mb;
const QString kProcSave = QStringLiteral("(Form) frmSaveXml::Sub btnSave_Click");
constexpr int kLineVan = 10000;
constexpr int kLineWrite = 10005;

// Turns backslashes into slashes outside Windows, so "out\ShortXML" becomes "out/ShortXML"; on
// Windows the path passes unchanged. Apply it where a path reaches the file system, not to the
// text the user sees.
QString localPath(QString path)
{
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return path;
}

}  // namespace

frmSaveXml::frmSaveXml(QWidget* parent) : QWidget(parent, ui::OwnedWindowFlags(parent))
{
    setObjectName(QStringLiteral("frmSaveXml"));
    setWindowTitle(QStringLiteral("Save XML File"));
    // The window must be created with new, and a pointer to it, such as the one Open returns, is
    // no longer valid once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral(u"เลือก Directory สำหรับเก็บไฟล์"), this);
    txtPath = new QLineEdit(DefaultFolder(), this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    btnBrowse = new QPushButton(QStringLiteral("Browse"), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnSave = new QPushButton(QStringLiteral("Save XML"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    tvwXMLDoc = new QTreeWidget(this);
    tvwXMLDoc->setObjectName(QStringLiteral("tvwXMLDoc"));
    tvwXMLDoc->setHeaderHidden(true);

    auto* folder = new QHBoxLayout;
    folder->addWidget(txtPath, 1);
    folder->addWidget(btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(folder);
    layout->addWidget(tvwXMLDoc, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowse_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

QString frmSaveXml::DefaultFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\VORNAEDI\\TOLVERA\\ShortXML");
#else
    // No separator is added, so mAppPath has to end with one: "/opt/app/" gives
    // "/opt/app/ShortXML".
    return core::state().mAppPath + QStringLiteral("ShortXML");
#endif
}

frmSaveXml* frmSaveXml::Open(const QString& transno)
{
    auto* w = new frmSaveXml;
    w->mTransno = transno;
    w->show();
    return w;
}

void frmSaveXml::CreateFolder(const QString& FolderName) { QDir().mkpath(localPath(FolderName)); }

void frmSaveXml::btnBrowse_Click()
{
    // When the dialog returns no folder, the path already typed stays.
    if (const std::optional<QString> folder = frmGetDirName(txtPath->text()).ShowModal())
        txtPath->setText(*folder);
}

void frmSaveXml::btnCancel_Click() { close(); }

void frmSaveXml::btnSave_Click()
{
    // Copied once, so the whole save uses one Ref. No. even if mTransno changes while a message
    // box is open.
    const QString refNo = mTransno;
    if (txtPath->text().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"กรุณาระบุ Path ที่เก็บไฟล์"), mb::OKOnly | mb::Information);
        return;
    }
    const QString folder = txtPath->text().trimmed();
    if (!ShortDocument::FolderExists(localPath(folder))) {
        platform::MsgBox(QStringLiteral(u"ไม่พบ Folder ที่เก็บ XML!"), mb::OKOnly | mb::Critical);
        if (platform::MsgBox(QStringLiteral(u"คุณต้องการสร้าง Folder เพื่อเก็บ XML ใช่หรือไม่"), mb::YesNo | mb::Question,
                             QStringLiteral(u"คำยืนยัน"))
            != mb::Yes)
            return;
        CreateFolder(folder);
        platform::MsgBox(QStringLiteral(u"เสร็จสิ้นการสร้าง Folder สำหรับเก็บ XML"), mb::OKOnly | mb::Critical);
    }

    // A return inside the lambda leaves only that step; this flag carries the decision to end the
    // whole save out of it.
    bool stop = false;
    QVariant ediUserId;
    Step(kProcSave, kLineVan, [&] {
        const platform::Recordset consedi = core::OwnConn().Query(QStringLiteral("select * from consedi"));
        if (consedi.IsEOF()) {
            platform::MsgBox(QStringLiteral(u"ไม่มีข้อมูลใน Table : CONSEDI"), mb::OKOnly | mb::Critical);
            stop = true;
            return;
        }
        // A record number of 0 selects no particular VAN: the query then has no where clause and
        // the user id comes from the record it opens on. A value of 3 reads only rec_no=3.
        const int recNo = VanSettings::VanRecNo(VanSettings::CurrentVanOf(consedi));
        const platform::Recordset van =
            core::OwnConn().Query(recNo ? QStringLiteral("select * from vorna where rec_no=%1").arg(recNo)
                                        : QStringLiteral("select * from vorna"));
        if (van.IsEOF()) {
            platform::MsgBox(QStringLiteral(u"ไม่มีข้อมูลใน Table : VORNA"), mb::OKOnly | mb::Critical);
            stop = true;
            return;
        }
        ediUserId = van.Field(QStringLiteral("edi_userid"));
    });
    if (stop)
        return;

    ShortDocument::Result r;
    Step(kProcSave, kLineWrite, [&] {
        r = ShortDocument::Write(core::OwnConn(), localPath(folder), refNo, ediUserId, true, platform::Clock::now());
        // Write reports a failure in its result, so it is rethrown here for Step to handle like
        // any other error. r is already assigned by then, and its name and path remain usable
        // below.
        if (r.outcome == ShortDocument::Result::Failed)
            throw platform::Error(platform::err::PermissionDenied, r.failure);
    });
    // A result without a file name still gets one built from the Ref. No. and the current time, so
    // the closing message can name the document.
    mFileName = r.fileName.isEmpty() ? ShortDocument::DocumentFileName(refNo, platform::Clock::now()) : r.fileName;
    mFilePath = r.path;
    // Success is told only when Write reports it and the file is really on disk; every other
    // outcome gets the error message.
    if (r.outcome == ShortDocument::Result::Written && QFileInfo::exists(localPath(r.path)))
        platform::MsgBox(QStringLiteral(u"เสร็จสิ้นการสร้าง XML ไฟล์ ชื่อ ") + mFileName);
    else
        platform::MsgBox(QStringLiteral(u"เกิดข้อผิดพลาดในการการสร้าง XML ไฟล์ ชื่อ ") + mFileName);
}
