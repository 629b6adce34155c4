-- Newer Saga versions let the office block a firm it no longer keeps.
ALTER TABLE FIRME ADD BLOCAT SMALLINT DEFAULT 0;
