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
    IS_ASOC SMALLINT DEFAULT 0,
    MICRO SMALLINT,
    CODF_S VARCHAR(20),
    COD_CAEN CHAR(4),
    PROC_IMP NUMERIC(5, 2),
    PROC_NED NUMERIC(5, 2),
    PROC_SPO NUMERIC(5, 2),
    EMAIL VARCHAR(100),
    C1 VARCHAR(34),
    C2 VARCHAR(34)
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
-- ("Intrari", "Iesiri", "Banca", ...); COD the partner's code. A compound
-- note has a head line with "%" on one side and its legs with "%" on the
-- other; an off-balance-sheet line (classes 8 and 9) has one side blank.
-- SUMA_VAL and CURS are the currency amount and rate of a currency leg.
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
    SUMA_VAL NUMERIC(15, 2),
    CURS NUMERIC(15, 4),
    TIP_O CHAR(3)
);

-- The chart of accounts. TIP is the function letter: A (activ), P (pasiv),
-- B (bifuncțional). Saga does not enforce one row per code.
CREATE TABLE CONTURI (
    CONT CHAR(20) NOT NULL,
    DENUMIRE VARCHAR(100),
    TIP CHAR(1),
    BLOCAT SMALLINT,
    COD_VALUTA CHAR(3)
);

-- Partners. ANALITIC is the partner's account in the ledger ("4111.00001");
-- A_UNIC = 1 marks a partner kept on the common account without an
-- analytic of its own. TIP_TERT is the partner's kind for the VAT journals:
-- blank for a domestic partner, I within the EU (intra-community), E outside
-- it. Suppliers also carry TIP_IMP, the tax Saga withholds for an
-- individual. Saga does not require a code, nor a different code for each
-- record.
CREATE TABLE CLIENTI (
    COD CHAR(8),
    DENUMIRE VARCHAR(100),
    COD_FISCAL CHAR(15),
    JUDET VARCHAR(30),
    ANALITIC CHAR(20),
    A_UNIC SMALLINT DEFAULT 0,
    TIP_TERT CHAR(1)
);
CREATE TABLE FURNIZORI (
    COD CHAR(8),
    DENUMIRE VARCHAR(100),
    COD_FISCAL CHAR(15),
    JUDET VARCHAR(30),
    ANALITIC CHAR(20),
    A_UNIC SMALLINT DEFAULT 0,
    TIP_TERT CHAR(1),
    TIP_IMP CHAR(1)
);

-- The firm's settings: the root accounts of clients (CLI, CLI_DEB for other
-- debtors) and suppliers (FUR, FURIMOB for fixed-asset suppliers, FUR_CRED
-- for other creditors). One row, or none in a firm never configured.
CREATE TABLE C_CONF (
    CLI CHAR(20),
    CLI_DEB CHAR(20),
    FUR CHAR(20),
    FURIMOB CHAR(20),
    FUR_CRED CHAR(20)
);

-- Purchase documents (received invoices in lei). VALIDAT = 'V' once the user
-- validated the document; only then does Saga post its note. DATA_DOC is the
-- date on the supplier's invoice; TVAI = 1 puts the document under VAT on
-- receipt; D_LOCK is the date the purchase journal was locked at.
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
    DATA_DOC DATE,
    TVAI SMALLINT,
    D_LOCK DATE,
    CONSTRAINT PK_INTRARI PRIMARY KEY (ID_INTRARE)
);

-- The lines of a purchase document: value and VAT in lei, the VAT rate in
-- percent, TIP_DED, how much of the VAT is deductible ("I" none, "N50"
-- half, blank all of it), and TOTAL, the line with its VAT.
CREATE TABLE INTR_DET (
    ID_INTRARE INTEGER NOT NULL,
    DENUMIRE VARCHAR(100),
    CONT CHAR(20),
    VALOARE NUMERIC(15, 2),
    TVA_ART NUMERIC(5, 2),
    TVA_DED NUMERIC(15, 2),
    TIP_DED VARCHAR(3),
    TOTAL NUMERIC(15, 2)
);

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
    TVAI SMALLINT,
    CONSTRAINT PK_IESIRI PRIMARY KEY (ID_IESIRE)
);

-- The lines of a sales document, as purchase lines are kept.
CREATE TABLE IES_DET (
    ID_IESIRE INTEGER NOT NULL,
    DENUMIRE VARCHAR(100),
    CONT CHAR(20),
    VALOARE NUMERIC(15, 2),
    TVA_ART NUMERIC(5, 2),
    TVA_DED NUMERIC(15, 2)
);

-- Settlements of invoices by accounting notes: lei (NOTE_FACTURI) and
-- currency amounts (NOTE_FACTURI_VAL). ID_FACTURA is ID_INTRARE or ID_IESIRE.
CREATE TABLE NOTE_FACTURI (
    ID INTEGER NOT NULL,
    ID_NOTA INTEGER NOT NULL,
    ID_FACTURA INTEGER NOT NULL,
    DATA DATE NOT NULL,
    SUMA NUMERIC(15, 2),
    CONSTRAINT PK_NOTE_FACTURI PRIMARY KEY (ID)
);
CREATE TABLE NOTE_FACTURI_VAL (
    ID INTEGER NOT NULL,
    ID_NOTA INTEGER NOT NULL,
    ID_FACTURA INTEGER NOT NULL,
    DATA DATE NOT NULL,
    SUMA NUMERIC(15, 2),
    CONSTRAINT PK_NOTE_FACTURI_VAL PRIMARY KEY (ID)
);

-- Cheques and promissory notes: the instrument (ID_CEC, the note that
-- settled the invoices) and the note that cashed or paid it.
CREATE TABLE NOTE_CECURI (
    ID_CEC INTEGER NOT NULL,
    ID_NOTA INTEGER NOT NULL,
    NUMAR VARCHAR(20)
);

-- Fixed assets: inventory number, accounts, entry date and (DATA_V) the
-- date of sale or disposal, value, depreciation booked, what remains.
CREATE TABLE PVR (
    NRINV CHAR(10) NOT NULL,
    DENUMIRE VARCHAR(100),
    CONT CHAR(20),
    CONT_AM CHAR(20),
    DATA DATE,
    DATA_V DATE,
    VAL_ZI NUMERIC(15, 2),
    AMORTPL NUMERIC(15, 2),
    VALRAM NUMERIC(15, 2),
    DUR_RAM INTEGER,
    TIP_AM CHAR(1)
);
