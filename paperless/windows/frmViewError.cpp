/*
 * Lists the *.txt files of one folder, shows the clicked one as an XML tree and, once the user
 * confirms, has SchemaErrors record and move it. CurrentFile and XMLDoc form a pair: a click sets
 * the path and loads the document from it, and the button hands both to RecordAndMove, so they
 * must keep describing the same file. The tree widget is only a copy of XMLDoc and has to be
 * refilled or emptied along with it.
 */
#include "paperless/windows/frmViewError.h"

#include "core/MyFuncFiles.h"
#include "paperless/ResponseFiles.h"
#include "paperless/SchemaErrors.h"
#include "paperless/windows/XmlTreeWidget.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using platform::MsgBox;
namespace mb = platform::mb;

frmViewError::frmViewError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewError"));
    setWindowTitle(QStringLiteral("Error Schema"));
    setFixedSize(760, 520);

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(8, 8, 220, 504);
    tvwXMLDoc = new QTreeWidget(this);
    tvwXMLDoc->setObjectName(QStringLiteral("tvwXMLDoc"));
    tvwXMLDoc->setHeaderHidden(true);
    tvwXMLDoc->setFont(QFont(QStringLiteral("BrowalliaUPC"), 12));
    tvwXMLDoc->setGeometry(236, 8, 516, 456);
    Command1 = new QPushButton(QStringLiteral("ย้าย file ไปที่ error directory"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(236, 472, 260, 40);

    // itemClicked answers the mouse only: moving through the list with the arrow keys does not
    // load a file.
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { File1_Click(item->text()); });
    connect(Command1, &QPushButton::clicked, this, &frmViewError::Command1_Click);
}

// The viewer takes over the caller's share of the hold and lives on this function's stack, so that
// share is kept until the dialog has ended. An empty pointer is passed on to RecordAndMove as
// nullptr.
void frmViewError::ShowOn(const QString& folder, QWidget* parent, std::shared_ptr<SendHandOver::RunHold> hold)
{
    frmViewError viewer(parent);
    viewer.mHold = std::move(hold);
    viewer.SetFolder(folder);
    ui::ExecDialog(viewer);
}

void frmViewError::SetFolder(const QString& folder)
{
    mFolder = ResponseFiles::DropTrailingSeparator(folder);
    RefreshFiles();
}

// Each row's text must stay a name relative to mFolder, because File1_Click joins the two again to
// get the path.
void frmViewError::RefreshFiles()
{
    File1->clear();
    for (const QString& name : MyFunc::ListFiles(ResponseFiles::JoinPath(mFolder, QStringLiteral("*.txt"))))
        if (!name.isEmpty())
            File1->addItem(name);
}

void frmViewError::File1_Click(const QString& name)
{
    CurrentFile = ResponseFiles::JoinPath(mFolder, name);
    FileOpen();
}

void frmViewError::FileOpen()
{
    const XmlLoadResult loaded = XMLDoc.Load(CurrentFile);
    if (!loaded.ok()) {
        MsgBox(XmlTree::ParseErrorText(QDir::toNativeSeparators(CurrentFile), loaded), mb::OKOnly | mb::Exclamation,
               QStringLiteral("XML Parse Error"));
        // A tree of another file must not be recorded against this one.
        XMLDoc.Clear();
        tvwXMLDoc->clear();
        return;
    }
    XMLDoc.cmdExpandAll_Click();
    XmlTreeWidget::Mirror(*tvwXMLDoc, XMLDoc);
}

void frmViewError::Command1_Click()
{
    if (MsgBox(QStringLiteral("ย้าย file schema error ไปไว้ที่ error directory ?"), mb::YesNo) != mb::Yes)
        return;
    QStringList notices;
    // The outcomes that return leave the list, the tree and CurrentFile as they were, so the same
    // file can be tried again; those that break go on to the notices and the refresh.
    const SchemaErrors::MoveResult result = SchemaErrors::RecordAndMove(XMLDoc, CurrentFile, mHold.get(), &notices);
    switch (result) {
    case SchemaErrors::MoveResult::NotSchemaError:
        MsgBox(QStringLiteral("ไม่ใช่ Error schema ของ WEXIL"), mb::OKOnly);
        return;
    case SchemaErrors::MoveResult::CopyFailed:
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ") + QDir::toNativeSeparators(CurrentFile)
                   + QStringLiteral(" ไป ")
                   + QDir::toNativeSeparators(ResponseFiles::JoinPath(mFolder, QStringLiteral("error"))),
               mb::OKOnly | mb::Critical);
        return;
    // The record stands although the original could not be deleted, so the notices are still
    // shown. A file still in the folder is listed again by the refresh.
    case SchemaErrors::MoveResult::RemoveFailed:
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถลบไฟล์ ") + QDir::toNativeSeparators(CurrentFile),
               mb::OKOnly | mb::Critical);
        break;
    case SchemaErrors::MoveResult::Failed: return;
    case SchemaErrors::MoveResult::Lost:
        MsgBox(QStringLiteral(u"การส่ง/รับ ข้อมูลของเครื่องนี้หยุดแล้ว เพราะเครื่องอื่นรับการส่งข้อมูลต่อไปแล้ว จึงไม่ได้บันทึก Error schema "
                              u"และไม่ได้ย้ายไฟล์ ")
                   + QDir::toNativeSeparators(CurrentFile),
               mb::OKOnly | mb::Exclamation);
        return;
    case SchemaErrors::MoveResult::Moved: break;
    }
    // Recorded: what the rejections changed of the customer's files.
    if (!notices.isEmpty())
        MsgBox(notices.join(QStringLiteral("\r\n")), mb::OKOnly | mb::Information);
    RefreshFiles();
    // Emptied together, so that the recorded document is neither left on show nor handed over
    // again by another press of the button.
    XMLDoc.Clear();
    tvwXMLDoc->clear();
}
