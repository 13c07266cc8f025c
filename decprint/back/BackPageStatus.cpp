// The status entries of the back page: one numbered row for each container (or, without
// containers, the air waybill or bill), with vessel and voyage, release and loading, from the
// customs messages the export database holds for the declaration.
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/back/BackPageState.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <algorithm>
#include <functional>

namespace decprint::back {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrnDecBack::Sub DoDocument");

const QString kAccepted = QStringLiteral("DECLARATION ACCEPTED");
const QString kPlainTransition = QStringLiteral("GOODS TRANSITION CONTROL ALREADY CHECKED");

bool isLoading(const QString& m)
{
    return m == QLatin1String("GOODS LOADED") || m == QLatin1String("DECLARATION LOADED");
}

bool isTransition(const QString& m)
{
    static const QStringList texts{
        kPlainTransition, QStringLiteral(u"GOODS TRANSITION CONTROL ALREADY CHECKED ให้มาตรวจของที่ท่าที่ส่งออก"),
        QStringLiteral(u"GOODS TRANSITION CONTROL ALREADY CHECKED ให้มาตรวจสอบของที่ท่าที่ส่งออก"),
        QStringLiteral(u"GOODS TRANSITION CONTROL ALREADY CHECKED ให้ยื่นใบอนุญาตหรือใบรับรองสินค้าในรูปแบบกระดาษ"),
        QStringLiteral(u"พบหน่วยงานผู้ออกใบอนุญาตหรือใบรับรองอิเล็กทรอนิกส์เพื่อตรวจสอบของ")};
    return texts.contains(m);
}

// The release and the loading columns of a row: each value fitted into the room before the next
// column or the frame (drawn smaller rather than run into it).
constexpr double kReleaseX = 13.1, kReleaseRoomCm = 3.3;
constexpr double kLoadX = 16.5, kLoadRoomCm = 3.4;
// The columns of the status rows, as a warning names them.
const QString kItemCaption = QStringLiteral(u"เลขที่ตู้สินค้าหรือใบตราส่ง");
const QString kReleaseCaption = QStringLiteral(u"ท่าหรือที่ตรวจปล่อย");
const QString kLoadCaption = QStringLiteral(u"ท่าหรือที่รับบรรทุก");
// The vessel and voyage column: from x 8.5 to the release column, up to three lines (the row
// grows), and a row never passes the foot of the last row a page holds (under it the bottom
// block).
constexpr double kVesselX = 8.5, kVesselRoomCm = kReleaseX - kClearOfRuleCm - kVesselX;
constexpr double kVesselLinesCm = 1.2;
constexpr double kLastRowFootCm = 25.9 + 0.4;
// The container (or bill) column, left of the vessel's.
constexpr double kItemX = 1.5, kItemRoomCm = kVesselX - kClearOfRuleCm - kItemX;

void fittedText(BackComposer& c, const QString& caption, const QString& text, double x, double y, double roomCm,
                double width)
{
    if (text.trimmed().isEmpty()) {
        DispText(c, text, x, y, width, c.opt.mFontSize, false, 0);
        return;
    }
    c.vp.setFontSize(c.opt.mFontSize);
    const platform::FittedText f = platform::FitText(c.vp, text, roomCm, platform::StepSizes(c.opt.mFontSize, 6));
    if (f.cut)
        NoteCut(c.log.warnings, BackField(c, caption), f.text);
    DispText(c, f.text, x, y, width, f.points, false, 0);
}

double widthCm(platform::PageCanvas& vp, const QString& text)
{
    const platform::PageCanvas::Extent e = vp.measureText(text);
    return (e.right - e.left) / 1440 * 2.54;
}

// One composition's working values.
struct Composition {
    BackComposer& b;
    QString tranMode;
    bool option = false;  // hand-edited status dates
    QString relePort, loadText, transTime;
    QString item, awbPart, billPart, releText;
    int rowNo = 1;
    double extra = 0;
    bool substitutionFree = true;

    QVariant field(const char* col) const { return b.data.hdec.Field(QLatin1String(col)); }
    QString hdec(const char* col) const { return MyFunc::dfStr(field(col)); }
    QString status03() const
    {
        return MyFunc::FormatDateBud2(field("status03_date")) + QLatin1Char(' ') + hdec("status03_time");
    }

    void trap(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const platform::Error& e) {
            b.log.issues.append({kProc, e.description()});
        }
    }
    // A failed read reported where its value is used.
    template <class T> void use(const BackRead<T>& r)
    {
        if (r.failed())
            throw platform::Error(platform::err::DbGenericError, r.error);
    }

    // Time of a transition message; the first one with an audit time takes the hand-edited
    // status-03 date and time when those apply.
    QString messageTime(const QString& audittime)
    {
        if (option && substitutionFree) {
            substitutionFree = false;
            return status03();
        }
        return ConvDateBrit(audittime);
    }

    // Row item, air-waybill part and bill part from inv_hdr (air: master air waybill / bill).
    void itemFromInvHdr(bool air)
    {
        use(b.data.bill);
        if (!b.data.bill.found)
            return;
        const QString& mawb = b.data.bill.value.mawb;
        const QString& fbl = b.data.bill.value.fbl;
        if (air && !mawb.isEmpty()) {
            item = mawb + QStringLiteral(" / ") + fbl;
            awbPart = mawb;
        } else {
            item = fbl;
        }
        billPart = fbl;
    }

    QString vesselFromHdec() const
    {
        const QString voy = hdec("voy");
        return hdec("ves_name") + (voy.isEmpty() ? QString() : QStringLiteral(" / ") + voy);
    }

    // The container (or bill) left of the vessel column: an air waybill and its bill on two
    // lines when together they do not fit; each line smaller when it alone does not.
    void itemColumn()
    {
        const QString text = QString::number(rowNo) + QStringLiteral(". ") + item;
        b.vp.setFontSize(b.opt.mFontSize);
        if (widthCm(b.vp, text) > kItemRoomCm && !awbPart.isEmpty()) {
            fittedText(b, kItemCaption, QString::number(rowNo) + QStringLiteral(". ") + awbPart, kItemX, b.page.mCurY,
                       kItemRoomCm, 10);
            fittedText(b, kItemCaption, QStringLiteral("   ") + billPart, kItemX, b.page.mCurY + 0.4, kItemRoomCm, 10);
            extra = 0.4;
        } else {
            fittedText(b, kItemCaption, text, kItemX, b.page.mCurY, kItemRoomCm, 10);
        }
    }

    // The vessel and voyage: one line at the page's size when it fits, else wrapped in its column
    // and smaller (down to the least size); the row grows by the lines past its first.
    void vesselColumn(const QString& vessel)
    {
        platform::PageCanvas& vp = b.vp;
        const double size = vp.fontSize();
        const bool bold = vp.fontBold();
        const int align = vp.textAlign();
        vp.setFontSize(b.opt.mFontSize);
        vp.setFontBold(false);
        vp.setTextAlign(0);
        const platform::PageLength left = platform::PageLength::parse(SetPosX(kVesselX));
        const platform::PageLength top = platform::PageLength::parse(SetPosY(b.page.mCurY));
        vp.textBox(QStringLiteral("X"), left, top, platform::PageLength(kVesselRoomCm), platform::PageLength(1.0),
                   false, true);
        const double lineCm = platform::TwipsToCm(vp.lastTextBoxHeight());
        const double room = std::clamp(kLastRowFootCm - b.page.mCurY, lineCm, kVesselLinesCm);
        const double drawn = FitBoxAt(vp, b.log.warnings, BackField(b, QStringLiteral(u"ชื่อยานพาหนะ")), vessel, left,
                                      top, kVesselRoomCm, room);
        extra = std::max(extra, drawn - lineCm);
        vp.setFontSize(size);
        vp.setFontBold(bold);
        vp.setTextAlign(align);
    }

    void printRow()
    {
        ChkPage(b);
        extra = 0;
        trap([&] { itemColumn(); });
        trap([&] {
            QString vessel;
            const auto looked = b.data.vessels.constFind(item);
            if (looked != b.data.vessels.constEnd()) {
                use(*looked);
                vessel = looked->value;
            }
            if (vessel.isEmpty())
                vessel = vesselFromHdec();
            vesselColumn(vessel);
        });
        trap([&] {
            fittedText(b, kReleaseCaption, releText.trimmed().isEmpty() ? QString(42, QLatin1Char(' ')) : releText,
                       kReleaseX, b.page.mCurY, kReleaseRoomCm, 8);
        });
        trap([&] {
            fittedText(b, kLoadCaption, QStringLiteral("/ ") + loadText, kLoadX, b.page.mCurY, kLoadRoomCm, 8);
        });
        b.page.mCurY = b.page.mCurY + 0.4 + extra;
    }

    void fallbackRow()
    {
        awbPart.clear();
        billPart.clear();
        item.clear();
        trap([&] { itemFromInvHdr(tranMode == QLatin1String("4")); });
        extra = 0;
        trap([&] { itemColumn(); });
        trap([&] { vesselColumn(vesselFromHdec()); });
        trap([&] {
            QString rele;
            const QString& docType = b.data.signing.value.mDocType;
            if ((docType == QLatin1String("B") || docType == QLatin1String("D")) && b.opt.mPrintDecBackRele1)
                rele = loadText;
            else if (option)
                rele = relePort + QLatin1Char(' ') + status03();
            else
                rele = relePort + QLatin1Char(' ') + ConvDateBrit(transTime);
            fittedText(b, kReleaseCaption, rele, kReleaseX, b.page.mCurY, kReleaseRoomCm, 8);
        });
        trap([&] {
            fittedText(b, kLoadCaption, QStringLiteral("/ ") + loadText, kLoadX, b.page.mCurY, kLoadRoomCm, 5);
        });
        b.page.mCurY = b.page.mCurY + 0.4 + extra;
    }
};

}  // namespace

double StatusPages(BackComposer& b)
{
    Composition c{b};
    c.trap([&] {
        c.tranMode = c.hdec("tran_mode");
        c.option = c.hdec("status_edit") == QLatin1String("Y") && b.opt.mPrintReleLoad == 2;
    });
    PrnHdr(b);

    const QVector<platform::DbRow>& resp = b.data.responses.value;
    c.trap([&] { c.use(b.data.responses); });
    b.page.mCurY = 11.1;
    const platform::DbRow* row = nullptr;
    auto field = [&](const char* col) { return MyFunc::dfStr(row->Field(QLatin1String(col))); };

    // First pass: release port of the last acceptance, loading of the last loading message.
    c.trap([&] {
        for (const platform::DbRow& r : resp) {
            row = &r;
            const QString m = field("mess1").toUpper();
            if (m == kAccepted) {
                QString port = field("rele_port").trimmed();
                if (port.size() == 3)
                    port.prepend(QLatin1Char('0'));
                c.relePort = port;
            } else if (isLoading(m) && !field("LOCALPORT").trimmed().isEmpty()) {
                const QString time = c.option ? MyFunc::FormatDateBud2(c.field("status04_date")) + QLatin1Char(' ')
                                                    + c.hdec("status04_time")
                                              : ConvDateBrit(field("audittime"));
                c.loadText = field("LOCALPORT") + QLatin1Char(' ') + time;
            }
        }
    });
    c.trap([&] {
        if (!c.loadText.isEmpty() || c.hdec("status_code").left(2) != QLatin1String("04"))
            return;
        if (c.option)
            c.loadText = MyFunc::FormatDateBud2(c.field("status04_date")) + QLatin1Char(' ') + c.hdec("status04_time");
        else if (!platform::IsNull(c.field("status_date")) && c.hdec("status_time").isEmpty())
            c.loadText = MyFunc::FormatDateBud2(c.field("status_date"));
        else
            c.loadText = ConvDateBrit(c.hdec("status_time"));
        if (!c.loadText.isEmpty())
            c.loadText = MyFunc::dfVntToTrimStr(c.field("load_port")) + QLatin1Char(' ') + c.loadText;
    });

    // Second pass: one row per container, or per transition message without container.
    bool printed = false;
    c.trap([&] {
        qsizetype i = 0;
        const qsizetype n = resp.size();
        while (i < n) {
            row = &resp[i];
            c.item.clear();
            const QString m = field("mess1").toUpper();
            if (m == kAccepted || isLoading(m)) {
                ++i;
                continue;
            }
            const QString cont = field("contno");
            if (cont.trimmed().isEmpty()) {
                c.releText.clear();
                const QString audit = field("audittime");
                if (isTransition(m) && !audit.isEmpty()) {
                    c.transTime = audit;
                    const QString time = c.messageTime(audit);
                    if (m == kPlainTransition && c.tranMode != QLatin1String("1")) {
                        c.trap([&] { c.itemFromInvHdr(c.tranMode == QLatin1String("4")); });
                        c.releText = c.relePort + QLatin1Char(' ') + time;
                    }
                }
                ++i;
            } else {
                c.item = cont;
                c.releText.clear();
                const QString key = ContainerKey(cont);
                while (i < n && (row = &resp[i], ContainerKey(field("contno")) == key)) {
                    const QString audit = field("audittime");
                    if (isTransition(field("mess1").toUpper()) && !audit.isEmpty())
                        c.releText = c.relePort + QLatin1Char(' ') + c.messageTime(audit);
                    ++i;
                }
            }
            if (!c.item.isEmpty()) {
                c.printRow();
                printed = true;
                ++c.rowNo;
                if (c.tranMode == QLatin1String("4"))
                    break;
            }
        }
    });
    if (!printed)
        c.fallbackRow();

    const double memoY = b.page.mCurY + 0.4;
    PrnBot(b);
    return memoY;
}

}  // namespace decprint::back
