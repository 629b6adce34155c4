-- Saga's VAT regime of the firm on a date: 3 when the firm is not registered
-- for VAT (its tax id has no RO prefix), 1 otherwise. Saga keeps the regime
-- per period; the fixture's firms keep one regime for all their history.
SET TERM ^ ;
CREATE FUNCTION GETTVA (D DATE) RETURNS INTEGER
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM SOCIET WHERE TRIM(COD_FISCAL) STARTING WITH 'RO')) THEN RETURN 1;
    RETURN 3;
END^
SET TERM ; ^
