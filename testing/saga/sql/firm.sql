-- Database of one firm (cont_baza.fdb in the firm's folder). Created with SQL
-- dialect 3 and the default character set WIN1250. Codes (accounts, partner
-- codes, report codes) are CHAR columns, blank-padded as Saga stores them.

-- The firm's own record: one row, the letterhead of its reports.
CREATE TABLE SOCIET (
    DENUMIRE VARCHAR(100),
    COD_FISCAL CHAR(15),
    REG_COM VARCHAR(20),
    CAP_SOC NUMERIC(15, 2),
    STRADA VARCHAR(60),
    NR CHAR(10),
    BL CHAR(10),
    SC CHAR(5),
    ET CHAR(5),
    AP CHAR(5),
    LOCALITATE VARCHAR(50),
    JUDET VARCHAR(30),
    TELEFON VARCHAR(30),
    NUMEA VARCHAR(30),
    PREA VARCHAR(30),
    IS_ASOC SMALLINT DEFAULT 0
);

-- Signature lines typed per report (RAPORT is the report code); IS_LAST = 1
-- marks the lines in force.
CREATE TABLE SEMNATURI (
    ID INTEGER NOT NULL,
    RAPORT CHAR(10) NOT NULL,
    SEMNATURA1 VARCHAR(100),
    SEMNATURA2 VARCHAR(100),
    SEMNATURA3 VARCHAR(100),
    IS_LAST SMALLINT DEFAULT 1,
    CONSTRAINT PK_SEMNATURI PRIMARY KEY (ID)
);

-- The general ledger: one row per posting line of an accounting note
-- (ID_NOTA). CONT_D/CONT_C are the accounts as posted, ID_CONT_D/ID_CONT_C
-- the accounts they resolve to; FEL_D is the journal the note came from
-- ("Intrari", "Iesiri", "Banca", ...); COD the partner's code.
CREATE TABLE REGISTRU (
    PK INTEGER NOT NULL,
    ID_NOTA INTEGER NOT NULL,
    NDP VARCHAR(20),
    DATA DATE NOT NULL,
    EXPLICATIE VARCHAR(100),
    CONT_D CHAR(20),
    CONT_C CHAR(20),
    ID_CONT_D CHAR(20),
    ID_CONT_C CHAR(20),
    SUMA NUMERIC(15, 2),
    TIP CHAR(1),
    FEL_D VARCHAR(20),
    COD_VALUTA CHAR(3),
    COD CHAR(8),
    CONSTRAINT PK_REGISTRU PRIMARY KEY (PK)
);
CREATE INDEX IX_REGISTRU_DATA ON REGISTRU (DATA);

-- Purchase documents (received invoices in lei). VALIDAT = 'V' once the user
-- validated the document; only then does Saga post its note.
CREATE TABLE INTRARI (
    ID_INTRARE INTEGER NOT NULL,
    NR_INTRARE VARCHAR(20),
    DATA DATE NOT NULL,
    SCADENT DATE,
    COD CHAR(8),
    DENUMIRE VARCHAR(100),
    TIP CHAR(1),
    BAZA_TVA NUMERIC(15, 2),
    TVA NUMERIC(15, 2),
    TOTAL NUMERIC(15, 2),
    CONT_FUR CHAR(20),
    VALIDAT CHAR(1),
    CONSTRAINT PK_INTRARI PRIMARY KEY (ID_INTRARE)
);
CREATE INDEX IX_INTRARI_DATA ON INTRARI (DATA);

-- Sales documents (issued invoices in lei), validated as purchases are.
CREATE TABLE IESIRI (
    ID_IESIRE INTEGER NOT NULL,
    NR_IESIRE VARCHAR(20),
    DATA DATE NOT NULL,
    SCADENT DATE,
    COD CHAR(8),
    TIP CHAR(1),
    BAZA_TVA NUMERIC(15, 2),
    TVA NUMERIC(15, 2),
    TOTAL NUMERIC(15, 2),
    CONT_CLI CHAR(20),
    VALIDAT CHAR(1),
    CONSTRAINT PK_IESIRI PRIMARY KEY (ID_IESIRE)
);
CREATE INDEX IX_IESIRI_DATA ON IESIRI (DATA);
