-- Purchase invoices in a foreign currency (intra-community and imports):
-- VAL_VAL in the currency at CURS; TVA in lei, CURS_TVA the rate it was
-- computed at. Older firm databases lack the table.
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
    CONSTRAINT PK_INTRD PRIMARY KEY (ID_INTRARE)
);
