-- The receipts-and-payments register of a single-entry firm, as Saga's
-- single-entry databases compute it: every ledger line between the two
-- bounds that moves cash (531x) or bank (512x) money, numbered in date
-- order; a line between cash and bank counts on both.
SET TERM ^ ;
CREATE PROCEDURE REGISTRU_IP (DELA DATE, LA DATE)
RETURNS (
    NR_CRT INTEGER,
    DATA DATE,
    NDP VARCHAR(20),
    EXPLICATIE VARCHAR(100),
    EXPLICATIE_EXT VARCHAR(140),
    INC_N NUMERIC(15, 2),
    INC_B NUMERIC(15, 2),
    PLATI_N NUMERIC(15, 2),
    PLATI_B NUMERIC(15, 2),
    TIP_O CHAR(2),
    TIP_O_DEN VARCHAR(40))
AS
DECLARE VARIABLE D CHAR(20);
DECLARE VARIABLE C CHAR(20);
DECLARE VARIABLE S NUMERIC(15, 2);
DECLARE VARIABLE PARTENER VARCHAR(100);
BEGIN
    NR_CRT = 0;
    FOR SELECT r.DATA, r.NDP, r.EXPLICATIE, r.ID_CONT_D, r.ID_CONT_C, r.SUMA,
               COALESCE((SELECT FIRST 1 c.DENUMIRE FROM CLIENTI c WHERE c.COD = r.COD),
                        (SELECT FIRST 1 f.DENUMIRE FROM FURNIZORI f WHERE f.COD = r.COD))
        FROM REGISTRU r
        WHERE r.DATA >= :DELA AND r.DATA <= :LA
          AND (r.ID_CONT_D STARTING WITH '531' OR r.ID_CONT_D STARTING WITH '512'
               OR r.ID_CONT_C STARTING WITH '531' OR r.ID_CONT_C STARTING WITH '512')
        ORDER BY r.DATA, r.ID_NOTA, r.PK
        INTO :DATA, :NDP, :EXPLICATIE, :D, :C, :S, :PARTENER
    DO
    BEGIN
        NR_CRT = NR_CRT + 1;
        INC_N = IIF(D STARTING WITH '531', S, 0);
        INC_B = IIF(D STARTING WITH '512', S, 0);
        PLATI_N = IIF(C STARTING WITH '531', S, 0);
        PLATI_B = IIF(C STARTING WITH '512', S, 0);
        EXPLICATIE_EXT = IIF(PARTENER IS NULL, NULL, '; ' || PARTENER);
        IF (INC_N + INC_B > 0 AND PLATI_N + PLATI_B > 0) THEN
        BEGIN
            TIP_O = 'T';
            TIP_O_DEN = 'Transfer';
        END
        ELSE IF (INC_N + INC_B > 0) THEN
        BEGIN
            TIP_O = 'I';
            TIP_O_DEN = 'Încasare';
        END
        ELSE
        BEGIN
            TIP_O = 'P';
            TIP_O_DEN = 'Plată';
        END
        SUSPEND;
    END
END^
SET TERM ; ^
