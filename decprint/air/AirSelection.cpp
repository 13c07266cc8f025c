#include "decprint/air/AirSelection.h"

namespace decprint {

namespace {

struct Pair {
    const QString& from;
    const QString& to;
    const char16_t* fromCaption;
    const char16_t* toCaption;
    const char* column;
};

}  // namespace

bool AirSelection::isEmpty() const
{
    return refFrom.isEmpty() && refTo.isEmpty() && awbFrom.isEmpty() && awbTo.isEmpty() && decFrom.isEmpty()
           && decTo.isEmpty();
}

QString AirSelection::RangeMessage() const
{
    const Pair pairs[] = {
        {refFrom, refTo, u"ตั้งแต่ Ref. no.", u"ถึง Ref. no.", "h.refno"},
        {awbFrom, awbTo, u"ตั้งแต่ AWB no.", u"ถึง AWB no.", "i.fbl_n"},
        {decFrom, decTo, u"ตั้งแต่ Declaration no.", u"ถึง Declaration no.", "h.dec_no"},
    };
    QString msg;
    for (const Pair& p : pairs) {
        if (!p.from.isEmpty() && !p.to.isEmpty() && QString::compare(p.from, p.to, Qt::CaseSensitive) > 0) {
            msg = QString::fromUtf16(p.fromCaption) + QStringLiteral(u" มากกว่า ") + QString::fromUtf16(p.toCaption);
        } else if (p.from.isEmpty() && !p.to.isEmpty()) {
            if (!msg.isEmpty())
                msg += QStringLiteral("\r\n");
            msg += QStringLiteral(u"ต้องใส่ ") + QString::fromUtf16(p.fromCaption) + QStringLiteral(u" ด้วย");
        }
    }
    return msg;
}

AirFilter AirSelection::Filter() const
{
    AirFilter f;
    const std::pair<const QString*, const QString*> values[] = {
        {&refFrom, &refTo}, {&awbFrom, &awbTo}, {&decFrom, &decTo}};
    const char* columns[] = {"h.refno", "i.fbl_n", "h.dec_no"};
    for (int k = 0; k < 3; ++k) {
        const QString& from = *values[k].first;
        const QString& to = *values[k].second;
        const QString column = QLatin1String(columns[k]);
        if (from.isEmpty())
            continue;
        if (to.isEmpty()) {
            f.conditions << column + QStringLiteral("=?");
            f.params << from;
        } else {
            f.conditions << column + QStringLiteral(">=?") << column + QStringLiteral("<=?");
            f.params << from << to;
        }
    }
    f.airTail = true;
    return f;
}

QString AirRefNoListSql()
{
    return QStringLiteral("select REFNO from hdec where dec_no>='0' and (cancel=0 or cancel is null) and tran_mode='4' "
                          "order by refno DESC");
}

}  // namespace decprint
