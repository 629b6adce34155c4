-- Saga's VAT registration of the firm on a date: 1 monthly, 2 quarterly, 3
-- not registered. Without recorded events the tax id tells: 1 with the RO
-- prefix, 3 without.
SET TERM ^ ;
CREATE FUNCTION GETTVA (D DATE) RETURNS INTEGER
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM SOCIET WHERE TRIM(COD_FISCAL) STARTING WITH 'RO')) THEN RETURN 1;
    RETURN 3;
END^
SET TERM ; ^
