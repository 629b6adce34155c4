-- Saga's stock ledger of one warehouse between two days (both included), as
-- its stock reports read it. When the warehouse moved in the span: first an
-- opening line (TIP_DOC 'SI') with the value it held before the first day,
-- then one line per document in date order, its entries (INTRARI) and exits
-- (IESIRI) at value, SOLD_INIT the value held before the line and ERR 1
-- where the value went below zero. Nothing when the warehouse did not move.
-- A warehouse kept by quantity counts the articles of a stocked type on a
-- 371 account; one kept at global value (GLOBAL_VALORIC) counts all it holds.
CREATE INDEX IX_MISCARI_GESTIUNE ON MISCARI (GESTIUNE, DATA);

SET TERM ^ ;
CREATE PROCEDURE R_GESTIUNE (DELA DATE, LA DATE, CENTRU VARCHAR(20), GLOBAL_VALORIC BOOLEAN)
RETURNS (
    DATA DATE,
    ID INTEGER,
    DENUMIRE VARCHAR(160),
    NR_DOC VARCHAR(20),
    TIP_DOC CHAR(4),
    SOLD_INIT NUMERIC(15, 2),
    INTRARI NUMERIC(15, 2),
    IESIRI NUMERIC(15, 2),
    ERR SMALLINT)
AS
DECLARE VARIABLE SOLD NUMERIC(15, 2);
BEGIN
    SELECT COALESCE(SUM(IIF(m.CANTITATE > 0, m.PRET * m.CANTITATE, 0) - IIF(m.CANTITATE <= 0, m.SUMA_DESC, 0)), 0)
    FROM MISCARI m
    LEFT JOIN ARTICOLE a ON a.COD = m.COD_ART
    LEFT JOIN ART_TIP t ON t.COD = a.TIP
    WHERE m.GESTIUNE = :CENTRU AND m.DATA < :DELA
      AND (:GLOBAL_VALORIC IS TRUE OR (t.NESTOCAT = 0 AND t.CONT STARTING WITH '371'))
    INTO :SOLD;
    IF (NOT EXISTS (SELECT 1
                    FROM MISCARI m
                    LEFT JOIN ARTICOLE a ON a.COD = m.COD_ART
                    LEFT JOIN ART_TIP t ON t.COD = a.TIP
                    WHERE m.GESTIUNE = :CENTRU AND m.DATA >= :DELA AND m.DATA <= :LA
                      AND (:GLOBAL_VALORIC IS TRUE OR (t.NESTOCAT = 0 AND t.CONT STARTING WITH '371')))) THEN
        EXIT;
    DATA = :DELA;
    ID = NULL;
    DENUMIRE = 'Sold initial';
    NR_DOC = NULL;
    TIP_DOC = 'SI';
    SOLD_INIT = :SOLD;
    INTRARI = 0;
    IESIRI = 0;
    ERR = 0;
    SUSPEND;
    FOR SELECT m.DATA, m.ID_DOC, MIN(m.EXPLICATIE), m.NR_DOC, m.TIP_DOC,
               SUM(IIF(m.CANTITATE > 0, m.PRET * m.CANTITATE, 0)),
               SUM(IIF(m.CANTITATE <= 0, m.SUMA_DESC, 0))
        FROM MISCARI m
        LEFT JOIN ARTICOLE a ON a.COD = m.COD_ART
        LEFT JOIN ART_TIP t ON t.COD = a.TIP
        WHERE m.GESTIUNE = :CENTRU AND m.DATA >= :DELA AND m.DATA <= :LA
          AND (:GLOBAL_VALORIC IS TRUE OR (t.NESTOCAT = 0 AND t.CONT STARTING WITH '371'))
        GROUP BY m.DATA, m.TIP_DOC, m.ID_DOC, m.NR_DOC
        ORDER BY m.DATA, MIN(m.PK)
        INTO :DATA, :ID, :DENUMIRE, :NR_DOC, :TIP_DOC, :INTRARI, :IESIRI
    DO
    BEGIN
        SOLD_INIT = :SOLD;
        SOLD = :SOLD + :INTRARI - :IESIRI;
        ERR = IIF(:SOLD < 0, 1, 0);
        SUSPEND;
    END
END^
SET TERM ; ^
