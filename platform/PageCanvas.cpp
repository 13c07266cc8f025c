/*
 * Records drawing calls as operations on the pages of a PageDocument, without painting anything.
 * startDoc opens the document, drawingPage creates a page when something is first drawn on it, and
 * newPage and endDoc close it and hand it to a sink or pack it. Font, alignment, pen and paper are
 * state of the canvas, copied into an operation or page when that is made, so later changes leave
 * it alone. Boxed text goes through a shared, cached BoxLayout that measures itself on first use.
 * Count-only mode runs the same page logic but stores no operations.
 */
#include "platform/PageCanvas.h"

#include "platform/PagePack.h"

namespace platform {
namespace {

constexpr int kLayoutCacheLimit = 20000;

// Keeps a text on one line. Characters are replaced one for one, so the length stays the same and
// "\r\n" becomes two blanks.
QString Blanked(QString s)
{
    for (QChar& c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return s;
}

}  // namespace

// ---- BoxLayout

BoxLayout::BoxLayout(QString text, PageFontSpec font, double widthTwips, double spacingPercent, double spacingTwips,
                     bool wrap, std::shared_ptr<const TextMeasurer> measurer)
    : mText(std::move(text)), mFont(std::move(font)), mWidth(widthTwips), mSpacingPercent(spacingPercent),
      mSpacingTwips(spacingTwips), mWrap(wrap), mMeasurer(std::move(measurer))
{
}

void BoxLayout::ensure() const
{
    // The work is put off until a result is asked for and then done once; the getters call this
    // first, so they can be used in any order.
    if (mDone)
        return;
    mDone = true;
    // Taken before the check for empty text, so an empty box still knows its line height and
    // ascent while it has no lines.
    mLineHeight = mMeasurer->lineHeight(mFont);
    mAscent = mMeasurer->ascent(mFont);
    if (mText.isEmpty())
        return;
    QString t = mText;
    // The pair must go first: "a\r\nb" then gives two paragraphs, while replacing '\r' first would
    // give three. An empty paragraph is kept as an empty line, so a trailing line break adds to
    // the height.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    for (const QString& p : paragraphs) {
        const double adv = mMeasurer->advance(p, mFont);
        // Without wrapping, a paragraph wider than the box stays one line and its width may exceed
        // mWidth. mLines and mWidths grow together, and BoxLinePositions relies on their equal
        // length.
        if (mWrap && adv > mWidth) {
            const QStringList lines = mMeasurer->wrap(p, mFont, mWidth);
            for (const QString& l : lines) {
                mLines << l;
                mWidths << mMeasurer->advance(l, mFont);
            }
        } else {
            mLines << p;  // a paragraph that fits is one line
            mWidths << adv;
        }
    }
}

const QStringList& BoxLayout::lines() const
{
    ensure();
    return mLines;
}
const QVector<double>& BoxLayout::widths() const
{
    ensure();
    return mWidths;
}
double BoxLayout::lineHeight() const
{
    ensure();
    return mLineHeight;
}
double BoxLayout::ascent() const
{
    ensure();
    return mAscent;
}

double BoxLayout::pitch() const
{
    ensure();
    // A fixed spacing in twips wins over the percentage. A line height of 240 at 150 percent gives
    // a pitch of 360.
    return mSpacingTwips > 0 ? mSpacingTwips : mLineHeight * mSpacingPercent / 100.0;
}

double BoxLayout::textHeight() const
{
    ensure();
    if (mLines.isEmpty())
        return 0;
    // The last line counts with its full height and not its pitch: three lines of height 240 at
    // pitch 360 take 2 * 360 + 240 = 960.
    return double(mLines.size() - 1) * pitch() + mLineHeight;
}

// Gives the top left corner of each line in twips, relative to the box's own corner. The operation
// must carry a layout, as it is dereferenced unchecked.
QVector<QPointF> BoxLinePositions(const TextBoxOp& op)
{
    QVector<QPointF> pos;
    const BoxLayout& l = *op.layout;
    const QStringList& lines = l.lines();
    const double w = CmToTwips(op.widthCm);
    const double h = CmToTwips(op.heightCm);
    double top = 0;
    // A box without a height has no middle, so its text starts at the top. Text taller than the
    // box gets a negative top and sticks out equally above and below: (500 - 960) / 2 = -230.
    if ((op.alignment == align::LeftMiddle || op.alignment == align::CenterMiddle) && h > 0)
        top = (h - l.textHeight()) / 2.0;
    for (int i = 0; i < lines.size(); ++i) {
        const double lw = l.widths()[i];
        double x = 0;
        if (op.alignment == align::Center || op.alignment == align::CenterMiddle)
            x = (w - lw) / 2.0;
        else if (op.alignment == align::Right)
            x = w - lw;
        pos << QPointF(x, top + i * l.pitch());
    }
    return pos;
}

// ---- PageCanvas

PageCanvas::PageCanvas(std::shared_ptr<const TextMeasurer> measurer) : mMeasurer(std::move(measurer)) {}

void PageCanvas::setMeasurer(std::shared_ptr<const TextMeasurer> measurer)
{
    mMeasurer = std::move(measurer);
    // The cache key does not include the measurer, so layouts made with the old one would
    // otherwise still be found.
    mLayoutCache.clear();
}

void PageCanvas::startDoc(Mode mode)
{
    // Drops a document that is still held, open or not, without calling the end callbacks. Font,
    // paper and margins carry over from before.
    mDoc = PageDocument();
    mDoc.name = mDocName;
    mOpen = true;
    mCountOnly = mode == Mode::CountOnly;
    mPageExists = false;
    mCurrent = 1;
}

void PageCanvas::endDoc()
{
    if (!mOpen)
        return;
    // Remembered because mPageExists is cleared before the callbacks run. With mOpen already
    // false, a callback that draws adds nothing and one that calls endDoc returns at once. After a
    // newPage with nothing drawn since, no extra page is reported.
    const bool hadPage = mPageExists;
    mOpen = false;
    mPageExists = false;
    if (hadPage)
        handOn();
    if (hadPage && onEndPage)
        onEndPage(mCurrent);
    if (onEndDoc)
        onEndDoc();
}

void PageCanvas::newPage()
{
    if (!mOpen)
        return;
    drawingPage();  // a blank page is kept
    mPageExists = false;
    handOn();
    // The counter moves on before the callback, which gets the closed page's number. The document
    // is still open then, so anything the callback draws starts the next page.
    const int closed = mCurrent;
    ++mCurrent;
    if (onEndPage)
        onEndPage(closed);
}

void PageCanvas::handOn()
{
    // Without a sink or packing, pages keep their operations until takeDocument. Count-only pages
    // have none to hand on.
    if ((!mSink && !mKeepSmall) || mCountOnly || mDoc.pages.isEmpty())
        return;
    Page& page = mDoc.pages.last();
    if (page.packed)
        return;
    if (mSink)
        mSink(page);
    else
        page.packed = PackedOps::pack(page.ops);
    // The count is kept for drawingPage to size the next page by, since the list is emptied next.
    // A fresh vector also releases the memory, while the page itself stays in the document with
    // its paper size.
    mHandedOps = page.ops.size();
    page.ops = QVector<PageOp>();
}

PageDocument PageCanvas::takeDocument()
{
    // Ending an open document here runs its end callbacks before the pages are taken.
    if (mOpen)
        endDoc();
    PageDocument d = std::move(mDoc);
    mDoc = PageDocument();
    return d;
}

void PageCanvas::setPaper(int code) { mPaper = code; }

void PageCanvas::setPaperSizeTwips(double width, double height)
{
    mPaper = paper::User;
    mUserW = width;
    mUserH = height;
}

void PageCanvas::setMargins(PageLength left, PageLength top, PageLength right, PageLength bottom)
{
    mMarginL = left.cm();
    mMarginT = top.cm();
    mMarginR = right.cm();
    mMarginB = bottom.cm();
}

QSizeF PageCanvas::paperSizeCm() const
{
    // Any code other than Fanfold and User gets 21 by 29.7 cm.
    double w = 21.0, h = 29.7;
    if (mPaper == paper::Fanfold) {
        w = 8.5 * 2.54;
        h = 12 * 2.54;
    } else if (mPaper == paper::User) {
        w = TwipsToCm(mUserW);
        h = TwipsToCm(mUserH);
    }
    // The orientation decides which side is the width, whatever order the sizes came in: a user
    // size of 20 by 10 in portrait gives 10 by 20.
    const double shortSide = std::min(w, h), longSide = std::max(w, h);
    return mOrientation == Orientation::Landscape ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
}

double PageCanvas::pageWidthCm() const { return paperSizeCm().width(); }
double PageCanvas::pageHeightCm() const { return paperSizeCm().height(); }

// Returns null when no document is open and also in count-only mode, where the page is still added
// so that pages are counted. The pointer leads into mDoc.pages, so it must not be kept once
// another page may be added.
Page* PageCanvas::drawingPage()
{
    if (!mOpen)
        return nullptr;
    if (!mPageExists) {
        // Paper and orientation are fixed here; changing them afterwards affects the next page.
        Page p;
        p.paperCode = mPaper;
        p.orientation = mOrientation;
        p.widthCm = pageWidthCm();
        p.heightCm = pageHeightCm();
        // Pages of a document draw about as much as the one before: room for it at once.
        if (!mDoc.pages.isEmpty() && !mCountOnly)
            p.ops.reserve(mSink || mKeepSmall ? mHandedOps : mDoc.pages.last().ops.size());
        mDoc.pages.push_back(std::move(p));
        mPageExists = true;
    }
    if (mCountOnly)
        return nullptr;
    return &mDoc.pages.last();
}

std::shared_ptr<const BoxLayout> PageCanvas::layoutFor(const QString& text, double widthTwips, bool wrap)
{
    // The key has to hold every setting the layout is built from, or a box could get lines
    // measured for another font or width.
    const LayoutKey key{text, mFont, widthTwips, mSpacingPercent, mSpacingTwips, wrap};
    auto it = mLayoutCache.constFind(key);
    if (it != mLayoutCache.constEnd())
        return *it;
    // The whole cache is dropped at the limit; layouts already used by operations live on through
    // their shared pointers.
    if (mLayoutCache.size() >= kLayoutCacheLimit)
        mLayoutCache.clear();
    auto layout =
        std::make_shared<const BoxLayout>(text, mFont, widthTwips, mSpacingPercent, mSpacingTwips, wrap, mMeasurer);
    mLayoutCache.insert(key, layout);
    return layout;
}

void PageCanvas::text(const QString& s)
{
    Page* page = drawingPage();
    if (!page)
        return;
    TextOp op;
    op.text = Blanked(s);
    op.xCm = mX;
    op.yCm = mY;
    op.font = mFont;
    op.alignment = mAlign;
    op.angle = mAngle;
    op.advanceTwips = mMeasurer->advance(op.text, mFont);
    op.ascentTwips = mMeasurer->ascent(mFont);
    op.lineHeightTwips = mMeasurer->lineHeight(mFont);
    // Aligned text is placed between mX and the right margin. With mX 2, a page of 21, a margin of
    // 1 and a text 4 wide, right is 20, so centred text starts at 2 + (20 - 2 - 4) / 2 = 9 and
    // right-aligned text at 16. Rotated text keeps mX.
    const double right = page->widthCm - mMarginR;
    const double adv = TwipsToCm(op.advanceTwips);
    op.drawXCm = mX;
    if (mAngle == 0) {
        if (mAlign == align::Center || mAlign == align::CenterMiddle)
            op.drawXCm = mX + (right - mX - adv) / 2.0;
        else if (mAlign == align::Right)
            op.drawXCm = right - adv;
    }
    page->ops.push_back(std::move(op));
}

void PageCanvas::textBox(const QString& s, PageLength left, PageLength top, PageLength width, PageLength height,
                         bool wrap, bool measureOnly)
{
    // Clearing the last box makes lastTextBoxHeight return 0 and not the height of an earlier box.
    if (width.cm() <= 0) {
        mLastBox.reset();
        return;
    }
    // The layout is made before the page is asked for, so lastTextBoxHeight also works in
    // count-only mode, and measuring alone does not start a page.
    auto layout = layoutFor(s, width.twips(), wrap);
    mLastBox = layout;
    if (measureOnly)
        return;
    Page* page = drawingPage();
    if (!page)
        return;
    TextBoxOp op;
    op.leftCm = left.cm();
    op.topCm = top.cm();
    op.widthCm = width.cm();
    op.heightCm = height.cm();
    op.wrap = wrap;
    op.font = mFont;
    op.alignment = mAlign;
    op.angle = mAngle;
    op.layout = std::move(layout);
    page->ops.push_back(std::move(op));
}

double PageCanvas::lastTextBoxHeight() const { return mLastBox ? mLastBox->textHeight() : 0.0; }

PageCanvas::Extent PageCanvas::measureText(const QString& s) const
{
    Extent e;
    e.left = currentX();
    e.top = currentY();
    // Blanked as in text(), so the measured width is that of the text as it would be drawn.
    e.right = e.left + mMeasurer->advance(Blanked(s), mFont);
    e.bottom = e.top + mMeasurer->lineHeight(mFont);
    return e;
}

void PageCanvas::line(PageLength x1, PageLength y1, PageLength x2, PageLength y2)
{
    if (Page* page = drawingPage())
        page->ops.push_back(LineOp{x1.cm(), y1.cm(), x2.cm(), y2.cm(), mPen});
}

void PageCanvas::rectangle(PageLength x1, PageLength y1, PageLength x2, PageLength y2)
{
    if (Page* page = drawingPage())
        page->ops.push_back(RectOp{x1.cm(), y1.cm(), x2.cm(), y2.cm(), mPen, mFill});
}

double PageCanvas::pictureLength(const PageLength& len, int naturalPx) const
{
    if (len.isPercent())
        return TwipsToCm(naturalPx * 15.0 * len.percentValue() / 100.0);
    return len.cm();
}

void PageCanvas::picture(const PagePicture& p, PageLength left, PageLength top, PageLength width, PageLength height)
{
    Page* page = drawingPage();
    if (!page)
        return;
    PictureOp op;
    op.picture = p;
    op.leftCm = left.cm();
    op.topCm = top.cm();
    op.widthCm = pictureLength(width, p.naturalWidthPx());
    op.heightCm = pictureLength(height, p.naturalHeightPx());
    page->ops.push_back(std::move(op));
}

}  // namespace platform
