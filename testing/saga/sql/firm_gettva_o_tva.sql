-- Saga's VAT registration of the firm on a date (1 monthly, 2 quarterly, 3
-- not registered) from its registration events: the latest one on or before
-- the date; before the first one, the opposite of what it records; without
-- any, the tax id (1 with the RO prefix, 3 without).
SET TERM ^ ;
CREATE FUNCTION GETTVA (D DATE) RETURNS INTEGER
AS
DECLARE T VARCHAR(100);
BEGIN
    T = NULL;
    SELECT FIRST 1 TRIM(TIP) FROM O_TVA
    WHERE DATA <= :D AND TIP CONTAINING 'nregistrare in scopuri de TVA'
    ORDER BY DATA DESC, ID DESC INTO :T;
    IF (T IS NULL) THEN
    BEGIN
        SELECT FIRST 1 TRIM(TIP) FROM O_TVA
        WHERE DATA > :D AND TIP CONTAINING 'nregistrare in scopuri de TVA'
        ORDER BY DATA, ID INTO :T;
        IF (T STARTING WITH 'Anulare') THEN RETURN 1;
        IF (T IS NOT NULL) THEN RETURN 3;
    END
    IF (T = 'Inregistrare in scopuri de TVA lunara') THEN RETURN 1;
    IF (T = 'Inregistrare in scopuri de TVA trimestriala') THEN RETURN 2;
    IF (T = 'Anulare inregistrare in scopuri de TVA') THEN RETURN 3;
    IF (EXISTS (SELECT 1 FROM SOCIET WHERE TRIM(COD_FISCAL) STARTING WITH 'RO')) THEN RETURN 1;
    RETURN 3;
END^
SET TERM ; ^
