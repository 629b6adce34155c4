-- The account lines of Saga's fiscal closings of a profit-tax payer: per
-- year ("an", a quoted lower-case name as Saga made it) and month, each
-- account's amount, its non-deductible and its taxed part.
CREATE TABLE INCH_CV (
    "an" INTEGER,
    LUNA INTEGER,
    CONT CHAR(20),
    DENUMIRE VARCHAR(100),
    SUMA NUMERIC(15, 2),
    NEDED NUMERIC(15, 2),
    IMPOZITAT NUMERIC(15, 2)
);
