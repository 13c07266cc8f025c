-- Goods-control-list database (the name set by DATABASECONTAINER). Conventions as in own.sql.

-- Goods-transport documents (container and vehicle load lists).
CREATE TABLE cont_hdr (
    transno     TEXT COLLATE NOCASE,
    goodsno     TEXT COLLATE NOCASE,
    conttype    INTEGER,
    contno      TEXT COLLATE NOCASE,
    contcode    TEXT COLLATE NOCASE,
    TRANTYPE    TEXT COLLATE NOCASE,
    flightno    TEXT COLLATE NOCASE,
    carlicense  TEXT COLLATE NOCASE,
    carprovince TEXT COLLATE NOCASE,
    CARFLAG     TEXT COLLATE NOCASE,
    cartype     TEXT COLLATE NOCASE,
    vessel      TEXT COLLATE NOCASE,
    voy         TEXT COLLATE NOCASE,
    load_port   TEXT COLLATE NOCASE,
    status      TEXT COLLATE NOCASE,
    DEPARDATE   DATE
);

-- Declarations of a goods-transport document.
CREATE TABLE cont_det (
    transno   TEXT COLLATE NOCASE,
    decno     TEXT COLLATE NOCASE,
    REFNO     TEXT COLLATE NOCASE,
    EDISTATUS TEXT COLLATE NOCASE,
    WEIGHT_U  TEXT COLLATE NOCASE
);

-- Settings row: structure version of the goods-control-list database (3 or higher).
CREATE TABLE consedi (
    Version NUMERIC
);

-- Indexes of the columns the program looks rows up by. "IF NOT EXISTS": the structure upgrade
-- runs these statements on existing files as well.
CREATE INDEX IF NOT EXISTS ix_cont_hdr_transno ON cont_hdr (transno);
CREATE INDEX IF NOT EXISTS ix_cont_hdr_goodsno ON cont_hdr (goodsno);
CREATE INDEX IF NOT EXISTS ix_cont_det_transno ON cont_det (transno);
CREATE INDEX IF NOT EXISTS ix_cont_det_decno ON cont_det (decno);

-- Seed rows of a new database.
INSERT INTO consedi (Version) VALUES (3);
