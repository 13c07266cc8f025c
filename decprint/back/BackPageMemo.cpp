// The invoice memo of the back page: below the last status row when there is room, else on
// attachment sheets; the page overflow of status and memo pages; the response time stamps.
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/back/BackPageState.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace decprint::back {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrnDecBack::Sub ");

constexpr double kMemoLeft = 2.1;
constexpr double kMemoWidth = 20 - 0.6;
constexpr double kFirstMemoLine = 2.9;

bool sameY(double a, double b) { return std::abs(a - b) < 1e-6; }
// A line position below the lowest one a page takes (the positions are sums of 0.4 cm steps).
bool beyond(double y, double maxY) { return y > maxY + 1e-6; }

double widthCm(platform::PageCanvas& vp, const QString& text)
{
    const platform::PageCanvas::Extent e = vp.measureText(text);
    return (e.right - e.left) / 1440 * 2.54;
}

// A new page with its fixed parts, the font size (whole points) and alignment kept.
void newPageKeepingFont(BackState& b, void (*fixedParts)(BackState&))
{
    platform::PageCanvas& vp = *b.vp;
    const int size = int(vp.fontSize());
    const int align = vp.textAlign();
    vp.newPage();
    fixedParts(b);
    vp.setFontSize(size);
    vp.setTextAlign(align);
}

}  // namespace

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

QString GetPhase(BackState& b, const QString& s)
{
    const int n = int(s.size());
    int i = b.mPhasePos;
    for (; i <= n; ++i) {
        const QChar c = s.at(i - 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || i - b.mPhasePos >= 100)
            break;
    }
    QString phrase = i >= n ? s.mid(b.mPhasePos - 1) : s.mid(b.mPhasePos - 1, i - b.mPhasePos + 1);
    int j = i + 1;
    while (j <= n && s.at(j - 1) == QLatin1Char(' ')) {
        phrase += QLatin1Char(' ');
        ++j;
    }
    b.mPhasePos = std::min(j, n + 1);
    return phrase;
}

void ChkPage(BackState& b)
{
    if (!beyond(b.mCurY, b.mMaxY))
        return;
    PrnBot(b);
    newPageKeepingFont(b, PrnHdr);
    b.mCurY = b.bUseForm2 ? 11.1 : 18.6;
}

void ChkPage2(BackState& b)
{
    if (!beyond(b.mCurY, b.mMaxY))
        return;
    if (b.vp->currentPage() != b.mDecBackTotPage)
        PrnBot2(b);
    newPageKeepingFont(b, PrnForm2);
    b.mCurY = kFirstMemoLine;
}

void CreatePrnMemo(BackState& b)
{
    const QString proc = kProc + QStringLiteral("CreatePrnMemo");
    QString memo;
    try {
        const platform::Recordset r = b.conn->Query(QStringLiteral("select invmemo from inv_hdr where refno=?"),
                                                    {b.rs.Field(QStringLiteral("refno"))});
        if (!r.IsEOF())
            memo = MyFunc::dfStr(r.Field(QStringLiteral("invmemo")));
    } catch (const platform::Error& e) {
        b.issues.append({proc, e.description()});
        return;
    }
    if (memo.isEmpty())
        return;
    platform::PageCanvas& vp = *b.vp;
    try {
        vp.setFontSize(10);
        vp.setFontName(core::state().mFontName1.isEmpty() ? QStringLiteral("Cordia New") : core::state().mFontName1);
        b.mMaxY = 25.9;
        if (b.mMaxY - 1 > b.mMemoY) {
            b.mCurY = MyFunc::SRound(b.mMemoY, 1);
            vp.rectangle(SetPosX(1.9), SetPosY(b.mCurY), SetPosX(20 - 0.5), SetPosY(26.2));
            vp.setCurrentX(SetPosX(kMemoLeft));
            vp.setCurrentY(SetPosY(b.mCurY + 0.1));
            vp.text(QStringLiteral(u"โอนสิทธิ BOI และอื่นๆ"));
            b.mCurY = MyFunc::SRound(b.mCurY + 0.6, 1);
        } else {
            vp.newPage();
            PrnForm2(b);
            b.mCurY = kFirstMemoLine;
        }
        vp.setFontSize(b.mFontSizeMemo);

        const qsizetype len = memo.size();
        qsizetype pos = 0;
        // Every character of the memo is read, its last one included.
        while (pos < len) {
            qsizetype p = memo.indexOf(QLatin1String("\r\n"), pos);
            if (p < 0)
                p = len;
            const QString line = memo.mid(pos, p - pos);
            QString out;
            b.mPhasePos = 1;
            if (line.left(3).toUpper() == QLatin1String(".PA")) {
                if (!sameY(b.mCurY, kFirstMemoLine)) {
                    b.mCurY = 100;
                    ChkPage2(b);
                }
            } else {
                while (b.mPhasePos <= line.size()) {
                    const QString phrase = GetPhase(b, line);
                    if (phrase.isEmpty())
                        break;
                    vp.setFontSize(b.mFontSizeMemo);
                    for (;;) {
                        vp.setCurrentX(SetPosX(kMemoLeft));
                        vp.setCurrentY(SetPosY(b.mCurY));
                        if (widthCm(vp, out + phrase) < kMemoWidth) {
                            out += phrase;
                            break;
                        }
                        if (out.isEmpty()) {
                            out = phrase.left(400);
                            break;
                        }
                        ChkPage2(b);
                        DispText(b, out, kMemoLeft, b.mCurY, 20, b.mFontSize, false, 0);
                        out.clear();
                        b.mCurY = b.mCurY + 0.4;
                    }
                }
                ChkPage2(b);
                DispText(b, out, kMemoLeft, b.mCurY, 20, b.mFontSize, false, 0);
                b.mCurY = MyFunc::SRound(b.mCurY + 0.4, 1);
            }
            pos = p + 2;
        }
        if (vp.currentPage() != b.mDecBackTotPage)
            PrnBot2(b);
        b.TPage = vp.currentPage();
        vp.setFontSize(b.mFontSize);
    } catch (const platform::Error& e) {
        b.issues.append({proc, e.description()});
    }
}

}  // namespace decprint::back
