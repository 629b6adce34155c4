-- Month-end revaluations of currency balances that Saga saved: one row per
-- account, currency and month. ID is the accounting note the revaluation
-- posted; the year column is the lower-case delimited name "an", as Saga
-- created it. OK = 1 when Saga could validate the currency balance. Firms
-- that never revalued lack the table.
CREATE TABLE DC (
    ID INTEGER NOT NULL,
    "an" SMALLINT NOT NULL,
    LUNA SMALLINT NOT NULL,
    CONT CHAR(20),
    DENUMIRE VARCHAR(100),
    TIP CHAR(1),
    COD_VALUTA CHAR(3),
    SOLD NUMERIC(15, 2),
    SOLD_VAL NUMERIC(15, 2),
    CURS_AN NUMERIC(15, 4),
    SOLD_REC NUMERIC(15, 2),
    DIFERENTE NUMERIC(15, 2),
    OK SMALLINT
);
