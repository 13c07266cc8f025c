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
    for (const QSize& size : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        const QRect screen(QPoint(0, 0), size);
        for (const auto& make : makers) {
            std::unique_ptr<QWidget> w(make());
            SCOPED_TRACE(NameOf(*w) + " on " + std::to_string(size.width()));
            const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(needed.width(), screen.width());
            EXPECT_LE(needed.height(), screen.height());
            EXPECT_TRUE(screen.contains(ui::PlacedGeometry(w->sizeHint(), QRect(), screen)));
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
