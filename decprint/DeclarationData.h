#pragma once
// Everything the declaration's pages print that is read for the declaration itself, read once
// when the declaration is loaded: the hdec row (with the exporter columns completed from the
// customer file), the invoice header values and the user-placed texts. The composers only read
// it; they hold no cursor of their own on it.
#include "decprint/PlacedText.h"
#include "decprint/PrintRows.h"
#include "platform/Db.h"
#include "platform/DbRow.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace decprint {

struct DeclarationData {
    QString refno;                  // Ref. No. of the declaration
    platform::DbRow hdec;           // the hdec row
    QVector<PlacedText> userTexts;  // user-placed texts (dec_prn), positions in twips
    int mPrnTextCount = 0;          // rows of userTexts
    bool userTextsRead = false;     // userTexts were read
    int TRec = 0;                   // goods items (ddec rows)

    // inv_hdr
    QString mCmcode;            // customer code of the declaration (inv_hdr.cmcode)
    bool customerRead = false;  // the invoice header gave the customer code
    QVariant mEximDate;         // inv_hdr.eximdate, may be Null
    QString mMawb, mFblN;       // inv_hdr.mawb, fbl_n
    double mTotPack = 0;        // inv_hdr.totpack
    QVariant mTotPack1;         // inv_hdr.totpack1 (packages declared before a short shipment), may be Null
    QString mPackU;             // inv_hdr.packu
    QString mGrowU;             // inv_hdr.growu
    int mInvNoOpt = 0;          // inv_hdr.invnoopt
    bool bInvNoSeq = false;     // invnoopt set and invnoseq has rows
    bool bUseBroker2 = false;
    int mAeoRefnoOption = 0;
    QString mOthChgText;   // inv_hdr.DETAIL_OTHCHG trimmed
    QString mOthChgLabel;  // label of other charges
    // hdec
    QString mCcCode;   // compensation code when used
    QString mImpCode;  // section 19 import code when used

    // The rows the goods items and the continuation pages print (items, invoice lines, their sums
    // and rates), read once for all the pages composed while the declaration stays loaded.
    std::shared_ptr<PrintRows> rows = std::make_shared<PrintRows>();
};

}  // namespace decprint
