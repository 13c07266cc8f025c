#pragma once
// The drawing surface every printed document composes on (a print window's member `vp`).
// It records operations into a PageDocument; back ends turn that into images, a PDF file or a
// print job. Composers take a PageCanvas& and create no window.
//
// Documents: startDoc() opens an empty document (0 pages, current page 1); the first drawing
// operation makes the current page exist; newPage() closes it (kept even when blank) and opens
// the next; endDoc() drops a trailing page that never came to exist. startDoc() on an open
// document discards it. With no document open, drawing is discarded and measuring still works.
// A CountOnly document counts pages and stores no operations.
//
// State (position, font, alignment, spacing, angle, pen, fill) belongs to the canvas: it
// persists across calls, documents and passes until changed.
#include "platform/PageDocument.h"
#include "platform/PageLength.h"
#include "platform/TextMeasurer.h"

#include <QHash>
#include <QSizeF>
#include <functional>
#include <memory>

namespace platform {

class PageCanvas {
public:
    enum class Mode { Normal, CountOnly };
    static constexpr Mode CountOnly = Mode::CountOnly;

    explicit PageCanvas(std::shared_ptr<const TextMeasurer> measurer = DefaultTextMeasurer());
    void setMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const TextMeasurer& measurer() const { return *mMeasurer; }

    // Documents.
    void startDoc(Mode mode = Mode::Normal);
    void endDoc();
    void newPage();
    bool isDocOpen() const { return mOpen; }
    int pageCount() const { return int(mDoc.pages.size()); }
    int currentPage() const { return mCurrent; }
    const PageDocument& document() const { return mDoc; }
    // The document (ends it first when open) and an empty canvas document.
    PageDocument takeDocument();

    // Page settings, for pages begun afterwards.
    void setPaper(int code);
    int paperCode() const { return mPaper; }
    void setPaperSizeTwips(double width, double height);  // paper::User
    void setOrientation(Orientation o) { mOrientation = o; }
    Orientation orientation() const { return mOrientation; }
    void setMargins(PageLength left, PageLength top, PageLength right, PageLength bottom);
    void setDocumentName(const QString& name)
    {
        mDocName = name;
        mDoc.name = name;
    }
    QString documentName() const { return mDocName; }
    void setVisible(bool v) { mVisible = v; }
    bool isVisible() const { return mVisible; }
    // The printer's name; on the PDF road the configured PDF output's name.
    void setDeviceName(const QString& name) { mDeviceName = name; }
    QString deviceName() const { return mDeviceName; }
    // Width and height (cm) of a page begun now.
    double pageWidthCm() const;
    double pageHeightCm() const;

    // State. Positions read back in twips.
    void setCurrentX(PageLength x) { mX = x.cm(); }
    void setCurrentY(PageLength y) { mY = y.cm(); }
    double currentX() const { return CmToTwips(mX); }
    double currentY() const { return CmToTwips(mY); }
    void setFontName(const QString& face) { mFont.face = face; }
    QString fontName() const { return mFont.face; }
    void setFontSize(double points) { mFont.points = points; }
    double fontSize() const { return mFont.points; }
    void setFontBold(bool b) { mFont.bold = b; }
    bool fontBold() const { return mFont.bold; }
    void setFontStrikethru(bool s) { mFont.strike = s; }
    bool fontStrikethru() const { return mFont.strike; }
    const PageFontSpec& font() const { return mFont; }
    void setTextAlign(int code) { mAlign = code; }
    int textAlign() const { return mAlign; }
    // Line spacing: a percentage of the line height, or a fixed pitch.
    void setLineSpacing(double percent)
    {
        mSpacingPercent = percent;
        mSpacingTwips = 0;
    }
    void setLineSpacingLength(PageLength pitch) { mSpacingTwips = pitch.twips(); }
    double lineSpacing() const { return mSpacingPercent; }
    void setTextAngle(int tenths) { mAngle = tenths; }
    int textAngle() const { return mAngle; }
    void setPenWidth(PageLength w) { mPen.widthCm = w.cm(); }
    double penWidth() const { return CmToTwips(mPen.widthCm); }
    void setPenStyle(int style) { mPen.style = style; }
    int penStyle() const { return mPen.style; }
    void setFillColor(int bgr) { mFill.colorBgr = bgr; }
    int fillColor() const { return mFill.colorBgr; }
    void setFillStyle(int style) { mFill.style = style; }
    int fillStyle() const { return mFill.style; }

    // Operations.
    void text(const QString& s);
    void textBox(const QString& s, PageLength left, PageLength top, PageLength width, PageLength height,
                 bool wrap = false, bool measureOnly = false);
    double lastTextBoxHeight() const;
    struct Extent {
        double left = 0, top = 0, right = 0, bottom = 0;  // twips
    };
    Extent measureText(const QString& s) const;
    void line(PageLength x1, PageLength y1, PageLength x2, PageLength y2);
    void rectangle(PageLength x1, PageLength y1, PageLength x2, PageLength y2);
    void picture(const PagePicture& p, PageLength left, PageLength top, PageLength width, PageLength height);

    // Pages handed on as they close: with a sink set, each page that closes (newPage, endDoc)
    // goes to it first, and the document then keeps the page without its drawing (its size and
    // paper stay, pageCount counts it). A long document written as it is composed
    // (PdfOutput::write with a composition) thus holds one page's drawing at a time. An empty
    // sink keeps every page's drawing again.
    void setPageSink(std::function<void(const Page&)> sink) { mSink = std::move(sink); }
    // Closed pages kept packed (Page::packed, see PagePack): a long document previewed whole
    // holds a tenth of its drawing. Read a page's operations with OpsOf.
    void setKeepPagesSmall(bool small) { mKeepSmall = small; }
    bool keepsPagesSmall() const { return mKeepSmall; }

    // Called after each page is closed (with its number) and at the end of a document.
    std::function<void(int)> onEndPage;
    std::function<void()> onEndDoc;

private:
    QSizeF paperSizeCm() const;
    Page* drawingPage();  // the current page, created on first use; nullptr = discard
    void handOn();        // gives the closed last page to the sink
    std::shared_ptr<const BoxLayout> layoutFor(const QString& text, double widthTwips, bool wrap);
    double pictureLength(const PageLength& len, int naturalPx) const;

    std::shared_ptr<const TextMeasurer> mMeasurer;
    PageDocument mDoc;
    bool mOpen = false;
    bool mCountOnly = false;
    bool mPageExists = false;
    int mCurrent = 1;

    int mPaper = paper::A4;
    double mUserW = 12240, mUserH = 17280;
    Orientation mOrientation = Orientation::Portrait;
    double mMarginL = 0, mMarginT = 0, mMarginR = 0, mMarginB = 0;
    QString mDocName, mDeviceName;
    bool mVisible = true;

    double mX = 0, mY = 0;
    PageFontSpec mFont{QStringLiteral("Tahoma"), 10, false, false};
    int mAlign = 0;
    double mSpacingPercent = 100, mSpacingTwips = 0;
    int mAngle = 0;
    PagePen mPen;
    PageFill mFill;

    std::function<void(const Page&)> mSink;
    bool mKeepSmall = false;
    qsizetype mHandedOps = 0;  // operations of the last page handed on or packed

    std::shared_ptr<const BoxLayout> mLastBox;
    // What a box's layout depends on.
    struct LayoutKey {
        QString text;
        PageFontSpec font;
        double widthTwips, spacingPercent, spacingTwips;
        bool wrap;
        bool operator==(const LayoutKey&) const = default;
        friend size_t qHash(const LayoutKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.font, k.widthTwips, k.spacingPercent, k.spacingTwips, k.wrap);
        }
    };
    QHash<LayoutKey, std::shared_ptr<const BoxLayout>> mLayoutCache;
};

}  // namespace platform
