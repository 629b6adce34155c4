-- Balance-sheet formulas: per formula set (LUNAAN, month and year, "122024")
-- the balance-sheet row NR_SEC and its expression over accounts. Only firms
-- that set up the computed balance sheet have the table.
CREATE TABLE FB (
    LUNAAN VARCHAR(10) NOT NULL,
    NR INTEGER NOT NULL,
    NR_SEC CHAR(10),
    EXP VARCHAR(500)
);
