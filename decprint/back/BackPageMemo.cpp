// The invoice memo of the back page: below the last status row when there is room, else on
// attachment sheets; the page overflow of status and memo pages; the response time stamps.
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/back/BackPageState.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace decprint::back {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrnDecBack::Sub ");

// The memo's lines from x 2.1 to the right edge of its frame (x 19.5), clear of it.
constexpr double kMemoLeft = 2.1;
constexpr double kMemoRight = 20 - 0.5;
constexpr double kMemoWidth = kMemoRight - kClearOfRuleCm - kMemoLeft;
constexpr double kFirstMemoLine = 2.9;
// The lowest line of a status or memo page.
constexpr double kMaxY = 25.9;
// The lowest memo line: a whole line above the frame's foot at y 26.2.
constexpr double kMaxMemoY = 25.5;

bool sameY(double a, double b) { return std::abs(a - b) < 1e-6; }
// A line position below the lowest one a page takes (the positions are sums of 0.4 cm steps).
bool beyond(double y, double maxY) { return y > maxY + 1e-6; }

double widthCm(platform::PageCanvas& vp, const QString& text)
{
    const platform::PageCanvas::Extent e = vp.measureText(text);
    return (e.right - e.left) / 1440 * 2.54;
}

// How much of `text` (at least one character) fits on a memo line: a mark stays with its letter.
qsizetype fittingStart(platform::PageCanvas& vp, const QString& text)
{
    qsizetype lo = 1, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (widthCm(vp, text.left(mid)) < kMemoWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    qsizetype n = lo;
    while (n > 1 && n < text.size() && text.at(n).category() == QChar::Mark_NonSpacing)
        --n;
    return n;
}

// A new page with its fixed parts, the font size (whole points) and alignment kept.
void newPageKeepingFont(BackComposer& c, void (*fixedParts)(BackComposer&))
{
    platform::PageCanvas& vp = c.vp;
    const int size = int(vp.fontSize());
    const int align = vp.textAlign();
    vp.newPage();
    fixedParts(c);
    vp.setFontSize(size);
    vp.setTextAlign(align);
}

}  // namespace

FieldPlace BackField(const BackComposer& c, const QString& caption)
{
    const int sheet = c.vp.currentPage() - c.page.mDecBackTotPage;
    if (c.page.mDecBackTotPage > 0 && sheet > 0)
        return {QStringLiteral(u"เอกสารแนบท้ายใบขนฯ แผ่นที่ %1").arg(sheet), caption};
    return {QStringLiteral(u"ด้านหลังใบขนสินค้า"), caption};
}

QString ConvDateBrit(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QString head = text.left(10);
    QDate date;
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "dd/MM/yyyy", "dd-MM-yyyy"}) {
        date = QDate::fromString(head, QString::fromLatin1(format));
        if (date.isValid())
            break;
    }
    const QString rest = QLatin1Char(' ') + text.mid(11);
    return date.isValid() ? MyFunc::FormatDateBud2(date) + rest : rest;
}

QString GetPhase(int& pos, const QString& s)
{
    const int n = int(s.size());
    int i = pos;
    for (; i <= n; ++i) {
        const QChar c = s.at(i - 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || i - pos >= 100)
            break;
    }
    QString phrase = i >= n ? s.mid(pos - 1) : s.mid(pos - 1, i - pos + 1);
    int j = i + 1;
    while (j <= n && s.at(j - 1) == QLatin1Char(' ')) {
        phrase += QLatin1Char(' ');
        ++j;
    }
    pos = std::min(j, n + 1);
    return phrase;
}

void ChkPage(BackComposer& c)
{
    if (!beyond(c.page.mCurY, kMaxY))
        return;
    PrnBot(c);
    newPageKeepingFont(c, PrnHdr);
    c.page.mCurY = 11.1;  // below the header of the status rows
}

void ChkPage2(BackComposer& c)
{
    if (!beyond(c.page.mCurY, kMaxMemoY))
        return;
    if (c.vp.currentPage() != c.page.mDecBackTotPage)
        PrnBot2(c);
    newPageKeepingFont(c, PrnForm2);
    c.page.mCurY = kFirstMemoLine;
}

void CreatePrnMemo(BackComposer& c, double memoY)
{
    const QString proc = kProc + QStringLiteral("CreatePrnMemo");
    if (c.data.memo.failed()) {
        c.log.issues.append({proc, c.data.memo.error});
        return;
    }
    const QString& memo = c.data.memo.value;
    if (memo.isEmpty())
        return;
    platform::PageCanvas& vp = c.vp;
    try {
        vp.setFontSize(10);
        vp.setFontName(core::state().mFontName1.isEmpty() ? QStringLiteral("Cordia New") : core::state().mFontName1);
        if (kMaxY - 1 > memoY) {
            c.page.mCurY = MyFunc::SRound(memoY, 1);
            vp.rectangle(SetPosX(1.9), SetPosY(c.page.mCurY), SetPosX(20 - 0.5), SetPosY(26.2));
            vp.setCurrentX(SetPosX(kMemoLeft));
            vp.setCurrentY(SetPosY(c.page.mCurY + 0.1));
            vp.text(QStringLiteral(u"โอนสิทธิ BOI และอื่นๆ"));
            c.page.mCurY = MyFunc::SRound(c.page.mCurY + 0.6, 1);
        } else {
            vp.newPage();
            PrnForm2(c);
            c.page.mCurY = kFirstMemoLine;
        }
        vp.setFontSize(c.opt.mFontSizeMemo);

        const qsizetype len = memo.size();
        qsizetype pos = 0;
        // Every character of the memo is read, its last one included.
        while (pos < len) {
            qsizetype p = memo.indexOf(QLatin1String("\r\n"), pos);
            if (p < 0)
                p = len;
            const QString line = memo.mid(pos, p - pos);
            QString out;
            int phrasePos = 1;
            if (line.left(3).toUpper() == QLatin1String(".PA")) {
                if (!sameY(c.page.mCurY, kFirstMemoLine)) {
                    c.page.mCurY = 100;
                    ChkPage2(c);
                }
            } else {
                while (phrasePos <= line.size()) {
                    QString phrase = GetPhase(phrasePos, line);
                    if (phrase.isEmpty())
                        break;
                    // measured at the size the lines are drawn at
                    vp.setFontSize(c.opt.mFontSize);
                    for (;;) {
                        vp.setCurrentX(SetPosX(kMemoLeft));
                        vp.setCurrentY(SetPosY(c.page.mCurY));
                        if (widthCm(vp, out + phrase) < kMemoWidth) {
                            out += phrase;
                            break;
                        }
                        if (out.isEmpty()) {
                            // a phrase wider than a line: what fits on this line, the rest on
                            // the next
                            const qsizetype n = fittingStart(vp, phrase);
                            out = phrase.left(n);
                            phrase = phrase.mid(n);
                        }
                        ChkPage2(c);
                        DispText(c, out, kMemoLeft, c.page.mCurY, kMemoRight - kMemoLeft, c.opt.mFontSize, false, 0);
                        out.clear();
                        c.page.mCurY = c.page.mCurY + 0.4;
                        if (phrase.isEmpty())
                            break;
                    }
                }
                ChkPage2(c);
                DispText(c, out, kMemoLeft, c.page.mCurY, kMemoRight - kMemoLeft, c.opt.mFontSize, false, 0);
                c.page.mCurY = MyFunc::SRound(c.page.mCurY + 0.4, 1);
            }
            pos = p + 2;
        }
        if (vp.currentPage() != c.page.mDecBackTotPage)
            PrnBot2(c);
        c.page.TPage = vp.currentPage();
        vp.setFontSize(c.opt.mFontSize);
    } catch (const platform::Error& e) {
        c.log.issues.append({proc, e.description()});
    }
}

}  // namespace decprint::back
