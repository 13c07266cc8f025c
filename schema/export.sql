-- Export database of the sibling export-declaration system (default name "ZIZEDUVIV").
-- Conventions as in own.sql.

-- Export declarations (header). Flags are -1/0; the "1" and "2" columns hold declared and revised values.
CREATE TABLE hdec (
    refno            TEXT NOT NULL COLLATE NOCASE,
    dec_no           TEXT COLLATE NOCASE,
    cmcode           TEXT COLLATE NOCASE,
    thaidescr        TEXT COLLATE NOCASE,
    engdescr         TEXT COLLATE NOCASE,
    prefix_th        TEXT COLLATE NOCASE,
    addrl1           TEXT COLLATE NOCASE,
    addrl2           TEXT COLLATE NOCASE,
    addrl3           TEXT COLLATE NOCASE,
    city             TEXT COLLATE NOCASE,
    zipcode          TEXT COLLATE NOCASE,
    TEL              TEXT COLLATE NOCASE,
    fax              TEXT COLLATE NOCASE,
    cpny_level       TEXT COLLATE NOCASE,
    imp_code         TEXT COLLATE NOCASE,
    cc_code          TEXT COLLATE NOCASE,
    EXTRA_NO         INTEGER,
    seq              INTEGER,
    usecompen        INTEGER,
    Use19            INTEGER,
    Cancel           INTEGER,
    rec_stat         TEXT COLLATE NOCASE,
    comp_tax         TEXT COLLATE NOCASE,
    comp_branc       INTEGER,
    aeo_refno        TEXT COLLATE NOCASE,
    broker_tax       TEXT COLLATE NOCASE,
    broker_name      TEXT COLLATE NOCASE,
    broker_tel       TEXT COLLATE NOCASE,
    broker_seq       INTEGER,
    broker_brh       INTEGER,
    decl             TEXT COLLATE NOCASE,
    tran_mode        TEXT COLLATE NOCASE,
    EXP_TAX_INCEN_ID TEXT COLLATE NOCASE,
    ccardid          TEXT COLLATE NOCASE,
    ccardname        TEXT COLLATE NOCASE,
    ccardexpire      DATE,
    ESTABLIS_N       INTEGER,
    permit1_c        TEXT COLLATE NOCASE,
    permit2_c        TEXT COLLATE NOCASE,
    ves_name         TEXT COLLATE NOCASE,
    ves_name1        TEXT COLLATE NOCASE,
    voy              TEXT COLLATE NOCASE,
    depar_date       DATE,
    depar_date1      DATE,
    rele_port        TEXT COLLATE NOCASE,
    rele_port1       TEXT COLLATE NOCASE,
    load_port        TEXT COLLATE NOCASE,
    pur_co           TEXT COLLATE NOCASE,
    des_co           TEXT COLLATE NOCASE,
    payment_no       TEXT COLLATE NOCASE,
    payment_d        DATE,
    payment_time     TEXT COLLATE NOCASE,
    payment_no2      TEXT COLLATE NOCASE,
    payment_d2       DATE,
    payment_time2    TEXT COLLATE NOCASE,
    date_t           DATE,
    total_tax        NUMERIC,
    deposit          NUMERIC,
    PAYFEE1          INTEGER,
    PayFee1Amnt      NUMERIC,
    duty_amt         NUMERIC,
    status_code      TEXT COLLATE NOCASE,
    status_code1     TEXT COLLATE NOCASE,
    status_date      DATE,
    status_time      TEXT COLLATE NOCASE,
    status_time1     TEXT COLLATE NOCASE,
    status_edit      TEXT COLLATE NOCASE,
    status03_date    DATE,
    status03_time    TEXT COLLATE NOCASE,
    status04_date    DATE,
    status04_time    TEXT COLLATE NOCASE,
    cscardid         TEXT COLLATE NOCASE,
    cscard           TEXT COLLATE NOCASE,
    cscardissue      DATE,
    cscardexpire     DATE,
    cscardposition   TEXT COLLATE NOCASE,
    cscardstatus     TEXT COLLATE NOCASE,
    cscardname       TEXT COLLATE NOCASE,
    factoryno        TEXT COLLATE NOCASE,
    dec_date         DATE,
    eximdate         DATE,
    GROSSWGT         NUMERIC,
    grosswgt1        NUMERIC,
    printshipping    INTEGER,
    INSP_REQ         INTEGER,
    ASS_REQ          INTEGER,
    CARGOPACKTYPE    TEXT COLLATE NOCASE,
    fob_vf           NUMERIC,
    fob_vb           NUMERIC,
    CURR_CODE        TEXT COLLATE NOCASE,
    EXCH_R           NUMERIC,
    useshort         INTEGER,
    totpack2         INTEGER,
    packu2           TEXT COLLATE NOCASE,
    grosswgt2        NUMERIC,
    growu2           TEXT COLLATE NOCASE,
    esealno          TEXT COLLATE NOCASE,
    DISCHARGEPORT    TEXT COLLATE NOCASE,
    PRIMARY KEY (refno)
);

-- Items of an export declaration; the columns ending in "1" keep the declared figures after a write-back.
CREATE TABLE ddec (
    refno        TEXT NOT NULL COLLATE NOCASE,
    item         INTEGER NOT NULL,
    tar_cl       TEXT COLLATE NOCASE,
    tar_st       TEXT COLLATE NOCASE,
    tar_se       TEXT COLLATE NOCASE,
    tarst_u      TEXT COLLATE NOCASE,
    typecal      TEXT COLLATE NOCASE,
    txt1         TEXT COLLATE NOCASE,
    spec_code    TEXT COLLATE NOCASE,
    invqty       NUMERIC,
    invqty_u     TEXT COLLATE NOCASE,
    INVQTY1      NUMERIC,
    invqty_u1    TEXT COLLATE NOCASE,
    qty          NUMERIC,
    qty_u        TEXT COLLATE NOCASE,
    QTY1         NUMERIC,
    qty_u1       TEXT COLLATE NOCASE,
    Weight       NUMERIC,
    weight_u     TEXT COLLATE NOCASE,
    Weight1      NUMERIC,
    WEIGHT_U1    TEXT COLLATE NOCASE,
    num_pack     NUMERIC,
    unit_pack    TEXT COLLATE NOCASE,
    num_pack1    NUMERIC,
    unit_pack1   TEXT COLLATE NOCASE,
    fob_vf       NUMERIC,
    fob_vb       NUMERIC,
    fob_vf1      NUMERIC,
    fob_vb1      NUMERIC,
    fob_assess_b NUMERIC,
    exch_r       NUMERIC,
    curr_code    TEXT COLLATE NOCASE,
    free_c       INTEGER,
    duty_rp      NUMERIC,
    duty_srp     NUMERIC,
    duty_amtp    NUMERIC,
    mark1        TEXT COLLATE NOCASE,
    mark2        TEXT COLLATE NOCASE,
    mark3        TEXT COLLATE NOCASE,
    mark4        TEXT COLLATE NOCASE,
    mark5        TEXT COLLATE NOCASE,
    mark6        TEXT COLLATE NOCASE,
    brand        TEXT COLLATE NOCASE,
    gdes1        TEXT COLLATE NOCASE,
    gdes2        TEXT COLLATE NOCASE,
    gdes3        TEXT COLLATE NOCASE,
    gdes4        TEXT COLLATE NOCASE,
    thdes1       TEXT COLLATE NOCASE,
    thdes2       TEXT COLLATE NOCASE,
    thdes3       TEXT COLLATE NOCASE,
    thdes4       TEXT COLLATE NOCASE,
    BOIF         TEXT COLLATE NOCASE,
    BOI          TEXT COLLATE NOCASE,
    compen       TEXT COLLATE NOCASE,
    REEXP        TEXT COLLATE NOCASE,
    reimp        TEXT COLLATE NOCASE,
    m19          TEXT COLLATE NOCASE,
    bondf        TEXT COLLATE NOCASE,
    PRIMARY KEY (refno, item)
);

-- Invoice header of an export declaration.
CREATE TABLE inv_hdr (
    refno            TEXT NOT NULL COLLATE NOCASE,
    cmcode           TEXT COLLATE NOCASE,
    doctype          TEXT COLLATE NOCASE,
    totpack          NUMERIC,
    TOTPACK1         NUMERIC,
    packu            TEXT COLLATE NOCASE,
    GROWU            TEXT COLLATE NOCASE,
    TOTNETW          NUMERIC,
    totnetw1         NUMERIC,
    NETWU            TEXT COLLATE NOCASE,
    rele_port        TEXT COLLATE NOCASE,
    vesname1         TEXT COLLATE NOCASE,
    M3PL_CODE        TEXT COLLATE NOCASE,
    useautoprint     INTEGER,
    usesignnet       INTEGER,
    usebroker        INTEGER,
    usebroker2       INTEGER,
    gendec           TEXT COLLATE NOCASE,
    forinchgcurr     TEXT COLLATE NOCASE,
    packchgcurr      TEXT COLLATE NOCASE,
    landingchgcurr   TEXT COLLATE NOCASE,
    othchgcurr       TEXT COLLATE NOCASE,
    soldcode         TEXT COLLATE NOCASE,
    deliterm         TEXT COLLATE NOCASE,
    deli_port        TEXT COLLATE NOCASE,
    mawb             TEXT COLLATE NOCASE,
    mawb1            TEXT COLLATE NOCASE,
    fbl_n            TEXT COLLATE NOCASE,
    fbl_n1           TEXT COLLATE NOCASE,
    jobcode          TEXT COLLATE NOCASE,
    username         TEXT COLLATE NOCASE,
    brk_branch       TEXT COLLATE NOCASE,
    invexch          NUMERIC,
    frich            NUMERIC,
    fricurr          TEXT COLLATE NOCASE,
    friexch          NUMERIC,
    forch            NUMERIC,
    forcurr          TEXT COLLATE NOCASE,
    forexch          NUMERIC,
    insch            NUMERIC,
    inscurr          TEXT COLLATE NOCASE,
    insexch          NUMERIC,
    fri_diff         NUMERIC,
    invnoopt         INTEGER,
    AEO_REFNO_OPTION INTEGER,
    eximdate         DATE,
    DETAIL_OTHCHG    TEXT COLLATE NOCASE,
    INVMEMO          TEXT COLLATE NOCASE,
    PRIMARY KEY (refno)
);

-- Invoice lines; decl is the declaration item the line belongs to.
CREATE TABLE inv_det (
    refno              TEXT NOT NULL COLLATE NOCASE,
    decl               INTEGER,
    item               INTEGER,
    invno              TEXT COLLATE NOCASE,
    invdate            DATE,
    gross_wgt          NUMERIC,
    gross_wgt1         NUMERIC,
    invcurr            TEXT COLLATE NOCASE,
    invexch            NUMERIC,
    frif               NUMERIC,
    frib               NUMERIC,
    fricurr            TEXT COLLATE NOCASE,
    insf               NUMERIC,
    insb               NUMERIC,
    inscurr            TEXT COLLATE NOCASE,
    forf               NUMERIC,
    forb               NUMERIC,
    forcurr            TEXT COLLATE NOCASE,
    incrb              NUMERIC,
    amtf               NUMERIC,
    amtf1              NUMERIC,
    PACKCHG_F          NUMERIC,
    PACKCHG_B          NUMERIC,
    FORINCHG_F         NUMERIC,
    FORINCHG_B         NUMERIC,
    LANDINGCHG_F       NUMERIC,
    LANDINGCHG_B       NUMERIC,
    OTHCHG_F           NUMERIC,
    OTHCHG_B           NUMERIC,
    epz                INTEGER,
    freezone           INTEGER,
    reimp              TEXT COLLATE NOCASE,
    bond               TEXT COLLATE NOCASE,
    PROATT1            TEXT COLLATE NOCASE,
    PROATT2            TEXT COLLATE NOCASE,
    PRIVILEGE          TEXT COLLATE NOCASE,
    purcty             TEXT COLLATE NOCASE,
    orictry            TEXT COLLATE NOCASE,
    remark             TEXT COLLATE NOCASE,
    impdecno           TEXT COLLATE NOCASE,
    impdecl            TEXT COLLATE NOCASE,
    IMPORTTAX_INCEN_ID TEXT COLLATE NOCASE,
    cert_expno         TEXT COLLATE NOCASE,
    prdYear            TEXT COLLATE NOCASE,
    product_id         TEXT COLLATE NOCASE,
    formula_boi        TEXT COLLATE NOCASE,
    pono_det           TEXT COLLATE NOCASE,
    desprn             INTEGER,
    fml_prn            TEXT COLLATE NOCASE,
    FORMULAR_C         TEXT COLLATE NOCASE,
    FORM19TRANS        TEXT COLLATE NOCASE,
    MODEL_VER          TEXT COLLATE NOCASE,
    MODEL_COMPTAXNO    TEXT COLLATE NOCASE,
    des1               TEXT COLLATE NOCASE,
    des2               TEXT COLLATE NOCASE,
    des3               TEXT COLLATE NOCASE,
    thdes1             TEXT COLLATE NOCASE,
    thdes2             TEXT COLLATE NOCASE,
    thdes3             TEXT COLLATE NOCASE,
    brand              TEXT COLLATE NOCASE
);

-- Invoices of an export declaration with their currencies.
CREATE TABLE invoice (
    refno          TEXT NOT NULL COLLATE NOCASE,
    invno          TEXT COLLATE NOCASE,
    invcurr        TEXT COLLATE NOCASE,
    invexch        NUMERIC,
    fricurr        TEXT COLLATE NOCASE,
    friexch        NUMERIC,
    inscurr        TEXT COLLATE NOCASE,
    insexch        NUMERIC,
    forinchgcurr   TEXT COLLATE NOCASE,
    packchgcurr    TEXT COLLATE NOCASE,
    landingchgcurr TEXT COLLATE NOCASE,
    othchgcurr     TEXT COLLATE NOCASE
);

-- Customer file.
CREATE TABLE company (
    CMCODE            TEXT NOT NULL COLLATE NOCASE,
    PREFIX_TH         TEXT COLLATE NOCASE,
    THAIDESCR         TEXT COLLATE NOCASE,
    ENGDESCR          TEXT COLLATE NOCASE,
    TAX_ID            TEXT COLLATE NOCASE,
    BRANCH_NO         INTEGER,
    ADDRL1            TEXT COLLATE NOCASE,
    ADDRL2            TEXT COLLATE NOCASE,
    ADDRL3            TEXT COLLATE NOCASE,
    CITY              TEXT COLLATE NOCASE,
    ZIPCODE           TEXT COLLATE NOCASE,
    TEL               TEXT COLLATE NOCASE,
    FAX               TEXT COLLATE NOCASE,
    SEQ               INTEGER,
    CPNY_TYPE         TEXT COLLATE NOCASE,
    CPNY_STAT         TEXT COLLATE NOCASE,
    CPNY_LEVEL        TEXT COLLATE NOCASE,
    CPNY_19BIS        INTEGER,
    IMP_CODE          TEXT COLLATE NOCASE,
    CC_CODE           TEXT COLLATE NOCASE,
    EXTRA_NO          INTEGER,
    SIGNPATH          TEXT COLLATE NOCASE,
    SENDDECL          INTEGER,
    SENDPDF           INTEGER,
    PATHXML           TEXT COLLATE NOCASE,
    PATHRECV          TEXT COLLATE NOCASE,
    PATHPDF           TEXT COLLATE NOCASE,
    BACKUPPATH        TEXT COLLATE NOCASE,
    BACKUPEXT         TEXT COLLATE NOCASE,
    DIVISION          TEXT COLLATE NOCASE,
    AUTOPRINTPATH     TEXT COLLATE NOCASE,
    caserial          TEXT COLLATE NOCASE,
    print_product_idx INTEGER,
    THCODE            TEXT COLLATE NOCASE,
    EADDRL1           TEXT COLLATE NOCASE,
    EADDRL2           TEXT COLLATE NOCASE,
    dec_back_form     TEXT COLLATE NOCASE,
    PRIMARY KEY (CMCODE)
);

-- Logistics service providers (3PL).
CREATE TABLE M3PL (
    M3PL_CODE   TEXT NOT NULL COLLATE NOCASE,
    M3PL_NAME   TEXT COLLATE NOCASE,
    M3PL_TAXID  TEXT COLLATE NOCASE,
    M3PL_BRANCH INTEGER,
    USERNAME    TEXT COLLATE NOCASE,
    UPDDATE     DATE,
    PRIMARY KEY (M3PL_CODE)
);

-- Providers a customer may name.
CREATE TABLE M3PL_RELATION (
    cmcode    TEXT NOT NULL COLLATE NOCASE,
    M3PL_CODE TEXT NOT NULL COLLATE NOCASE,
    UserName  TEXT COLLATE NOCASE,
    upddate   DATE,
    PRIMARY KEY (cmcode, M3PL_CODE)
);

-- Settings row of the export system (3PL switch, counter service, attachment offsets).
CREATE TABLE consedi (
    SENDCONTROL            INTEGER,
    ref_no                 TEXT COLLATE NOCASE,
    usebroker              INTEGER,
    COUNTERSERVICE_NAME    TEXT COLLATE NOCASE,
    COUNTERSERVICE_AUTH_NO TEXT COLLATE NOCASE,
    TAX_NO                 TEXT COLLATE NOCASE,
    Name                   TEXT COLLATE NOCASE,
    TEL                    TEXT COLLATE NOCASE,
    offsetx                NUMERIC,
    offsety                NUMERIC
);

-- Activity rows for accepted and rejected short declarations.
CREATE TABLE tblActivityResponse (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    ReferenceNo     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Status          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    EntryNo         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Qty             REAL,
    QtyUnit         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Weight          REAL,
    WeightUnit      TEXT COLLATE NOCASE,
    Pack            REAL,
    PackUnit        TEXT COLLATE NOCASE,
    InvoiceNo       TEXT COLLATE NOCASE,
    CanceledDate    TEXT COLLATE NOCASE,
    ContainerNo     TEXT COLLATE NOCASE,
    HBL             TEXT COLLATE NOCASE,
    GoodControlList TEXT COLLATE NOCASE,
    EntryDate       TEXT COLLATE NOCASE,
    ReleaseDate     TEXT COLLATE NOCASE,
    ReleaseTime     TEXT COLLATE NOCASE,
    LoadedDate      TEXT COLLATE NOCASE,
    LoadedTime      TEXT COLLATE NOCASE,
    DepartureDate   TEXT COLLATE NOCASE,
    DepartureTime   TEXT COLLATE NOCASE,
    StatDatetime    DATETIME,
    CSVDatetime     DATETIME
);

-- Declaration print options per customer.
CREATE TABLE tblSettings (
    cmcode       TEXT NOT NULL COLLATE NOCASE,
    settingmain  TEXT NOT NULL COLLATE NOCASE,
    settinggroup TEXT NOT NULL COLLATE NOCASE,
    settingitem  TEXT NOT NULL COLLATE NOCASE,
    settingvalue TEXT COLLATE NOCASE,
    updateby     TEXT COLLATE NOCASE,
    UPDATEDATE   DATETIME,
    PRIMARY KEY (cmcode, settingmain, settinggroup, settingitem)
);

-- Printer position offsets in millimetres.
CREATE TABLE PRINTERCTRL (
    PRINTERNAME TEXT NOT NULL COLLATE NOCASE,
    DEC1A       INTEGER,
    DEC1B       INTEGER,
    DEC2A       INTEGER,
    DEC2B       INTEGER,
    BIS19A      INTEGER,
    BIS19B      INTEGER,
    PRIMARY KEY (PRINTERNAME)
);

-- Texts placed by the user on declaration pages (positions in twips).
CREATE TABLE dec_prn (
    refno   TEXT NOT NULL COLLATE NOCASE,
    page_no INTEGER,
    posx    REAL,
    posy    REAL,
    txt     TEXT COLLATE NOCASE
);

-- Lines of the attachment sheet (positions in twips).
CREATE TABLE dec_prn2 (
    refno   TEXT NOT NULL COLLATE NOCASE,
    page_no INTEGER,
    posx    REAL,
    posy    REAL,
    txt     TEXT COLLATE NOCASE,
    status  TEXT COLLATE NOCASE
);

-- Texts placed by the user on the back page (positions in twips).
CREATE TABLE dec_prn3 (
    refno   TEXT NOT NULL COLLATE NOCASE,
    page_no INTEGER,
    posx    REAL,
    posy    REAL,
    txt     TEXT COLLATE NOCASE,
    status  TEXT COLLATE NOCASE
);

-- Memo lines of declaration pages (positions in centimetres).
CREATE TABLE dec_prn5 (
    refno   TEXT NOT NULL COLLATE NOCASE,
    page_no INTEGER,
    posx    REAL,
    posy    REAL,
    txt     TEXT COLLATE NOCASE,
    rem     TEXT COLLATE NOCASE
);

-- Customs messages about export declarations.
CREATE TABLE response (
    refno     TEXT NOT NULL COLLATE NOCASE,
    doctype   TEXT COLLATE NOCASE,
    mess1     TEXT COLLATE NOCASE,
    date_tran DATE,
    time_tran TEXT COLLATE NOCASE,
    audittime TEXT COLLATE NOCASE,
    dec_no    TEXT COLLATE NOCASE,
    contno    TEXT COLLATE NOCASE,
    rele_port TEXT COLLATE NOCASE,
    LOCALPORT TEXT COLLATE NOCASE
);

-- Users of the export system: the print-settings right.
CREATE TABLE username (
    uname TEXT NOT NULL COLLATE NOCASE,
    p12   INTEGER,
    PRIMARY KEY (uname)
);

-- Invoice numbers of a declaration in entered order.
CREATE TABLE invnoseq (
    refno   TEXT NOT NULL COLLATE NOCASE,
    seq     INTEGER,
    invno   TEXT COLLATE NOCASE,
    invdate DATE
);

-- Self-certification remark per invoice.
CREATE TABLE ponumber (
    refno         TEXT NOT NULL COLLATE NOCASE,
    invno         TEXT COLLATE NOCASE,
    self_cert_rem TEXT COLLATE NOCASE
);

-- Permits of an export declaration.
CREATE TABLE permit (
    refno       TEXT NOT NULL COLLATE NOCASE,
    invno       TEXT COLLATE NOCASE,
    item        INTEGER,
    permitno    TEXT COLLATE NOCASE,
    permitissue TEXT COLLATE NOCASE,
    permitdate  DATE
);

-- Customs cards of a customer.
CREATE TABLE escard (
    cmcode  TEXT NOT NULL COLLATE NOCASE,
    escode  TEXT COLLATE NOCASE,
    esdateb DATE
);

-- Factories of a customer.
CREATE TABLE factory (
    cmcode    TEXT NOT NULL COLLATE NOCASE,
    factoryno TEXT COLLATE NOCASE,
    descr     TEXT COLLATE NOCASE
);

-- Document types of invoices.
CREATE TABLE dectype (
    dectypecode TEXT NOT NULL COLLATE NOCASE,
    descr       TEXT COLLATE NOCASE,
    PRIMARY KEY (dectypecode)
);

-- Indexes of the columns the program looks rows up by (beside the keys). "IF NOT EXISTS": the
-- structure upgrade runs these statements on existing files as well.
CREATE INDEX IF NOT EXISTS ix_hdec_dec_no ON hdec (dec_no);
CREATE INDEX IF NOT EXISTS ix_hdec_cmcode ON hdec (cmcode);
CREATE INDEX IF NOT EXISTS ix_inv_det_refno_decl ON inv_det (refno, decl);
CREATE INDEX IF NOT EXISTS ix_inv_det_refno_item ON inv_det (refno, item);
CREATE INDEX IF NOT EXISTS ix_invoice_refno ON invoice (refno);

-- The marks of the response files this database has recorded (paperless/ResponseJournal.h): a
-- file's path and a hash of its content, written with its recording, removed once it is deleted.
CREATE TABLE response_file (
    FILEPATH   TEXT NOT NULL,
    FILEHASH   TEXT NOT NULL,
    PRIMARY KEY (FILEPATH, FILEHASH)
);

-- Seed rows of a new database.
INSERT INTO consedi (SENDCONTROL, ref_no, usebroker, offsetx, offsety) VALUES (0, '0', 0, 0, 0);
