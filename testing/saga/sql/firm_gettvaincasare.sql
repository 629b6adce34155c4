-- Whether the firm applies VAT on receipt on a date (1) or not (0); without
-- recorded events it does not.
SET TERM ^ ;
CREATE FUNCTION GETTVAINCASARE (D DATE) RETURNS INTEGER
AS
BEGIN
    RETURN 0;
END^
SET TERM ; ^
