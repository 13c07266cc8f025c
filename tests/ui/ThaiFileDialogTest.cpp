// The file and folder dialogs speak Thai: every label, button, tool tip, column head and command
// of Qt's own dialog as the program builds it, the standard buttons only while a file dialog is
// open (the program's message boxes keep theirs).
#include "ui/ThaiDialogTexts.h"
#include "support/TestEnv.h"
#include "support/windows/WindowShots.h"
#include "ui/QtPrompter.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace {

// Builds the program's real Qt dialogs and reads back what they display, without a user choosing
// anything. hasThai accepts a text as soon as one character lies in the Thai block, so a mixed
// text such as "แฟ้ม XLSX" passes and an empty one does not. textsOf gathers the texts of a shown
// dialog for that check, while the column test reads single cells through the dialog's proxy
// model. InstallThaiDialogTexts must run before a dialog whose captions depend on it is made, and
// a FileDialogScope must be open for the standard buttons to turn Thai.
bool hasThai(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}

// What the user reads in the dialog that Qt wrote (the caller's title, the folder's entries and the
// filter names the program passes are the program's own).
QStringList textsOf(const QFileDialog& dialog)
{
    QStringList out;
    // Hidden labels are left out, since the user cannot read them; this is also why the dialog
    // must be shown before textsOf is called.
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            out << l->text();
    // Buttons that carry just an icon have no text, so the tool tip is collected separately; a
    // button with both adds two entries.
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        if (!b->text().isEmpty())
            out << b->text();
        if (!b->toolTip().isEmpty())
            out << b->toolTip();
    }
    // Actions are taken whether visible or not: they supply the context menus, which are not open
    // at this moment.
    for (const QAction* a : dialog.findChildren<QAction*>())
        if (!a->text().isEmpty())
            out << a->text();
    // The tree is found by the object name Qt gives it inside its own dialog. Under another name
    // the column heads would be left out without an error.
    if (const auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QHeaderView* head = tree->header();
        for (int i = 0; i < head->count(); ++i)
            if (!head->isSectionHidden(i))
                out << tree->model()->headerData(i, Qt::Horizontal).toString();
    }
    return out;
}

class ThaiFileDialogTest : public testing_support::TestEnv {};

TEST_F(ThaiFileDialogTest, EveryTextOfTheDialogsIsThai)
{
    ui::InstallThaiDialogTexts(*qApp);
    QDir(folder()).mkpath(QStringLiteral("ใบขน/2026"));
    writeFile(QStringLiteral("ใบขน/lines.xlsx"), QByteArray(2048, 'x'));
    const struct {
        const char* name;
        ui::FileDialogKind kind;
        // Left empty for all three kinds, so that MakeFileDialog has to supply a Thai window title
        // itself.
        QString title;
    } kinds[] = {
        {"open", ui::FileDialogKind::Open, QString()},
        {"save", ui::FileDialogKind::Save, QString()},
        {"folder", ui::FileDialogKind::Folder, QString()},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // Opened before the dialog is made, because Qt fetches button captions while building it.
        // Being declared first, it is also destroyed last, after the dialog.
        const ui::ThaiDialogTexts::FileDialogScope thai;
        const std::unique_ptr<QFileDialog> dialog = ui::MakeFileDialog(
            nullptr, k.kind, k.title, path(QStringLiteral("ใบขน")), QStringLiteral(u"แฟ้ม Excel (*.xls *.xlsx)"));
        // The detail view is the one with column heads; in the list view they would not be visible
        // to the user.
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(hasThai(dialog->windowTitle())) << dialog->windowTitle().toStdString();
        const QStringList texts = textsOf(*dialog);
        // Guards the loop below, which would pass on an empty list if textsOf found nothing.
        ASSERT_GT(texts.size(), 10);
        for (const QString& text : texts)
            EXPECT_TRUE(hasThai(text)) << "not Thai: " << text.toStdString();
        testing_support::SaveWindowShots(*dialog, QStringLiteral("file-dialog-") + QLatin1String(k.name));
        dialog->hide();
    }
}

// The size, type and time of a file, which Qt takes from the system ("2.0 KiB", "Excel 2007
// spreadsheet", "16 Dec 2026"), are Thai in the dialog's columns, as the folder's are.
TEST_F(ThaiFileDialogTest, TheSizeAndTypeColumnsAreThai)
{
    QDir(folder()).mkpath(QStringLiteral("ใบขน/2026"));
    writeFile(QStringLiteral("ใบขน/lines.xlsx"), QByteArray(2048, 'x'));
    writeFile(QStringLiteral("ใบขน/README"), QByteArray(100, 'x'));
    const std::unique_ptr<QFileDialog> dialog =
        ui::MakeFileDialog(nullptr, ui::FileDialogKind::Open, QString(), path(QStringLiteral("ใบขน")), QString());
    // The Thai cell texts come from a proxy laid over Qt's file model, so the dialog must have
    // one. Rows are looked up by path in the source model and then mapped to the proxy, whose data
    // is what the view shows.
    const QAbstractProxyModel* shown = dialog->proxyModel();
    ASSERT_NE(shown, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
    ASSERT_NE(files, nullptr);
    const auto cell = [&](const char* name, int column) {
        const QModelIndex source = files->index(path(QString::fromUtf8(name)), column);
        return shown->mapFromSource(source).data(Qt::DisplayRole).toString();
    };
    // 2048 bytes are 2.0 units of 1024. The type is taken from the ending in capitals, and README,
    // having none, is just a file. The folder has no size to compare, hence the null pointer.
    const struct {
        const char* name;
        const char16_t* size;
        const char16_t* type;
    } cases[] = {
        {"ใบขน/lines.xlsx", u"2.0 กิโลไบต์", u"แฟ้ม XLSX"},
        {"ใบขน/README", u"100 ไบต์", u"แฟ้ม"},
        {"ใบขน/2026", nullptr, u"โฟลเดอร์"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a folder no exact text is required, just that no Latin unit such as KiB or bytes
        // with a capital B gets through.
        if (c.size)
            EXPECT_EQ(cell(c.name, 1), QString::fromUtf16(c.size));
        else
            EXPECT_FALSE(cell(c.name, 1).contains(QStringLiteral("B")));
        EXPECT_EQ(cell(c.name, 2), QString::fromUtf16(c.type));
        // File names belong to the user, so the proxy must pass column 0 on unchanged.
        EXPECT_EQ(cell(c.name, 0), QFileInfo(QString::fromUtf8(c.name)).fileName()) << "the name as it is";
        EXPECT_EQ(
            cell(c.name, 3),
            QFileInfo(path(QString::fromUtf8(c.name))).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    // 5 MiB and 512 KiB make 5.5. The next line stays one below 1024, the last size still given in
    // bytes and without a decimal.
    EXPECT_EQ(ui::ThaiFileSize(5 * 1024 * 1024 + 512 * 1024), QStringLiteral(u"5.5 เมกะไบต์"));
    EXPECT_EQ(ui::ThaiFileSize(1023), QStringLiteral(u"1023 ไบต์"));
}

// The one-line input box (the name of a backup's zip file) answers with Thai buttons.
TEST_F(ThaiFileDialogTest, TheInputBoxButtonsAreThai)
{
    ui::InstallThaiDialogTexts(*qApp);
    const std::unique_ptr<QInputDialog> box =
        ui::MakeInputDialog(nullptr, QStringLiteral(u"ชื่อ zip file"), QString(), QStringLiteral("Own.zip"));
    box->show();
    QApplication::processEvents();
    QStringList captions;
    // No FileDialogScope is open here, so the input box must get its Thai captions by another way
    // than the file dialogs do.
    for (const QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible())
            captions << b->text();
    // The order of OK and Cancel differs between platforms, so the captions are sorted before they
    // are compared.
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral(u"ตกลง"), QStringLiteral(u"ยกเลิก")}));
    EXPECT_EQ(box->textValue(), QStringLiteral("Own.zip"));
    EXPECT_EQ(box->labelText(), QStringLiteral(u"ชื่อ zip file"));
    testing_support::SaveWindowShots(*box, QStringLiteral("input-box"));
    box->hide();
}

TEST_F(ThaiFileDialogTest, TheStandardButtonsAreThaiOnlyInAFileDialog)
{
    ui::InstallThaiDialogTexts(*qApp);
    // QPlatformTheme is the context in which Qt looks up its standard button captions. With no
    // translation in force, translate returns the source text, so English here means the installed
    // texts leave message boxes alone.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    {
        // The block bounds the scope's lifetime: its end switches the Thai buttons off again,
        // which the last line of the test checks.
        const ui::ThaiDialogTexts::FileDialogScope thai;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral(u"ยกเลิก"));
        // The shortcut letter stays Y, set in brackets after the Thai word because that word has
        // no Y to underline.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral(u"ใช่(&Y)"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

}  // namespace
