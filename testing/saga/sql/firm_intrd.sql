-- Purchase invoices in a foreign currency (intra-community and imports):
-- VAL_VAL in the currency at CURS; TVA in lei, CURS_TVA the rate it was
-- computed at; DENUMIRE, DATA_DOC, TVAI and D_LOCK as on purchases in lei.
-- Older firm databases lack the table.
CREATE TABLE INTRD (
    ID_INTRARE INTEGER NOT NULL,
    NR_INTRARE VARCHAR(20),
    DATA DATE NOT NULL,
    SCADENT DATE,
    COD CHAR(8),
    TIP CHAR(1),
    COD_VALUTA CHAR(3),
    VAL_VAL NUMERIC(15, 2),
    TVA NUMERIC(15, 2),
    CURS NUMERIC(15, 4),
    CURS_TVA NUMERIC(15, 4),
    CONT_FUR CHAR(20),
    VALIDAT CHAR(1),
    DENUMIRE VARCHAR(100),
    DATA_DOC DATE,
    TVAI SMALLINT,
    D_LOCK DATE,
    CONSTRAINT PK_INTRD PRIMARY KEY (ID_INTRARE)
);

-- Its lines: VAL_VAL in the currency, TVA in lei at the rate TVA_P (percent),
-- ACCIZE the excise duties in lei.
CREATE TABLE INTRD_DET (
    ID_INTRARE INTEGER NOT NULL,
    DENUMIRE VARCHAR(100),
    CONT CHAR(20),
    VAL_VAL NUMERIC(15, 2),
    TVA_P NUMERIC(5, 2),
    TVA NUMERIC(15, 2),
    ACCIZE NUMERIC(15, 2)
);
