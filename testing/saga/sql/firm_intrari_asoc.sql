-- Purchase documents recorded with an associated invoice, in lei or in a
-- currency (VAL_LEI, or VAL_VAL at CURS); ID_FACT names the invoice it is
-- associated with (in INTRD or INTRARI), DATA_DOC, TVAI and D_LOCK are kept
-- as on purchases in lei. Some firm databases lack the table.
CREATE TABLE INTRARI_ASOC (
    ID_INTRARE INTEGER NOT NULL,
    NR_INTRARE VARCHAR(20),
    DATA DATE NOT NULL,
    SCADENT DATE,
    COD CHAR(8),
    TIP CHAR(1),
    COD_VALUTA CHAR(3),
    VAL_LEI NUMERIC(15, 2),
    TOTAL NUMERIC(15, 2),
    VAL_VAL NUMERIC(15, 2),
    CURS NUMERIC(15, 4),
    TVA NUMERIC(15, 2),
    CURS_TVA NUMERIC(15, 4),
    CONT_FUR CHAR(20),
    VALIDAT CHAR(1),
    DATA_DOC DATE,
    TVAI SMALLINT,
    D_LOCK DATE,
    ID_FACT INTEGER,
    CONSTRAINT PK_INTRARI_ASOC PRIMARY KEY (ID_INTRARE)
);
