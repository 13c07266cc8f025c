#pragma once
// The customs e-payment form of one export declaration: a single A4 page (portrait) with the
// payment text (payee, two references, amount) as a QR code, as a Code 128 barcode with a
// readable line, and as printed fields, then the payer's telephone, the bank's lines and a
// notice. Composed on a canvas without a window. Amounts are whole satang.
#include "platform/Db.h"
#include "platform/PageCanvas.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace decprint {

struct EBillData {
    QString dec_no;
    qint64 comp_branc = 0;
    QString comp_tax;
    QString prefix_th, thaidescr, TEL;
    qint64 amountSatang = 0;  // total_tax + deposit (+ the fee)
};

class EBillForm {
public:
    // The largest amount the payment text carries: 99,999,999.99 baht.
    static constexpr qint64 kMaxSatang = 9999999999LL;
    static QString title() { return QStringLiteral(u"แบบฟอร์มชำระค่าภาษี"); }

    explicit EBillForm(platform::PageCanvas& canvas) : vp(&canvas) {}

    QString mRefno;

    // Reads the declaration and checks it can be paid with this form: false after the message
    // when there is no row, no declaration number, the declaration is cancelled, an amount
    // cannot be read, or the amount does not fit the payment text.
    bool Load();
    // Composes the page of the loaded declaration.
    void DoDocument();

    // Baht (as stored) to satang, rounded half away from zero; nothing for an amount that is
    // not a number.
    static std::optional<qint64> ToSatang(const QVariant& baht);
    // The payment text: four fields, the first three ended by a carriage return.
    static QString PaymentText(const EBillData& d);
    // The amount field: satang with at least three digits ("000" for zero).
    static QString AmountField(qint64 satang);
    // "#,##0.00" of a satang amount.
    static QString AmountText(qint64 satang);

    EBillData data;
    platform::PageCanvas* vp;
    // Whether the last composition drew the QR code and the barcode.
    bool drewQr = false, drewBarcode = false;
    // The values the last composition cut to fit their place (named by page and caption),
    // each once: the composition's warnings, shown by the preview.
    QStringList cuts;
};

}  // namespace decprint
