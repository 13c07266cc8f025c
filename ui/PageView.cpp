/*
 * Shows pages of a document it does not own, starting at the current page. layoutPages places them
 * from the zoom mode and viewport size, and painting, hit testing and the scroll range all use
 * that placement, so they agree. Page images are rendered on first need and kept in a small cache.
 * Changes to page, zoom or size recompute the scroll bars.
 */
#include "ui/PageView.h"

#include "platform/PageLength.h"
#include "platform/PageRender.h"

#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kGap = 10;
constexpr int kCacheSize = 6;
}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("vp"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(pal);
}

void PageView::setDocument(const platform::PageDocument* doc)
{
    mDoc = doc;
    documentChanged();
}

void PageView::documentChanged()
{
    // The cache keys hold only page number and size, so images of the old content would otherwise
    // be shown again.
    mCache.clear();
    mCacheOrder.clear();
    // The inner max keeps the upper bound at 1 without pages; std::clamp needs its bounds in
    // order.
    mPage = std::clamp(mPage, 1, std::max(1, pageCount()));
    updateScrollBars();
    viewport()->update();
}

int PageView::pageCount() const { return mDoc ? mDoc->pageCount() : 0; }

void PageView::setPageShown(int page)
{
    mPage = std::clamp(page, 1, std::max(1, pageCount()));
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

int PageView::pagesShown() const
{
    const int n = pageCount();
    if (n == 0)
        return 1;
    // On the last page only one is left: with 5 pages and page 5 shown, 5 - 5 + 1 = 1.
    if (mMode == TwoPages)
        return std::min(2, n - mPage + 1);
    if (mMode == Thumbnail)
        return std::max(1, std::min(int(layoutPages().size()), n - mPage + 1));
    return 1;
}

void PageView::setZoomPercent(double percent)
{
    // Zero or a negative percentage would give pages without a usable size, so 100 is used.
    mPercent = percent > 0 ? percent : 100;
    mMode = Percentage;
    updateScrollBars();
    viewport()->update();
}

void PageView::setZoomMode(int mode)
{
    // The range test relies on Stretch being the last value of ZoomMode.
    mMode = (mode >= 0 && mode <= Stretch) ? mode : Percentage;
    updateScrollBars();
    viewport()->update();
}

// Needs a document and a page from 1 to pageCount(). sx and sy return pixels per twip: at 100
// percent and 96 dpi that is 96 / 1440, so a page 12240 twips wide takes 816 pixels.
QSizeF PageView::pageSizePx(int page, double& sx, double& sy) const
{
    const platform::Page& p = mDoc->pages[page - 1];
    const double wTw = platform::CmToTwips(p.widthCm), hTw = platform::CmToTwips(p.heightCm);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The floor of 50 keeps the scale positive in a tiny viewport.
    const QSizeF avail(std::max(50, viewport()->width() - 2 * kGap), std::max(50, viewport()->height() - 2 * kGap));
    double s = mPercent / 100.0 * dpi / 1440.0;
    sx = sy = s;
    switch (mMode) {
    case Thumbnail:
        s = 0.15 * dpi / 1440.0;
        sx = sy = s;
        break;
    case TwoPages:
        // avail already excludes the outer gaps, so only the one between the pages comes off: 810
        // pixels leave 400 for each page.
        s = std::min((avail.width() - kGap) / 2 / wTw, avail.height() / hTw);
        sx = sy = s;
        break;
    case WholePage:
        s = std::min(avail.width() / wTw, avail.height() / hTw);
        sx = sy = s;
        break;
    case PageWidth: sx = sy = avail.width() / wTw; break;
    case Stretch:
        // The axes scale independently here, so the page's proportions may change.
        sx = avail.width() / wTw;
        sy = avail.height() / hTw;
        break;
    default: break;
    }
    return {wTw * sx, hTw * sy};
}

QList<PageView::Placed> PageView::layoutPages() const
{
    QList<Placed> out;
    const int n = pageCount();
    if (n == 0 || mPage > n)
        return out;
    double sx = 1, sy = 1;
    double x = kGap;
    const int maxPages = mMode == TwoPages ? 2 : (mMode == Thumbnail ? 64 : 1);
    for (int p = mPage; p <= n && int(out.size()) < maxPages; ++p) {
        const QSizeF sz = pageSizePx(p, sx, sy);
        // The first page is placed even when too wide, leaving the rest to scrolling. With
        // thumbnails 122.4 pixels wide in a 400 pixel viewport, the third would end at 397.2, past
        // 390, so two are placed.
        if (!out.isEmpty() && x + sz.width() > viewport()->width() - kGap)
            break;
        out << Placed{p, QRectF(QPointF(x, kGap), sz)};
        x += sz.width() + kGap;
    }
    return out;
}

QImage PageView::pageImage(int page, QSize size)
{
    const QString key = QStringLiteral("%1:%2x%3").arg(page).arg(size.width()).arg(size.height());
    auto it = mCache.constFind(key);
    if (it != mCache.constEnd())
        return *it;
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is shared with the cache.
        QPainter p(&img);
        const platform::Page& pg = mDoc->pages[page - 1];
        // Maps the page's twip size onto the whole image, with a factor for each axis.
        p.scale(size.width() / platform::CmToTwips(pg.widthCm), size.height() / platform::CmToTwips(pg.heightCm));
        platform::renderPage(pg, p);
    }
    mCache.insert(key, img);
    mCacheOrder << key;
    // The oldest image made goes first, however recently it was used. A key is added only on a
    // cache miss, so it stands in the order list once.
    while (mCacheOrder.size() > kCacheSize)
        mCache.remove(mCacheOrder.takeFirst());
    return img;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
    for (const Placed& pl : layoutPages()) {
        const QRect r = pl.rect.toRect().translated(-dx, -dy);
        // Pages scrolled out of sight are skipped before they cost a rendering.
        if (!r.intersects(viewport()->rect()))
            continue;
        p.drawImage(r.topLeft(), pageImage(pl.page, r.size()));
        p.setPen(Qt::black);
        // drawRect strokes one pixel beyond the width and height, so the border is pulled in to
        // stay on the page.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

PageView::Hit PageView::pageAt(const QPoint& pt) const
{
    // Adds the scroll offset that paintEvent subtracts.
    const QPointF at(pt.x() + horizontalScrollBar()->value(), pt.y() + verticalScrollBar()->value());
    for (const Placed& pl : layoutPages()) {
        if (!pl.rect.contains(at))
            continue;
        const platform::Page& pg = mDoc->pages[pl.page - 1];
        // Going by the fraction of the page works in every zoom mode: halfway across a page 12240
        // twips wide is 6120.
        const double fx = (at.x() - pl.rect.left()) / pl.rect.width();
        const double fy = (at.y() - pl.rect.top()) / pl.rect.height();
        return {pl.page, QPointF(fx * platform::CmToTwips(pg.widthCm), fy * platform::CmToTwips(pg.heightCm))};
    }
    return {};
}

void PageView::updateScrollBars()
{
    double right = 0, bottom = 0;
    for (const Placed& pl : layoutPages()) {
        right = std::max(right, pl.rect.right() + kGap);
        bottom = std::max(bottom, pl.rect.bottom() + kGap);
    }
    // When the content fits, the range is zero; content reaching 836 in a viewport of 500 can
    // scroll by 336.
    horizontalScrollBar()->setRange(0, std::max(0, int(right) - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, int(bottom) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The fitted zoom modes and the thumbnail row depend on the viewport size.
    updateScrollBars();
}

// A full repaint is enough, because paintEvent reads the scroll positions itself.
void PageView::scrollContentsBy(int, int) { viewport()->update(); }
