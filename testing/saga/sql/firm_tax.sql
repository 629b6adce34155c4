-- Income-tax data. TIP_O: a single-entry firm's operation types, each with
-- the tax category its sums fall in ("Venit impozabil", "Chelt.
-- deductibile", ...); REGISTRU.TIP_O files every posting under one, "XXX"
-- being the amortisation Saga computes. INCHIDERI: Saga's closings, with the
-- micro-enterprise rate of a quarter end (P_IMPV, INCH_IMP = 1) and the
-- figures of the fiscal closing of a profit-tax payer. NEACHITAT is what is
-- left to pay of a purchase.
CREATE TABLE TIP_O (
    COD CHAR(3) NOT NULL,
    DENUMIRE VARCHAR(60),
    TIP VARCHAR(30)
);

CREATE TABLE INCHIDERI (
    PK INTEGER NOT NULL,
    AN_I INTEGER,
    LUNA_I INTEGER,
    INCH_IMP SMALLINT,
    P_IMPV NUMERIC(5, 2),
    PIERDERE_P NUMERIC(15, 2),
    REZERVA NUMERIC(15, 2),
    BONIF NUMERIC(15, 2),
    CH_SP NUMERIC(15, 2),
    TIP_BONIF VARCHAR(40)
);

ALTER TABLE INTRARI ADD NEACHITAT NUMERIC(15, 2) DEFAULT 0;
