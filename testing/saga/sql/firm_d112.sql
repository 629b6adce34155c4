-- Saga's D112 declaration and its payment orders. DU_A: the claims of a
-- month's declaration, OK = 1 when ticked "Preluat" (taken into payment
-- orders). D100CONT: the treasury accounts of the declarations' settings.
-- OP: the payment orders Saga made, IBAN_1 the payer's account and IBAN_2
-- the beneficiary's. SAFT_CONFIGURARE: the firm's bank account of its SAF-T
-- settings. FILIALE: secondary offices, COD_FISCAL their own tax id.
CREATE TABLE DU_A (
    "an" INTEGER,
    LUNA INTEGER,
    COD INTEGER,
    COD_BUG VARCHAR(10),
    DENUMIRE VARCHAR(100),
    DATORAT NUMERIC(15, 2),
    DED NUMERIC(15, 2),
    SCUTIT NUMERIC(15, 2),
    OK SMALLINT
);

CREATE TABLE D100CONT (
    COD VARCHAR(10),
    CONT_BANCA VARCHAR(34)
);

CREATE TABLE OP (
    PK INTEGER NOT NULL,
    NR INTEGER,
    DATA DATE,
    SUMA NUMERIC(15, 2),
    IBAN_1 VARCHAR(34),
    IBAN_2 VARCHAR(34),
    CONSTRAINT PK_OP PRIMARY KEY (PK)
);

CREATE TABLE SAFT_CONFIGURARE (
    IBAN VARCHAR(34)
);

CREATE TABLE FILIALE (
    COD INTEGER,
    DENUMIRE VARCHAR(100),
    COD_FISCAL VARCHAR(20)
);
