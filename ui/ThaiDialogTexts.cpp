/*
 * Puts Qt's file dialogs into Thai by two routes: a translator that answers Qt's lookups from two
 * fixed tables, and a builder that sets the main labels itself and lays a proxy model over the
 * file list. The proxy rewrites the size, type and time columns as they are displayed. A counter
 * raised by scope objects decides whether the standard buttons are translated. The translator has
 * to be installed, and a scope alive, before a dialog is built, so that the texts it looks up
 * while being built are found in Thai.
 */
#include "ui/ThaiDialogTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <QWidget>
#include <iterator>

namespace ui {
namespace {

// How many FileDialogScope objects are alive. A count rather than a flag, so that the end of an
// inner scope does not switch the buttons back while an outer one still lives. It has no lock:
// scopes belong on the GUI thread.
int fileDialogs = 0;

using Texts = QHash<QString, QString>;

// context + '|' + source text -> Thai
const Texts& texts()
{
    // Built once, on the first call, and shared afterwards. A source text must match Qt's own
    // letter for letter, with its "&", line breaks and trailing spaces, or the lookup misses. A %1
    // has to stay in the Thai text, since Qt puts the name there.
    static const Texts t = [] {
        const struct {
            const char* context;
            const char* source;
            const char16_t* thai;
        } rows[] = {
            {"QFileDialog", "Look in:", u"มองหาใน:"},
            {"QFileDialog", "File &name:", u"ชื่อแฟ้ม(&N):"},
            {"QFileDialog", "Files of type:", u"ชนิดแฟ้ม:"},
            {"QFileDialog", "Directory:", u"โฟลเดอร์:"},
            {"QFileDialog", "&Open", u"เปิด(&O)"},
            {"QFileDialog", "&Save", u"บันทึก(&S)"},
            {"QFileDialog", "&Choose", u"เลือก(&C)"},
            {"QFileDialog", "Open", u"เปิดแฟ้ม"},
            {"QFileDialog", "Save As", u"บันทึกเป็น"},
            {"QFileDialog", "Find Directory", u"เลือกโฟลเดอร์"},
            {"QFileDialog", "&Rename", u"เปลี่ยนชื่อ(&R)"},
            {"QFileDialog", "&Delete", u"ลบ(&D)"},
            {"QFileDialog", "Show &hidden files", u"แสดงแฟ้มที่ซ่อนไว้(&H)"},
            {"QFileDialog", "&New Folder", u"สร้างโฟลเดอร์ใหม่(&N)"},
            {"QFileDialog", "New Folder", u"โฟลเดอร์ใหม่"},
            {"QFileDialog", "All Files (*)", u"ทุกแฟ้ม (*)"},
            {"QFileDialog", "All files (*)", u"ทุกแฟ้ม (*)"},
            {"QFileDialog", "Directories", u"โฟลเดอร์"},
            {"QFileDialog", "Files", u"แฟ้ม"},
            {"QFileDialog", "Show ", u"แสดง "},
            {"QFileDialog", "Back", u"ย้อนกลับ"},
            {"QFileDialog", "Go back", u"ย้อนกลับ"},
            {"QFileDialog", "Forward", u"ไปข้างหน้า"},
            {"QFileDialog", "Go forward", u"ไปข้างหน้า"},
            {"QFileDialog", "Parent Directory", u"โฟลเดอร์ที่อยู่เหนือขึ้นไป"},
            {"QFileDialog", "Go to the parent directory", u"ไปที่โฟลเดอร์ที่อยู่เหนือขึ้นไป"},
            {"QFileDialog", "Create New Folder", u"สร้างโฟลเดอร์ใหม่"},
            {"QFileDialog", "Create a New Folder", u"สร้างโฟลเดอร์ใหม่"},
            {"QFileDialog", "List View", u"แสดงเป็นรายชื่อ"},
            {"QFileDialog", "Change to list view mode", u"แสดงเป็นรายชื่อ"},
            {"QFileDialog", "Detail View", u"แสดงรายละเอียด"},
            {"QFileDialog", "Change to detail view mode", u"แสดงรายละเอียด"},
            {"QFileDialog", "Sidebar", u"ที่ตั้ง"},
            {"QFileDialog", "List of places and bookmarks", u"รายการที่ตั้งและที่คั่นไว้"},
            {"QFileDialog", "Recent Places", u"ที่ใช้ล่าสุด"},
            {"QFileDialog", "Remove", u"เอาออก"},
            {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
             u"%1\nไม่พบโฟลเดอร์นี้\nกรุณาตรวจสอบชื่อโฟลเดอร์"},
            {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
             u"%1\nไม่พบแฟ้มนี้\nกรุณาตรวจสอบชื่อแฟ้ม"},
            {"QFileDialog", "%1 already exists.\nDo you want to replace it?", u"มีแฟ้ม %1 อยู่แล้ว\nต้องการบันทึกทับหรือไม่?"},
            {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
             u"'%1' ถูกป้องกันการเขียน\nต้องการลบหรือไม่?"},
            {"QFileDialog", "Are you sure you want to delete '%1'?", u"ต้องการลบ '%1' หรือไม่?"},
            {"QFileDialog", "Could not delete directory.", u"ลบโฟลเดอร์ไม่ได้"},
            {"QFileDialog", "My Computer", u"คอมพิวเตอร์"},
            {"QFileSystemModel", "Name", u"ชื่อ"},
            {"QFileSystemModel", "Size", u"ขนาด"},
            {"QFileSystemModel", "Type", u"ชนิด"},
            {"QFileSystemModel", "Kind", u"ชนิด"},
            {"QFileSystemModel", "Date Modified", u"วันที่แก้ไข"},
            {"QFileSystemModel", "Computer", u"คอมพิวเตอร์"},
            {"QFileSystemModel", "My Computer", u"คอมพิวเตอร์"},
            {"QFileSystemModel", "Invalid filename", u"ชื่อแฟ้มใช้ไม่ได้"},
            {"QFileSystemModel",
             "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation "
             "marks.",
             u"<b>ใช้ชื่อ \"%1\" ไม่ได้</b><p>กรุณาใช้ชื่ออื่นที่สั้นลง หรือไม่มีเครื่องหมายวรรคตอน"},
            {"QAbstractFileIconProvider", "Folder", u"โฟลเดอร์"},
            {"QAbstractFileIconProvider", "Drive", u"ไดรฟ์"},
            {"QAbstractFileIconProvider", "File", u"แฟ้ม"},
            {"QAbstractFileIconProvider", "%1 File", u"แฟ้ม %1"},
            {"QAbstractFileIconProvider", "File Folder", u"โฟลเดอร์"},
            {"QAbstractFileIconProvider", "Alias", u"ทางลัด"},
            {"QAbstractFileIconProvider", "Shortcut", u"ทางลัด"},
            {"QAbstractFileIconProvider", "Unknown", u"ไม่ทราบชนิด"},
        };
        Texts out;
        // The context is part of the key, so "QFileDialog|Open" gives the dialog's title here,
        // while the button "Open" has its own word in buttons().
        for (const auto& r : rows)
            out.insert(QLatin1String(r.context) + QLatin1Char('|') + QString::fromUtf8(r.source),
                       QString::fromUtf16(r.thai));
        return out;
    }();
    return t;
}

// The standard buttons, while a file dialog is open.
const Texts& buttons()
{
    // Keyed by source text alone, since translate asks here for one context only. Forms with and
    // without "&" are separate entries because the lookup is exact: "&Yes" does not find "Yes".
    static const Texts t{
        {QStringLiteral("OK"), QStringLiteral(u"ตกลง")},
        {QStringLiteral("Cancel"), QStringLiteral(u"ยกเลิก")},
        {QStringLiteral("Open"), QStringLiteral(u"เปิด")},
        {QStringLiteral("Save"), QStringLiteral(u"บันทึก")},
        {QStringLiteral("&Yes"), QStringLiteral(u"ใช่(&Y)")},
        {QStringLiteral("&No"), QStringLiteral(u"ไม่ใช่(&N)")},
        {QStringLiteral("Yes"), QStringLiteral(u"ใช่")},
        {QStringLiteral("No"), QStringLiteral(u"ไม่ใช่")},
        {QStringLiteral("&OK"), QStringLiteral(u"ตกลง(&O)")},
        {QStringLiteral("Close"), QStringLiteral(u"ปิด")},
        {QStringLiteral("Yes to &All"), QStringLiteral(u"ใช่ทั้งหมด(&A)")},
        {QStringLiteral("N&o to All"), QStringLiteral(u"ไม่ใช่ทั้งหมด(&O)")},
    };
    return t;
}

// The columns Qt fills from the system's own words: a file's size ("KiB"), its type (the
// desktop's description of the file's kind) and the time it was changed ("16 Dec 2026"), in Thai
// and in the program's date form.
class ThaiFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the display text of columns 1 to 3. Other roles, such as icons and alignment,
    // and the name column pass through, as does everything when the source is not a
    // QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < kSize || index.column() > kModified)
            return QIdentityProxyModel::data(index, role);
        // The file system model understands only its own indexes, so the proxy's index is mapped
        // back before it is asked about the file.
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        // A folder keeps what the model shows for it, because its size on disk says nothing about
        // its contents.
        if (index.column() == kSize)
            return info.isDir() ? QIdentityProxyModel::data(index, role) : QVariant(ThaiFileSize(files->size(source)));
        // MM is the month and mm the minutes: five past two in the afternoon on 16 December 2026
        // reads 16/12/2026 14:05.
        if (index.column() == kModified)
            return files->lastModified(source).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // Only the type column is left here; the checks above have dealt with the others.
        return ThaiFileType(info);
    }

private:
    // Column numbers of QFileSystemModel, whose column 0 is the name. The range test in data
    // relies on these three being consecutive.
    static constexpr int kSize = 1;
    static constexpr int kType = 2;
    static constexpr int kModified = 3;
};

}  // namespace

// Counts in steps of 1024 with one decimal: 12800 bytes give 12.5 of the first unit. Below 1024
// the plain number of bytes is shown.
QString ThaiFileSize(qint64 bytes)
{
    static const char16_t* const units[] = {u"กิโลไบต์", u"เมกะไบต์", u"กิกะไบต์", u"เทระไบต์"};
    if (bytes < 1024)
        return QStringLiteral(u"%1 ไบต์").arg(bytes);
    // The first division is done here, which is why unit 0 is already the kilobyte.
    double value = double(bytes) / 1024;
    int unit = 0;
    // 5242880 bytes start as 5120.0, are divided once more and end as 5.0 of the second unit. The
    // second condition stops at the last unit, so larger sizes just get a larger number instead of
    // reading past the array.
    while (value >= 1024 && unit + 1 < int(std::size(units))) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', 1), QString::fromUtf16(units[unit]));
}

QString ThaiFileType(const QFileInfo& info)
{
    // Asked before isDir, since the root of a drive is a directory too and would otherwise be
    // called a folder.
    if (info.isRoot())
        return QStringLiteral(u"ไดรฟ์");
    if (info.isDir())
        return QStringLiteral(u"โฟลเดอร์");
    // Only the part after the last dot counts: "a.tar.gz" is shown as a GZ file. Without a suffix
    // the bare word for file remains.
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral(u"แฟ้ม") : QStringLiteral(u"แฟ้ม ") + suffix.toUpper();
}

// A null string means "not translated here": Qt then asks the next translator and at last shows
// the source text. Both tables give one for an unknown key, so a text missing from them stays as
// it was instead of turning blank.
QString ThaiDialogTexts::translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                                   int /*n*/) const
{
    if (!context || !sourceText)
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    // Qt looks up its standard buttons under this context for every dialog and message box.
    // Outside a scope they are left alone, whereas the other table answers at any time.
    if (qstrcmp(context, "QPlatformTheme") == 0)
        return fileDialogs > 0 ? buttons().value(source) : QString();
    return texts().value(QLatin1String(context) + QLatin1Char('|') + source);
}

// The scope has to open before the dialog is built, as chosenPath does, because button texts are
// fetched when buttons are made. MakeFileDialog does not open one itself.
ThaiDialogTexts::FileDialogScope::FileDialogScope() { ++fileDialogs; }
ThaiDialogTexts::FileDialogScope::~FileDialogScope() { --fileDialogs; }

// Later calls do nothing, so the translator is never installed twice.
void InstallThaiDialogTexts(QCoreApplication& app)
{
    static ThaiDialogTexts* installed = nullptr;
    if (installed)
        return;
    installed = new ThaiDialogTexts;
    // The application owns the translator and deletes it.
    installed->setParent(&app);
    // Qt searches the translator installed last first, so these texts win over those of
    // translators installed earlier.
    QCoreApplication::installTranslator(installed);
}

// The caller owns the dialog and shows it. `filters` is in Qt's form, with ";;" between entries;
// `start` may be a folder or, for saving, a suggested file.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                            const QString& start, const QString& filters)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title, start, filters);
    // Qt's own dialog: the desktop's would speak the desktop's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Labels and proxy come after the option above, since they act on the widgets of Qt's own
    // dialog; a native one ignores a proxy model.
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral(u"มองหาใน:"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral(u"ยกเลิก"));
    // Parented to the dialog, so it is deleted along with it.
    dialog->setProxyModel(new ThaiFileColumns(dialog.get()));
    // The Thai size, type and time show whole; the name takes the rest.
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* head = details->header();
        // Otherwise the last column would also stretch and compete with the name for the spare
        // width. This block follows setProxyModel so that the head already has the columns of the
        // model shown.
        head->setStretchLastSection(false);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < head->count(); ++column)
            head->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Each kind pairs a file mode with an accept mode and names its own accept button, so a new
    // kind needs a case here.
    switch (kind) {
    case FileDialogKind::Open:
        // One file that exists; chosenPath relies on a single choice and reads only the first
        // selected path.
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setLabelText(QFileDialog::FileName, QStringLiteral(u"ชื่อแฟ้ม:"));
        dialog->setLabelText(QFileDialog::FileType, QStringLiteral(u"ชนิดแฟ้ม:"));
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral(u"เปิด"));
        break;
    case FileDialogKind::Save:
        // The name typed may be that of a file that does not exist yet.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setLabelText(QFileDialog::FileName, QStringLiteral(u"ชื่อแฟ้ม:"));
        dialog->setLabelText(QFileDialog::FileType, QStringLiteral(u"ชนิดแฟ้ม:"));
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral(u"บันทึก"));
        break;
    case FileDialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        // Hides files from the list; Qt honours this option only in the Directory mode set just
        // before.
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setLabelText(QFileDialog::FileName, QStringLiteral(u"โฟลเดอร์:"));
        dialog->setLabelText(QFileDialog::FileType, QStringLiteral(u"แสดง:"));
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral(u"เลือก"));
        break;
    }
    return dialog;
}

}  // namespace ui
