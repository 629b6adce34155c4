-- The double-entry product (Saga C) keeps the firm's kind of taxpayer in
-- FIRME.TIP_P; the single-entry product (Saga PS) has no such column, which is
-- how the two masters are told apart.
ALTER TABLE FIRME ADD TIP_P CHAR(1);
