// The file and folder dialogs speak Thai: every label, button, tool tip, column head and command
// of Qt's own dialog as the program builds it, the standard buttons only while a file dialog is
// open (the program's message boxes keep theirs).
#include "ui/ThaiDialogTexts.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTreeView>

namespace {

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
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            out << l->text();
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        if (!b->text().isEmpty())
            out << b->text();
        if (!b->toolTip().isEmpty())
            out << b->toolTip();
    }
    for (const QAction* a : dialog.findChildren<QAction*>())
        if (!a->text().isEmpty())
            out << a->text();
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
    const struct {
        const char* name;
        ui::FileDialogKind kind;
        QString title;
    } kinds[] = {
        {"open", ui::FileDialogKind::Open, QString()},
        {"save", ui::FileDialogKind::Save, QString()},
        {"folder", ui::FileDialogKind::Folder, QString()},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const ui::ThaiDialogTexts::FileDialogScope thai;
        const std::unique_ptr<QFileDialog> dialog = ui::MakeFileDialog(
            nullptr, k.kind, k.title, path(QStringLiteral("ใบขน")), QStringLiteral("Excel Files (*.xls *.xlsx)"));
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(hasThai(dialog->windowTitle())) << dialog->windowTitle().toStdString();
        const QStringList texts = textsOf(*dialog);
        ASSERT_GT(texts.size(), 10);
        for (const QString& text : texts)
            EXPECT_TRUE(hasThai(text)) << "not Thai: " << text.toStdString();
        // For a person to look at: the dialog on screens of 1024x768 and 1280x800.
        if (const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS"); !shots.isEmpty()) {
            for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
                QImage image(screen, QImage::Format_RGB32);
                image.fill(QColor(0x3a, 0x6e, 0xa5));
                dialog->resize(dialog->size().boundedTo(screen));
                const QPixmap shot = dialog->grab();
                QPainter p(&image);
                p.drawPixmap((screen.width() - shot.width()) / 2, (screen.height() - shot.height()) / 2, shot);
                p.end();
                image.save(
                    QStringLiteral("%1/file-dialog-%2-%3.png").arg(shots, QLatin1String(k.name)).arg(screen.width()));
            }
        }
        dialog->hide();
    }
}

TEST_F(ThaiFileDialogTest, TheStandardButtonsAreThaiOnlyInAFileDialog)
{
    ui::InstallThaiDialogTexts(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    {
        const ui::ThaiDialogTexts::FileDialogScope thai;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral(u"ยกเลิก"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral(u"ใช่(&Y)"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

}  // namespace
