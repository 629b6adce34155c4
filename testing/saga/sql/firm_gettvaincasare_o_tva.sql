-- Whether the firm applies VAT on receipt on a date (1) or not (0): the
-- latest event about it on or before the date says.
SET TERM ^ ;
CREATE FUNCTION GETTVAINCASARE (D DATE) RETURNS INTEGER
AS
DECLARE T VARCHAR(100);
BEGIN
    T = NULL;
    SELECT FIRST 1 TRIM(TIP) FROM O_TVA
    WHERE DATA <= :D AND TIP CONTAINING 'incasare'
    ORDER BY DATA DESC, ID DESC INTO :T;
    IF (T = 'Aplica sistemul TVA la incasare') THEN RETURN 1;
    RETURN 0;
END^
SET TERM ; ^
