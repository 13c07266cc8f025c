-- Customs reference database "CUST_REF". Conventions as in own.sql.

-- Goods units.
CREATE TABLE rfunt (
    G_UNITC   TEXT NOT NULL COLLATE NOCASE,
    G_UNITN   TEXT COLLATE NOCASE,
    G_UNITN_S TEXT COLLATE NOCASE,
    STR_DATE  DATE,
    FIN_DATE  DATE,
    CRE_AME   TEXT COLLATE NOCASE,
    FLAG      TEXT COLLATE NOCASE,
    PRIMARY KEY (G_UNITC)
);

-- Package units.
CREATE TABLE rfpkg (
    G_UNITC   TEXT NOT NULL COLLATE NOCASE,
    G_UNITN   TEXT COLLATE NOCASE,
    G_UNITN_S TEXT COLLATE NOCASE,
    STR_DATE  DATE,
    FIN_DATE  DATE,
    CRE_AME   TEXT COLLATE NOCASE,
    PRIMARY KEY (G_UNITC)
);

-- Customs ports (4-digit codes).
CREATE TABLE rfars (
    ar_code TEXT NOT NULL COLLATE NOCASE,
    ar_name TEXT COLLATE NOCASE,
    PRIMARY KEY (ar_code)
);

-- Provinces (car plates).
CREATE TABLE rfprovince (
    province TEXT NOT NULL COLLATE NOCASE,
    descr    TEXT COLLATE NOCASE,
    PRIMARY KEY (province)
);

-- Vessels.
CREATE TABLE rfvsl (
    VES_NAME TEXT COLLATE NOCASE,
    VES_REG  TEXT COLLATE NOCASE
);

-- Currency factors with their validity range.
CREATE TABLE rfecu (
    curr_code TEXT NOT NULL COLLATE NOCASE,
    str_date  DATE,
    fin_date  DATE,
    factor    NUMERIC
);

-- Foreign ports.
CREATE TABLE rfipc (
    coun_code TEXT COLLATE NOCASE,
    iso_port  TEXT COLLATE NOCASE,
    port_name TEXT COLLATE NOCASE
);

-- Countries.
CREATE TABLE rficc (
    iso_code  TEXT NOT NULL COLLATE NOCASE,
    coun_name TEXT COLLATE NOCASE,
    PRIMARY KEY (iso_code)
);

-- Declaration types.
CREATE TABLE rfdct (
    dec_type TEXT NOT NULL COLLATE NOCASE,
    descrip  TEXT COLLATE NOCASE,
    PRIMARY KEY (dec_type)
);

-- Exchange rates.
CREATE TABLE rficu (
    curr_code TEXT COLLATE NOCASE,
    str_date  DATE,
    fin_date  DATE,
    exch_r    NUMERIC,
    cre_ame   TEXT COLLATE NOCASE
);

-- Tariff statistics codes.
CREATE TABLE rftrs (
    tar_cl   TEXT COLLATE NOCASE,
    tar_st   TEXT COLLATE NOCASE,
    g_unit   TEXT COLLATE NOCASE,
    des1     TEXT COLLATE NOCASE,
    des2     TEXT COLLATE NOCASE,
    des3     TEXT COLLATE NOCASE,
    des4     TEXT COLLATE NOCASE,
    des5     TEXT COLLATE NOCASE,
    str_date DATE,
    fin_date DATE,
    cre_ame  TEXT COLLATE NOCASE
);

-- Tariff controls.
CREATE TABLE rftrc (
    tar_cl   TEXT COLLATE NOCASE,
    com_ind  TEXT COLLATE NOCASE,
    str_date DATE,
    fin_date DATE,
    cre_ame  TEXT COLLATE NOCASE
);

-- Permit-controlled goods.
CREATE TABLE rfpmg (
    tar_cl     TEXT COLLATE NOCASE,
    tar_st     TEXT COLLATE NOCASE,
    goodtype   TEXT COLLATE NOCASE,
    permit_iss TEXT COLLATE NOCASE,
    g_des1     TEXT COLLATE NOCASE,
    g_des2     TEXT COLLATE NOCASE,
    g_des3     TEXT COLLATE NOCASE,
    g_des4     TEXT COLLATE NOCASE,
    ann_no     TEXT COLLATE NOCASE,
    ann_date   DATE,
    str_date   DATE,
    fin_date   DATE,
    cre_ame    TEXT COLLATE NOCASE
);

-- Vessel calls.
CREATE TABLE cvvsl (
    vslnme   TEXT COLLATE NOCASE,
    voynum   TEXT COLLATE NOCASE,
    callsign TEXT COLLATE NOCASE,
    dtearv   DATE,
    dteshd   DATE,
    natcty   TEXT COLLATE NOCASE,
    ctyogn   TEXT COLLATE NOCASE,
    shpcde   TEXT COLLATE NOCASE,
    potfir   TEXT COLLATE NOCASE,
    potdis   TEXT COLLATE NOCASE,
    potlas   TEXT COLLATE NOCASE,
    potldg   TEXT COLLATE NOCASE,
    numbno   NUMERIC,
    npk      NUMERIC,
    untpck   TEXT COLLATE NOCASE,
    totctr   NUMERIC,
    netreg   NUMERIC,
    wgtgrt   NUMERIC,
    wgtunt   TEXT COLLATE NOCASE,
    wgtded   NUMERIC,
    nmecap   TEXT COLLATE NOCASE
);
