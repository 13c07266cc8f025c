-- Own database (default name "WEXIL") at structure version 4.056.
--
-- Conventions of the embedded databases: dates are ISO texts ('yyyy-mm-dd hh:mm:ss'); Yes/No flags are
-- whole numbers (-1 true, 0 false); decimals are NUMERIC; text compares without regard to case, as on the
-- other database kinds (passwords excepted: they compare exactly); widths are not enforced here. Every
-- statement ends with ";".

-- Short declarations: one row per Ref. No. (4-character VAN profile + 9 digits).
-- STATUS: N/empty not sent, O Outbox, W sent, E rejected, A accepted, U sub gate, X cancelled, D deleted.
-- USEMANUAL: 0 paperless, -1 filed by hand. The columns after DOCTYPE are read by the reports and
-- container documents only.
CREATE TABLE short_hdr (
    TRANSNO       TEXT NOT NULL COLLATE NOCASE,
    DECNO         TEXT COLLATE NOCASE,
    CMCODE        TEXT COLLATE NOCASE,
    COMPTAX       TEXT COLLATE NOCASE,
    COMPBRCH      INTEGER,
    DIVISION      TEXT COLLATE NOCASE,
    BROKERTAX     TEXT COLLATE NOCASE,
    BROKERBRCH    INTEGER,
    GOODSNO       TEXT COLLATE NOCASE,
    CONTNO        TEXT COLLATE NOCASE,
    CONTCODE      TEXT COLLATE NOCASE,
    CONTTYPE      INTEGER,
    VESSEL        TEXT COLLATE NOCASE,
    VOY           TEXT COLLATE NOCASE,
    CARLICENSE    TEXT COLLATE NOCASE,
    CARPROVINCE   TEXT COLLATE NOCASE,
    CARTYPE       TEXT COLLATE NOCASE,
    CARFLAG       TEXT COLLATE NOCASE,
    FLIGHTNO      TEXT COLLATE NOCASE,
    TRANTYPE      TEXT COLLATE NOCASE,
    LOAD_PORT     TEXT COLLATE NOCASE,
    TOTNUMPACK    NUMERIC,
    TOTUNITPACK   TEXT COLLATE NOCASE,
    GROSSWGT      NUMERIC,
    GROWU         TEXT COLLATE NOCASE,
    TOTNETW       NUMERIC,
    TOTNETWUNIT   TEXT COLLATE NOCASE,
    M3PL_CODE     TEXT COLLATE NOCASE,
    SENDDATE      DATETIME,
    SENDTIME      TEXT COLLATE NOCASE,
    RCVDATE       DATE,
    RCVTIME       TEXT COLLATE NOCASE,
    STATUS        TEXT COLLATE NOCASE,
    USEMANUAL     INTEGER DEFAULT 0,
    USERNAME      TEXT COLLATE NOCASE,
    EDI_USERID    TEXT COLLATE NOCASE,
    DOCTYPE       TEXT COLLATE NOCASE,
    DEPARDATE     DATE,
    compname      TEXT COLLATE NOCASE,
    cont_by       TEXT COLLATE NOCASE,
    cont_tel      TEXT COLLATE NOCASE,
    addrl1        TEXT COLLATE NOCASE,
    addrl2        TEXT COLLATE NOCASE,
    addrl3        TEXT COLLATE NOCASE,
    city          TEXT COLLATE NOCASE,
    zipcode       TEXT COLLATE NOCASE,
    DISCHARGEPORT TEXT COLLATE NOCASE,
    PRIMARY KEY (TRANSNO)
);

-- Lines of a short declaration; DECLINE is the item number of the export declaration.
-- QTY1, FOB1_VF, FOB1_VB, WEIGHT1 hold the declared figures. The columns after WEIGHT1 are read by
-- the e-container report and the container documents only.
CREATE TABLE short_det (
    TRANSNO       TEXT NOT NULL COLLATE NOCASE,
    DECLINE       INTEGER NOT NULL,
    TARCL         TEXT COLLATE NOCASE,
    TARST         TEXT COLLATE NOCASE,
    QTY           NUMERIC,
    QTY_U         TEXT COLLATE NOCASE,
    DECL_QTY      NUMERIC,
    DECL_QTYU     TEXT COLLATE NOCASE,
    NUM_PACK      INTEGER,
    UNIT_PACK     TEXT COLLATE NOCASE,
    WEIGHT        NUMERIC,
    WEIGHTU       TEXT COLLATE NOCASE,
    FOB_VF        NUMERIC,
    FOB_VB        NUMERIC,
    GROSSD_WGT    NUMERIC,
    INVNO         TEXT COLLATE NOCASE,
    INVDATE       DATE,
    QTY1          NUMERIC,
    FOB1_VF       NUMERIC,
    FOB1_VB       NUMERIC,
    EXCH          NUMERIC,
    WEIGHT1       NUMERIC,
    refno         TEXT COLLATE NOCASE,
    edistatus     TEXT COLLATE NOCASE,
    WEIGHT_U      TEXT COLLATE NOCASE,
    item          INTEGER,
    port_l        TEXT COLLATE NOCASE,
    decno         TEXT COLLATE NOCASE,
    EXPORTERTAXNO TEXT COLLATE NOCASE,
    EXPORTERBRCH  TEXT COLLATE NOCASE,
    cmcode        TEXT COLLATE NOCASE,
    PRIMARY KEY (TRANSNO, DECLINE)
);

-- VAN settings: row 1 "CQFDZ/PDR", row 2 "VORNA/TRADESIAM", row 3 "VORNA/NETBAY".
CREATE TABLE vorna (
    REC_NO      INTEGER NOT NULL PRIMARY KEY,
    PROFILE     TEXT COLLATE NOCASE,
    RUNNO       INTEGER DEFAULT 0,
    EDI_USERID  TEXT COLLATE NOCASE,
    OUT_PATH    TEXT COLLATE NOCASE,
    IN_PATH     TEXT COLLATE NOCASE,
    LOG_PATH    TEXT COLLATE NOCASE,
    CONTROLPATH TEXT COLLATE NOCASE,
    SEND_RCV    TEXT COLLATE NOCASE,
    FILE_RES    TEXT COLLATE NOCASE,
    RTCTEST     TEXT COLLATE NOCASE,
    RTCPROD     TEXT COLLATE NOCASE,
    RATE        NUMERIC,
    START_DATE  DATE,
    END_DATE    DATE,
    USEVAN      INTEGER,
    FILE_CONT   TEXT COLLATE NOCASE,
    TEST_CMD    TEXT COLLATE NOCASE
);

-- Settings row: structure version and the VAN in use.
CREATE TABLE consedi (
    version   NUMERIC,
    VANCODE   TEXT COLLATE NOCASE,
    TAX_NO    TEXT COLLATE NOCASE,
    BRANCH    INTEGER,
    USEBROKER INTEGER,
    SUB_NAME  TEXT COLLATE NOCASE
);

-- Users. A Null Password admits any password at login.
CREATE TABLE username (
    uname     TEXT NOT NULL COLLATE NOCASE,
    Password  TEXT,
    ulevel    TEXT COLLATE NOCASE,
    UserColor INTEGER,
    p12       INTEGER,
    PRIMARY KEY (uname)
);

-- Send log: one row per send or manual filing.
CREATE TABLE tblLogSent (
    TRANSNO  TEXT NOT NULL COLLATE NOCASE,
    ITEM     INTEGER NOT NULL,
    FILENAME TEXT COLLATE NOCASE,
    SENDDATE DATETIME,
    USERNAME TEXT COLLATE NOCASE,
    DECNO    TEXT COLLATE NOCASE,
    CMCODE   TEXT COLLATE NOCASE,
    REMARK   TEXT COLLATE NOCASE,
    PRIMARY KEY (TRANSNO, ITEM)
);

-- Reasons recorded for editing a sent short declaration.
CREATE TABLE LOG1 (
    TRANSNO  TEXT NOT NULL COLLATE NOCASE,
    ITEM     INTEGER NOT NULL,
    DESCR    TEXT COLLATE NOCASE,
    USERNAME TEXT COLLATE NOCASE,
    UPDDATE  DATETIME,
    UPDTIME  TEXT COLLATE NOCASE,
    PRIMARY KEY (TRANSNO, ITEM)
);

-- Customs messages about short declarations.
CREATE TABLE response (
    REFNO     TEXT NOT NULL COLLATE NOCASE,
    ITEM      INTEGER NOT NULL,
    MSGTYPE   TEXT COLLATE NOCASE,
    CONTNO    TEXT COLLATE NOCASE,
    GOODSNO   TEXT COLLATE NOCASE,
    DECNO     TEXT COLLATE NOCASE,
    MESSAGE   TEXT COLLATE NOCASE,
    ERRORCODE TEXT COLLATE NOCASE,
    SENDID    TEXT COLLATE NOCASE,
    SENDDATE  DATE,
    SENDTIME  TEXT COLLATE NOCASE,
    AUDITTIME TEXT COLLATE NOCASE,
    PRIMARY KEY (REFNO, ITEM)
);

-- Automatic print requests.
CREATE TABLE printauto (
    refno        TEXT COLLATE NOCASE,
    cmcode       TEXT COLLATE NOCASE,
    pathfile     TEXT COLLATE NOCASE,
    refno_status TEXT COLLATE NOCASE,
    print_status TEXT COLLATE NOCASE,
    create_time  DATETIME
);

-- Vessel, voyage and export port changes of a short declaration.
CREATE TABLE cont_chg (
    transno   TEXT COLLATE NOCASE,
    vessel    TEXT COLLATE NOCASE,
    voy       TEXT COLLATE NOCASE,
    load_port TEXT COLLATE NOCASE
);

-- A short declaration document handed to the VAN client whose outcome is not yet recorded: written
-- with the document, before the client runs, and removed with status W and the send-log rows (or
-- when the document was not sent). The next send run settles what a stopped run left.
-- STATE: empty while the run that handed it over judges it; "W" once it waits in the out folder
-- (OUTPATH) for a VAN program the site runs by itself; "X" while a window withdraws it from there.
CREATE TABLE SEND_PENDING (
    TRANSNO  TEXT NOT NULL COLLATE NOCASE,
    FILENAME TEXT COLLATE NOCASE,
    SENDDATE DATETIME,
    SENDTIME TEXT COLLATE NOCASE,
    LOGDAY  TEXT COLLATE NOCASE,
    STATE    TEXT COLLATE NOCASE,
    OUTPATH  TEXT COLLATE NOCASE,
    PRIMARY KEY (TRANSNO)
);

-- The send run under way on this database: one row while a workstation sends. BEAT is the last
-- time the run showed it still works (it refreshes it while it runs); RUNID names the run;
-- STALESECONDS is the holder's own time without a sign of life after which its run counts as
-- stopped; PROCSTART the start time of its process (a process id used again is not the holder).
CREATE TABLE SEND_LOCK (
    LOCKNAME     TEXT NOT NULL COLLATE NOCASE,
    WORKSTATION  TEXT COLLATE NOCASE,
    PID          INTEGER,
    STARTED      DATETIME,
    BEAT         DATETIME,
    RUNID        TEXT COLLATE NOCASE,
    STALESECONDS INTEGER,
    PROCSTART    TEXT COLLATE NOCASE,
    PRIMARY KEY (LOCKNAME)
);

-- The figures each short declaration document carried, kept when it was handed over (SEQ counts a
-- declaration's documents in the order they went): a customs answer writes back the figures of the
-- document it answers. ANSWER and ANSWERSTAMP: the message type and time stamp of the answer that
-- stands on it, as decided from every answer of the declaration (SENT_ANSWER). STATE: "R" released
-- by the user after its VAN program took it and no day log told of it; "N" it never reached customs,
-- by the user's word; "D" withdrawn from the out folder. LINES: the number of its lines kept
-- (SENT_DOC_DET); Null or 0 for a row made without figures.
CREATE TABLE SENT_DOC (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    SEQ        INTEGER NOT NULL,
    FILENAME   TEXT COLLATE NOCASE,
    HANDED     DATETIME,
    ANSWER     TEXT COLLATE NOCASE,
    ANSWERSTAMP TEXT COLLATE NOCASE,
    STATE      TEXT COLLATE NOCASE,
    DECNO      TEXT COLLATE NOCASE,
    GROSSWGT   NUMERIC,
    TOTNETW    NUMERIC,
    TOTNUMPACK NUMERIC,
    LINES      INTEGER,
    PRIMARY KEY (TRANSNO, SEQ)
);

-- Every answer customs made about a declaration, as read (an answer delivered again once), numbered
-- ANSWERNO in the order read: its message type MSGTYPE, customs' stamp STAMP as written, ITEM its
-- response row, BOUND the SEQ of the last document of the declaration handed over when it was read
-- (it is the answer of none handed over after), USERWORD the SEQ of the document the user said it
-- answers, TOLD 1 once its activity row was written, WRITTEN the SEQ of the document whose figures
-- were written back when it was applied, WORDREAD the highest ANSWERNO of the declaration when the
-- user gave the word (it can be taken back while no answer was read since), WORDSTATUS the
-- declaration's status letter and WORDFIGURES the document whose figures were written back before it
-- (0: none), TOLDWORD the WORDREAD of the words given when it was told (Null: a reading told it; a
-- word taken back untells only what the words told), TOLDKEPT 1 on the answers of a word that records
-- what it tells in TOLDWORD (Null: a word of an earlier program, what it told worked out when it is
-- taken back), FORMERWORD, FORMERREAD, FORMERSTATUS and FORMERFIGURES the word the one it carries
-- replaced (its USERWORD, WORDREAD, WORDSTATUS and WORDFIGURES; put back when the word is taken
-- back). Which document each answer is of is decided from all of them.
CREATE TABLE SENT_ANSWER (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    ANSWERNO   INTEGER NOT NULL,
    MSGTYPE    TEXT COLLATE NOCASE,
    STAMP      TEXT COLLATE NOCASE,
    ITEM       INTEGER,
    BOUND      INTEGER,
    USERWORD   INTEGER,
    TOLD       INTEGER,
    WRITTEN    INTEGER,
    WORDREAD   INTEGER,
    WORDSTATUS TEXT COLLATE NOCASE,
    WORDFIGURES INTEGER,
    TOLDWORD   INTEGER,
    TOLDKEPT   INTEGER,
    FORMERWORD INTEGER,
    FORMERREAD INTEGER,
    FORMERSTATUS TEXT COLLATE NOCASE,
    FORMERFIGURES INTEGER,
    PRIMARY KEY (TRANSNO, ANSWERNO)
);

-- The settlement of a declaration's answers as it stood after the last of them: ANSWERS how many it
-- was made from, LASTMOMENT the latest moment among them, LASTBOUND the highest bound among them
-- (never below OWNEDSEQ; read by the program of the step that made the table as its guard), and
-- what it decided (OWNEDSEQ, STATUSNO, ACCEPTEDNO, FIGURESSEQ).
CREATE TABLE SENT_SETTLED (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    ANSWERS    INTEGER,
    LASTMOMENT TEXT COLLATE NOCASE,
    LASTBOUND  INTEGER,
    OWNEDSEQ   INTEGER,
    STATUSNO   INTEGER,
    ACCEPTEDNO INTEGER,
    FIGURESSEQ INTEGER,
    PRIMARY KEY (TRANSNO)
);

-- The files made for a declaration's acceptance (the amended declaration's PDF, the customer's XML
-- copy): FILEPATH where it was written, SEQ the document whose figures it carries (SENT_DOC). They are
-- removed when no acceptance stands on the declaration any more. A file a word's file replaced is kept
-- (in the folder's "kept" folder) while that word can be taken back: KEPTSEQ the document whose
-- figures it carries, KEPTREAD the WORDREAD of the words it was kept for (Null: none kept).
CREATE TABLE SENT_FILE (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    FILEPATH   TEXT NOT NULL COLLATE NOCASE,
    SEQ        INTEGER,
    KEPTSEQ    INTEGER,
    KEPTREAD   INTEGER,
    PRIMARY KEY (TRANSNO, FILEPATH)
);

-- The figures of short_det lines a workbook import could not read (FIGURE names the short_det
-- column): the line keeps the figure empty, and a send run holds the declaration while it is.
CREATE TABLE SHORT_UNREAD (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    DECLINE    INTEGER NOT NULL,
    FIGURE     TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (TRANSNO, DECLINE, FIGURE)
);

-- The marks of the response files this database has recorded (paperless/ResponseJournal.h): a
-- file's path and a hash of its content, written with its recording, removed once it is deleted.
CREATE TABLE response_file (
    FILEPATH   TEXT NOT NULL,
    FILEHASH   TEXT NOT NULL,
    PRIMARY KEY (FILEPATH, FILEHASH)
);

CREATE TABLE SENT_DOC_DET (
    TRANSNO    TEXT NOT NULL COLLATE NOCASE,
    SEQ        INTEGER NOT NULL,
    DECLINE    INTEGER NOT NULL,
    QTY        NUMERIC,
    QTY_U      TEXT COLLATE NOCASE,
    DECL_QTY   NUMERIC,
    DECL_QTYU  TEXT COLLATE NOCASE,
    NUM_PACK   INTEGER,
    UNIT_PACK  TEXT COLLATE NOCASE,
    WEIGHT     NUMERIC,
    WEIGHTU    TEXT COLLATE NOCASE,
    FOB_VF     NUMERIC,
    FOB_VB     NUMERIC,
    GROSSD_WGT NUMERIC,
    PRIMARY KEY (TRANSNO, SEQ, DECLINE)
);

-- Files due after a recorded customs response (KIND "X": the customer's XML copy into FOLDER,
-- "P": the amended declaration's PDF of DECNO), removed once the file exists.
CREATE TABLE RESPONSE_DUE (
    REFNO  TEXT NOT NULL COLLATE NOCASE,
    KIND   TEXT NOT NULL COLLATE NOCASE,
    FOLDER TEXT COLLATE NOCASE,
    DECNO  TEXT COLLATE NOCASE,
    CMCODE TEXT COLLATE NOCASE,
    PRIMARY KEY (REFNO, KIND)
);

-- Indexes of the columns the program looks rows up by (beside the keys). "IF NOT EXISTS": the
-- structure upgrade runs these statements on existing files as well.
CREATE INDEX IF NOT EXISTS ix_short_hdr_decno ON short_hdr (DECNO);
CREATE INDEX IF NOT EXISTS ix_short_hdr_cmcode ON short_hdr (CMCODE);
CREATE INDEX IF NOT EXISTS ix_short_hdr_status ON short_hdr (STATUS);
CREATE INDEX IF NOT EXISTS ix_cont_chg_transno ON cont_chg (transno);
CREATE INDEX IF NOT EXISTS ix_sent_answer_stamp ON SENT_ANSWER (TRANSNO, STAMP);
CREATE INDEX IF NOT EXISTS ix_response_refno_type ON response (REFNO, MSGTYPE, SENDDATE, SENDTIME);

-- Seed rows of a new database.
INSERT INTO consedi (version, VANCODE, TAX_NO, BRANCH, USEBROKER, SUB_NAME)
    VALUES (4.056, 'CQFDZ/PDR', NULL, 0, 0, NULL);
INSERT INTO vorna (REC_NO, RUNNO) VALUES (1, 0);
INSERT INTO vorna (REC_NO, FILE_RES, RUNNO) VALUES (2, '*.xml', 0);
INSERT INTO vorna (REC_NO, FILE_RES, RUNNO) VALUES (3, '*.xml', 0);
INSERT INTO username (uname, Password) VALUES ('ADMIN', NULL);
