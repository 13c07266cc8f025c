#pragma once
// The preview of a composed PageDocument: renders the pages in view on demand (a few kept),
// at a zoom percentage or in a zoom mode (0 Percentage, 1 Thumbnail, 2 TwoPages, 3 WholePage,
// 4 PageWidth, 5 Stretch).
#include "platform/PageDocument.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { Percentage = 0, Thumbnail = 1, TwoPages = 2, WholePage = 3, PageWidth = 4, Stretch = 5 };

    explicit PageView(QWidget* parent = nullptr);

    // The document shown (owned by the caller); call documentChanged() after recomposing it.
    void setDocument(const platform::PageDocument* doc);
    void documentChanged();
    int pageCount() const;

    int pageShown() const { return mPage; }
    void setPageShown(int page);
    int pagesShown() const;

    void setZoomPercent(double percent);
    double zoomPercent() const { return mPercent; }
    void setZoomMode(int mode);
    int zoomMode() const { return mMode; }

    struct Hit {
        int page = 0;   // 0: no page there
        QPointF twips;  // position on that page
    };
    Hit pageAt(const QPoint& viewportPoint) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Placed {
        int page;
        QRectF rect;  // in viewport pixels, before scrolling
    };
    QList<Placed> layoutPages() const;
    QSizeF pageSizePx(int page, double& sx, double& sy) const;
    QImage pageImage(int page, QSize size);
    void updateScrollBars();

    const platform::PageDocument* mDoc = nullptr;
    int mPage = 1;
    double mPercent = 100;
    int mMode = Percentage;
    QHash<QString, QImage> mCache;
    QList<QString> mCacheOrder;
};
