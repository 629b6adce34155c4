-- The stock columns of purchases in a foreign currency: the unit price and
-- the value in lei (PU_LEI, VAL_LEI), the line with its VAT in lei (TOTAL).
-- Run right after firm_intrd.sql.
ALTER TABLE INTRD_DET ADD ID_U INTEGER, ADD GESTIUNE CHAR(4), ADD DEN_GEST VARCHAR(60), ADD COD CHAR(16),
    ADD UM CHAR(5), ADD CANTITATE NUMERIC(15, 3), ADD PU_LEI NUMERIC(15, 4), ADD VAL_LEI NUMERIC(15, 2),
    ADD TOTAL NUMERIC(15, 2), ADD TEXT_SUPL VARCHAR(100);
