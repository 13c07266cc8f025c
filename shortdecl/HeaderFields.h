#pragma once
// Rules and look-ups of the editor's header fields: the transport modes and the fields each
// enables, the lists the header combos offer, and the look-ups made when a field is left
// (package unit, load port, car province, exporter, 3PL providers, goods transport document,
// declaration number accepted elsewhere). Typed codes reach SQL only through MakeStr.
// Every look-up throws platform::Error when its query fails.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Connection;
}

namespace HeaderFields {

// ------------------------------------------------------------------ transport modes
struct TranType {
    QString code;
    QString name;
};
// The eight modes in list order; there is no code "6".
const QList<TranType>& TranTypes();
// The name of a code (exact match), nothing when the list has no such code.
std::optional<QString> TranTypeName(const QString& code);
// objectNames of the fields a mode enables; the check never disables a field.
QStringList FieldsOfMode(const QString& code);

// What the transport mode check decides for a text (the field's text unchanged).
struct ModeCheck {
    bool tooLong = false;  // show the mode label's caption + " ห้ามเกิน 1 ตัวอักษร"
    bool empty = false;    // no message; the name label is emptied
    bool unknown = false;  // show kBadMode
    bool cancel = false;   // the focus stays
    QString name;          // the mode's name when found
    QStringList enable;    // fields to enable when found
};
ModeCheck CheckMode(const QString& text);

// Messages of the header checks.
QString BadModeText();  // "ประเภทการขนส่งไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"
QString ModeTooLongText();  // "ประเภทการขนส่ง ห้ามเกิน 1 ตัวอักษร"
QString ProvinceTooLongText();  // "รหัสจังหวัดของทะเบียนรถยนต์ ห้ามเกิน 2 ตัวอักษร"
QString BadProvinceText();      // "รหัสจังหวัดไม่ถูกต้อง"
QString PortNotFoundText();  // "ไม่พบรหัสสถานที่บรรทุก/ส่งออก"
QString PackageUnitText();   // "ต้องใส่จำนวนหีบห่อรวมด้วย"
QString ExporterNotFoundText();  // "ไม่พบรหัสบริษัทส่งออกในแฟ้มผู้ส่งออก"
// "รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. " + transno + " และได้รับผล Accept แล้วจะทำซ้ำไม่ได้"
QString AcceptedElsewhereText(const QString& transno);

// ------------------------------------------------------------------ list sources
// Record sources of the editor's data controls.
QString GoodsUnitListSql();    // adodc1
QString PackageUnitListSql();  // TDataRFPKG
QString VesselListSql();       // adodc8, by database kind
QString ProvinceListSql();     // TData7
QString PortListSql();         // TData3
QString ExporterListSql();     // TData2, by USEEXPORTRU2000
// A list read for a combo: one row per record, the named columns as text.
QList<QStringList> ReadList(platform::Connection& conn, const QString& sql, const QStringList& columns);

// ------------------------------------------------------------------ look-ups
bool PackageUnitExists(platform::Connection& ref, const QString& code);
// The port's name (ar_name, "" for Null) when rfars holds the code.
std::optional<QString> PortName(platform::Connection& ref, const QString& code);
// The province's name (descr, "" for Null) when rfprovince holds the code.
std::optional<QString> ProvinceName(platform::Connection& ref, const QString& code);

struct Exporter {
    QString thaiName;  // thaidescr
    QString taxId;     // tax_id
    QString branch;    // branch_no as text
    QString division;  // division
};
std::optional<Exporter> FindExporter(platform::Connection& exportDb, const QString& cmcode);

struct ThreePL {
    QString code;
    QString name;  // "" when M3PL has no such provider
};
// The providers M3PL_RELATION links to an exporter, in code order.
QList<ThreePL> ThreePLList(platform::Connection& exportDb, const QString& cmcode);

// The data of a goods transport document (cont_hdr), in the order the fields are filled.
struct GoodsDoc {
    int conttype = 0;  // Null as 0
    QString contno, contcode, trantype, flightno, carlicense, carprovince;
    int carflag = 0;  // Null, empty or non-numeric text as 0
    QString cartype, vessel, voy, loadPort;
};
std::optional<GoodsDoc> FindGoodsDoc(platform::Connection& goods, const QString& goodsno);

// The Ref. No. of another short declaration (not `transno`) of that declaration number that is
// in status A; nothing when there is none.
std::optional<QString> AcceptedElsewhere(platform::Connection& own, const QString& transno, const QString& decno);

}  // namespace HeaderFields
