-- Sales invoices in a foreign currency: VAL_VAL and TVA_VAL in the currency,
-- CURS its rate to the leu, TOTAL the document's total in lei; TVAI and
-- D_LOCK as on purchases in lei. Older
-- firm databases lack the table.
CREATE TABLE EXPORT (
    ID_IESIRE INTEGER NOT NULL,
    NR_IESIRE VARCHAR(20),
    DATA DATE NOT NULL,
    SCADENT DATE,
    COD CHAR(8),
    TIP CHAR(1),
    COD_VALUTA CHAR(3),
    VAL_VAL NUMERIC(15, 2),
    TVA_VAL NUMERIC(15, 2),
    CURS NUMERIC(15, 4),
    TOTAL NUMERIC(15, 2),
    CONT_CLI CHAR(20),
    VALIDAT CHAR(1),
    TVAI SMALLINT,
    D_LOCK DATE,
    CONSTRAINT PK_EXPORT PRIMARY KEY (ID_IESIRE)
);

-- Its lines, in lei as the sales lines in lei are kept.
CREATE TABLE EXPORT_DET (
    ID_IESIRE INTEGER NOT NULL,
    DENUMIRE VARCHAR(100),
    CONT CHAR(20),
    VALOARE NUMERIC(15, 2),
    TVA_ART NUMERIC(5, 2),
    TVA_DED NUMERIC(15, 2)
);
