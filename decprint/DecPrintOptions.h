#pragma once
// The declaration print options: the window's check boxes, font sizes and paper, and the
// settings read from the option store. A value type: the print window keeps one, the composers
// read it.
#include <QString>

namespace decprint {

// The declaration print options (application key "VIZADAROD", section "DECL") with the values
// they have after loading an empty store. The check boxes keep their 0/1 values.
struct DecPrintOptions {
    // font sizes (points), combos Combo1..Combo4
    double mFontSize = 12;
    double mFontSizeProduct = 12;
    double mFontSizeRem = 12;
    double mFontSizeMarkNos = 12;
    // check boxes of the window
    int Check1 = 1;   // AUTOSIZE: automatic font size
    int Check2 = 0;   // PRNSHORT1: declared figures before the short shipment
    int Check3 = 0;   // print the shipping company (from hdec.printshipping, not a setting)
    int Check4 = 1;   // PRNSTATUS1: print the status code
    int Check5 = 0;   // PRNPURCHASE
    int Check6 = 0;   // PRNORIGIN1
    int Check7 = 1;   // PRINT_CODE19
    int Check8 = 0;   // PRNTARST1
    int Check9 = 0;   // PRNBRAND1
    int Check10 = 0;  // ADJFONT_PRODDESC
    // goods description lines, option group Option4..Option7 (GDESLINE); 4 is the default
    int gdesLineOption = 4;
    // paper (PAPER, per user): "2" plain A4, "3" customs layout, else pre-printed form
    bool bPaperA4 = false;
    bool bCustomsLayout = false;

    QString mFocText = QStringLiteral("NO COMMERCIAL VALUE");
    int optFriInsFor = 3;
    bool optCustCardID = true;
    bool optBarCode = false;
    bool optCscard_iss_date = true;
    bool optCscard_exp_date = true;
    bool optDocType = false;
    bool optFactory = true;
    bool optPrnCsCardName = true;
    int mPrnSignName = 0;
    int mPrnCCard = 0;
    bool optCardID = true;
    bool optAssessZero = false;
    bool optPrnRemarkDet = true;
    int optReleLoad = 1;
    bool optTotalFOC = true;
    int optPrnQty = 1;
    int optPrnQty2 = 1;
    int optPrintPermitControl = 1;
    bool optPrnShort = false;
    bool optPrnModelVer = false;
    bool optPrnFmlTaxID = false;
    bool optPrnVOY = false;
    bool optSelfCert = true;
    bool optPrnAeoRefExporter = false;
    bool optPrnPrdYear = false;
    bool optPrnProduct_id = false;
    bool optPrnProduct_id_BOI = false;
    bool optPrnProduct_Att = false;
    bool optPrnDeli_Term = false;
    bool optPrnDiscount = false;
    bool optPrnFormula_BOI1 = false;
    bool optPrnFormula_BOI2 = false;
    bool optPrnDecBackRele1 = false;
    int optPrnProductID_Pos = 2;
    bool optPrnRemark1 = true;
    bool mPrintBottom1 = false;
    bool mPrintTotalInvQty = true;
    bool optPrnQtySeq = true;
    bool optPrnFor = true;
    bool mPrintInvnoAlways = false;
    bool mPrintAEORefno = true;
    bool optPrnOthchInvHdr = false;
    bool optPrnPermitDet = true;
    bool optPrnBroker = true;
    int optInvDate1 = 1;
    bool bTotalQtyMemo = true;
    bool bPrintCmcode = false;
    bool optTotalFOC2 = true;
    bool bM19New = true;
    bool mPrintPONODET = false;

    // --- settings ---
    // texts of the font-size boxes Combo1 (FONTSIZE), Combo2 (FONTSIZE_REM), Combo3
    // (FONTSIZE_PRODUCT), Combo4 (FONTSIZE_MARKNOS); the sizes above are their numeric values
    QString Combo1 = QStringLiteral("12");
    QString Combo2 = QStringLiteral("12");
    QString Combo3 = QStringLiteral("12");
    QString Combo4 = QStringLiteral("12");
    // paper option button chosen: 1 pre-printed form, 2 A4, 3 customs layout (PAPER, per user)
    int paperOption = 1;
};

}  // namespace decprint
