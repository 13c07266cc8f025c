/*
 * Reads the warning list of a print window row by row and checks it against the expected warnings,
 * first as text and then as geometry at two window sizes.
 */
#include "support/windows/WarningRows.h"

#include "ui/PageView.h"
#include "ui/PreviewShell.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace testing_support {

QStringList WarningRows(const PreviewShell& w)
{
    QStringList rows;
    for (int i = 0; i < w.lstWarnings->count(); ++i)
        rows << w.lstWarnings->item(i)->text();
    return rows;
}

void ExpectWarningsOneARow(PreviewShell& w, const QStringList& warnings, const QString& status)
{
    // Without this an empty list would match an empty window and the row checks would pass over
    // nothing; it returns from this function only, not from the calling test.
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_EQ(WarningRows(w), warnings);
    EXPECT_EQ(w.lblStatus->text(), status);
    EXPECT_EQ(w.lblStatus->toolTip(), warnings.join(QLatin1Char('\n')));
    w.show();
    for (const QSize size : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        // Lets the pending resize and layout events run, so that the rectangles read below belong
        // to this size.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.lstWarnings->isHidden());
        EXPECT_FALSE(w.lblStatus->isHidden());
        const QRect list = w.lstWarnings->geometry();
        // bottom() is the last pixel row inside a rectangle: a view at 0 with height 500 ends at
        // 499, and a list starting at 500 passes. The rectangles compare directly only while these
        // widgets share one parent.
        EXPECT_GE(list.top(), w.view->geometry().bottom());
        EXPECT_LE(list.bottom(), w.lblStatus->geometry().top());
        EXPECT_LE(list.right(), w.width());
        EXPECT_LE(w.lblStatus->geometry().bottom(), w.height());
        EXPECT_GE(w.lblStatus->height(), w.lblStatus->fontMetrics().height()) << "the status line whole";
        EXPECT_GT(list.height(), w.lstWarnings->fontMetrics().height()) << "a row shows whole";
        // every row wrapped inside the list's width; the first six whole without scrolling
        const int inside = w.lstWarnings->viewport()->width();
        for (int i = 0; i < w.lstWarnings->count(); ++i) {
            // The rectangle is in viewport coordinates, so an unscrolled list is what makes the
            // check of the first six rows meaningful.
            const QRect row = w.lstWarnings->visualItemRect(w.lstWarnings->item(i));
            EXPECT_LE(row.width(), inside) << i;
            if (i < 6) {
                EXPECT_LE(row.bottom(), w.lstWarnings->viewport()->height()) << "row " << i << " shows whole";
            }
        }
        // For a person to look at: WEXIL_WINDOW_SHOTS names a folder for pictures of the window.
        if (const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS"); !shots.isEmpty())
            w.grab().save(QStringLiteral("%1/warnings-%2-%3.png").arg(shots, w.objectName()).arg(size.width()));
    }
}

}  // namespace testing_support
