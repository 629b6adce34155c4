-- Whether a closed month's fixed-asset closing (depreciation) ran: 1 when it
-- did. Run once INCHIDERI exists (firm_tax.sql); the tax closings written
-- before read null until set.
ALTER TABLE INCHIDERI ADD INCH_MF SMALLINT;
