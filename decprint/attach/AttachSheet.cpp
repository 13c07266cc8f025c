#include "decprint/attach/AttachSheet.h"

#include "core/MyFuncSql.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"
#include "platform/PagePicture.h"

#include <cmath>

namespace decprint {

namespace {

double TwipsOf(double cm) { return cm / 2.54 * 1440.0; }
double CmOf(double twips) { return twips / 1440.0 * 2.54; }

// The description of one goods row: the trimmed first English line, then each further line
// that has a value, after a blank and unchanged.
QString GoodsText(const platform::Recordset& rs)
{
    QString text = MyFunc::TrimBlanks(MyFunc::dfStr(rs.Field(QStringLiteral("des1"))));
    for (const char* name : {"des2", "des3", "thdes1", "thdes2", "thdes3"}) {
        const QString part = MyFunc::dfStr(rs.Field(QLatin1String(name)));
        if (!part.isEmpty())
            text += QLatin1Char(' ') + part;
    }
    return text;
}

}  // namespace

QString GetPhase(const QString& text, int& pos)
{
    const int n = int(text.size());
    if (pos < 1)
        pos = 1;
    if (pos > n)
        return QString();
    int i = pos;
    while (i <= n && text[i - 1] != QLatin1Char(' ') && i - pos < 100)
        ++i;
    QString phrase = i >= n ? text.mid(pos - 1) : text.mid(pos - 1, i - pos + 1);
    pos = i + 1;
    while (pos <= n && text[pos - 1] == QLatin1Char(' ')) {
        phrase += QLatin1Char(' ');
        ++pos;
    }
    return phrase;
}

QString PositionTip(double xTwips, double yTwips)
{
    auto inches = [](double twips) {
        QString s = QString::number(twips / 1440.0, 'f', 3);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        return s;  // a whole number keeps its decimal point: "2."
    };
    return inches(xTwips) + QStringLiteral(" in x ") + inches(yTwips) + QStringLiteral(" in");
}

QString AttachSheet::droppedPhrase() { return QStringLiteral(u"(มีรายละเอียดตามอินวอยซ์แนบ "); }
QString AttachSheet::caption() { return QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก (ใบต่อ)"); }
QString AttachSheet::documentName() { return QStringLiteral("Export Declaration "); }

AttachSheet::AttachSheet(platform::PageCanvas& canvas) : vp(canvas) {}

double AttachSheet::OffsetH() const { return mPrinter && mPrintPreForm ? offsetX : offsetX2; }
double AttachSheet::OffsetV() const { return mPrinter && mPrintPreForm ? offsetY : offsetY2; }
QString AttachSheet::SetPosX(double x) const { return platform::CmText(x + OffsetH()); }
QString AttachSheet::SetPosY(double y) const { return platform::CmText(y + OffsetV()); }

void AttachSheet::ReadOffsets(platform::Connection& conn)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select offsetx, offsety from consedi"));
    double x = 0, y = 0;
    if (!rs.IsEOF()) {
        x = MyFunc::dfNumber(rs.Field(QStringLiteral("offsetx"))).toDouble() / 10.0;
        y = MyFunc::dfNumber(rs.Field(QStringLiteral("offsety"))).toDouble() / 10.0;
    }
    offsetX = x;
    offsetY = y;
}

platform::Recordset AttachSheet::LoadGoods(platform::Connection& conn) const
{
    return conn.Query(
        QStringLiteral("select distinct decl,des1,des2,des3,thdes1,thdes2,thdes3,brand,item,invno,invdate "
                       "from inv_det where refno=? order by decl,invno,item"),
        {txtRefNo});
}

bool AttachSheet::LoadHeader(platform::Connection& conn)
{
    platform::Recordset rs = conn.Query(
        QStringLiteral("select dec_no, cscardname, cscardposition, cscardid from hdec where refno=?"), {txtRefNo});
    dec_no = cscardname = cscardposition = cscardid = QVariant();
    mHeaderFound = !rs.IsEOF();
    if (!mHeaderFound)
        return false;
    dec_no = rs.Field(QStringLiteral("dec_no"));
    cscardname = rs.Field(QStringLiteral("cscardname"));
    cscardposition = rs.Field(QStringLiteral("cscardposition"));
    cscardid = rs.Field(QStringLiteral("cscardid"));
    return true;
}

void AttachSheet::writeRow(int page, double yCm, const QString& txt)
{
    AttachRow row;
    row.page_no = page;
    row.posx = TwipsOf(kLeft);
    row.posy = TwipsOf(yCm);
    row.txt = txt;
    rows.append(row);
}

void AttachSheet::CreatePrn(platform::Recordset& goods)
{
    vp.setPaper(platform::paper::Fanfold);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc(platform::PageCanvas::CountOnly);

    int page = 1;
    const double step = LineStep();
    int steps = 0;  // y = kTop + steps x step: no drift over a long sheet
    auto y = [&] { return kTop + steps * step; };
    auto advance = [&](int by) {
        steps += by;
        if (y() > kBottom) {
            ++page;
            steps = 0;
            vp.endDoc();
            vp.startDoc(platform::PageCanvas::CountOnly);
        }
    };

    qint64 currentDecl = 0;
    int count = 0;
    QString pending;
    const double rightLimit = kRight + OffsetH();
    for (goods.MoveFirst(); !goods.IsEOF(); goods.MoveNext()) {
        QString text = GoodsText(goods);
        if (text.isEmpty())
            continue;  // a goods row without a description prints nothing
        const qint64 decl = MyFunc::dfNumber(goods.Field(QStringLiteral("decl"))).toLongLong();
        if (decl != currentDecl) {
            if (currentDecl != 0) {
                if (!pending.isEmpty()) {
                    writeRow(page, y(), pending);
                    pending.clear();
                }
                advance(2);
            }
            currentDecl = decl;
            count = 0;
            text = QString::number(decl) + QStringLiteral(". ") + text;
        } else if (count != 0) {
            text = QStringLiteral(", ") + text;
        }
        ++count;

        int pos = 1;
        while (pos <= text.size()) {
            QString p = GetPhase(text, pos);
            if (p.isEmpty())
                break;
            if (p == droppedPhrase())
                continue;
            vp.setFontSize(kFontSize);
            for (;;) {
                vp.setCurrentX(SetPosX(kLeft));
                vp.setCurrentY(SetPosY(y()));
                const double right = CmOf(vp.measureText(pending + p).right);
                if (right < rightLimit) {
                    pending += p;
                    break;
                }
                if (pending.isEmpty()) {
                    pending = p.left(kLongestPhraseLine);
                    break;
                }
                writeRow(page, y(), pending);
                pending.clear();
                advance(1);
            }
        }
    }
    if (!pending.isEmpty())
        writeRow(page, y(), pending);
    vp.endDoc();
    TPage = CountPages();
}

double AttachSheet::LineStep() const
{
    return CmOf(vp.measurer().lineHeight(platform::PageFontSpec{vp.fontName(), kFontSize, false, false}));
}

qint16 AttachSheet::CountPages() const
{
    int top = 0;
    for (const AttachRow& r : rows)
        top = std::max(top, r.page_no);
    return qint16(top);
}

void AttachSheet::DoDocument()
{
    vp.setPaper(platform::paper::Fanfold);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc();
    vp.setFontBold(false);
    vp.setTextAlign(platform::align::Left);
    vp.setTextAngle(0);
    if (!mPrintPreForm) {
        try {
            const platform::PagePicture pic = platform::PagePicture::fromFile(mAppPath + QStringLiteral("expext.gif"));
            vp.picture(pic, 0, 0, QStringLiteral("8.35in"), QStringLiteral("11.67in"));
        } catch (const platform::Error& e) {
            issues.append({QStringLiteral("(Form) frmPrintDec2::Sub DoDocument"), e.description()});
        }
    }
    const QString decNo = MyFunc::dfStr(dec_no);
    if (!decNo.isEmpty() && decNo != QLatin1String("0")) {
        vp.setFontSize(18);
        vp.setCurrentX(SetPosX(15.3));
        vp.setCurrentY(SetPosY(1));
        vp.text(decNo.left(5) + QStringLiteral("  ") + decNo.mid(5));
    }
    vp.setFontSize(kFontSize);
    vp.setCurrentX(SetPosX(20));
    vp.setCurrentY(SetPosY(1.1));
    vp.text(QString::number(CurPage + mDecTotPage - 1));
    for (const AttachRow& r : rows) {
        if (r.page_no != CurPage)
            continue;
        vp.setCurrentX(SetPosX(CmOf(r.posx)));
        vp.setCurrentY(SetPosY(CmOf(r.posy)));
        vp.text(r.txt);
    }
    if (mHeaderFound) {
        // One line from x 10.7 to the right edge of the printed area: smaller, and cut only when
        // even the smallest size does not hold it.
        const QString signer =
            QStringLiteral("(") + MyFunc::dfStr(cscardname) + QStringLiteral(") ") + MyFunc::dfStr(cscardposition);
        const platform::FittedText f =
            platform::FitText(vp, signer, kSignerRight - 10.7, platform::StepSizes(kFontSize, 6));
        if (f.cut)
            NoteCut(warnings, FieldPlace{PageName(CurPage + mDecTotPage - 1), kSignerCaption}, f.text);
        vp.setFontSize(f.points);
        vp.setCurrentX(SetPosX(10.7));
        vp.setCurrentY(SetPosY(28.7));
        vp.text(f.text);
        vp.setFontSize(kFontSize);
    }
    const QString cardId = MyFunc::dfStr(cscardid);
    if (mHeaderFound && !cardId.isEmpty()) {
        vp.setCurrentX(SetPosX(4.8));
        vp.setCurrentY(SetPosY(29.1));
        vp.text(cardId);
    }
    vp.endDoc();
}

platform::PageCanvas::Extent AttachSheet::Measure(const AttachRow& row) const
{
    const platform::PageFontSpec font{vp.fontName(), kFontSize, false, false};
    platform::PageCanvas::Extent e;
    e.left = TwipsOf(CmOf(row.posx) + OffsetH());
    e.top = TwipsOf(CmOf(row.posy) + OffsetV());
    e.right = e.left + vp.measurer().advance(row.txt, font);
    e.bottom = e.top + vp.measurer().lineHeight(font);
    return e;
}

int AttachSheet::Pick(double x, double y)
{
    for (int i = 0; i < rows.size(); ++i) {
        const AttachRow& r = rows[i];
        if (!r.status || r.status->compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 || r.page_no != CurPage)
            continue;
        const platform::PageCanvas::Extent e = Measure(r);
        if (e.left <= x && x <= e.right && e.top <= y && y <= e.bottom) {
            current = i;
            return i;
        }
    }
    return -1;
}

void AttachSheet::AddText(double x, double y, const QString& text)
{
    AttachRow row;
    row.page_no = CurPage;
    row.posx = x;
    row.posy = y;
    row.txt = MyFunc::TrimBlanks(text);
    row.status = QStringLiteral("W");
    rows.append(row);
    current = int(rows.size()) - 1;
}

void AttachSheet::ChangeText(int index, const QString& text)
{
    if (index < 0 || index >= rows.size())
        return;
    rows[index].txt = MyFunc::TrimBlanks(text);
    rows[index].status = QStringLiteral("W");
    current = index;
}

void AttachSheet::DeleteText(int index)
{
    if (index < 0 || index >= rows.size())
        return;
    rows.remove(index);
    current = rows.isEmpty() ? -1 : std::max(0, index - 1);
}

bool AttachSheet::MoveText(int index, double nx, double ny)
{
    if (index < 0 || index >= rows.size())
        return false;
    const int page = rows[index].page_no;
    for (int i = 0; i < rows.size(); ++i) {
        const AttachRow& r = rows[i];
        if (i != index && r.page_no == page && std::abs(r.posx - nx) < 1e-3 && std::abs(r.posy - ny) < 1e-3)
            return false;
    }
    rows[index].posx = nx;
    rows[index].posy = ny;
    return true;
}

AttachPrintRange AttachPagesToPrint(AttachPrintRange::Choice choice, int first, int last, int curPage, int lastPage)
{
    AttachPrintRange out;
    out.first = first;
    out.last = last;
    switch (choice) {
    case AttachPrintRange::AllPages:
        for (int i = 1; i <= lastPage; ++i)
            out.pages << i;
        return out;
    case AttachPrintRange::CurrentPage: out.pages << curPage; return out;
    case AttachPrintRange::Range: break;
    }
    if (first == 0 && last == 0) {
        out.message = QStringLiteral(u"กรุณาใส่เลขที่หน้าที่ต้องการจะพิมพ์ด้วย");
        return out;
    }
    const QString wrong = QStringLiteral(u"กรุณาใส่เลขที่หน้าให้ถูกต้องด้วย");
    if (last != 0 && first > last) {
        out.message = wrong;
        return out;
    }
    if (first < 1)
        out.first = 1;
    if (last == 0 || last > lastPage)
        out.last = lastPage;
    if (out.first > out.last) {
        out.message = wrong;
        return out;
    }
    for (int i = out.first; i <= out.last; ++i)
        out.pages << i;
    return out;
}

}  // namespace decprint
