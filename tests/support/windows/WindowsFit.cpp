#include "support/windows/WindowsFit.h"

#include "ui/WindowFit.h"

#include <QAbstractButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

namespace {

std::string NameOf(const QWidget& w)
{
    return std::string(w.metaObject()->className()) + " " + w.objectName().toStdString();
}

}  // namespace

void ExpectEachFitsTheSmallerScreens(const QList<WindowMaker>& makers)
{
    // A task bar of 40 pixels; a title bar of 30 and borders of 4 around each window.
    const QMargins frame(4, 30, 4, 4);
    for (const QSize& size : {QSize(1024, 768 - 40), QSize(1280, 800 - 40)}) {
        const QRect screen(QPoint(0, 0), size);
        for (const auto& make : makers) {
            std::unique_ptr<QWidget> w(make());
            SCOPED_TRACE(NameOf(*w) + " on " + std::to_string(size.width()));
            const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(needed.width() + frame.left() + frame.right(), screen.width());
            EXPECT_LE(needed.height() + frame.top() + frame.bottom(), screen.height());
            // As it opens (its own size, or the size it asks for) over a main window that fills
            // the screen: the frame too is on the screen.
            const QSize shown = (w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint()).expandedTo(needed);
            const QRect placed = ui::PlacedGeometry(shown, screen, screen, frame);
            EXPECT_TRUE(screen.contains(placed.marginsAdded(frame)));
            EXPECT_TRUE(placed.height() >= needed.height() && placed.width() >= needed.width())
                << placed.width() << "x" << placed.height();
        }
    }
}

void ExpectPictureButtonsCarryATooltip(const QList<WindowMaker>& makers)
{
    int pictures = 0;
    for (const auto& make : makers) {
        std::unique_ptr<QWidget> w(make());
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->text().isEmpty() || b->icon().isNull() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++pictures;
            EXPECT_FALSE(b->toolTip().isEmpty()) << NameOf(*w) << "." << b->objectName().toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace testing_support
