-- Stock and trade: warehouses, articles, stock movements and consumption
-- vouchers, and the columns of the documents that name them. Run right after
-- firm.sql, before any row is written.

-- Warehouses kept by quantity (GESTIUNI) and at global value (GESTIUNI_GV):
-- the code, the name, the stock account (GLOB_371) and the storekeeper. A
-- firm keeps its warehouses one way or the other.
CREATE TABLE GESTIUNI (
    COD CHAR(4),
    DENUMIRE VARCHAR(60),
    GLOB_371 CHAR(20),
    GESTIONAR VARCHAR(60)
);
CREATE TABLE GESTIUNI_GV (
    COD CHAR(4),
    DENUMIRE VARCHAR(60),
    GLOB_371 CHAR(20),
    GESTIONAR VARCHAR(60)
);

-- Article types: the stock account of their articles and NESTOCAT = 1 for
-- articles Saga keeps no stock of (services).
CREATE TABLE ART_TIP (
    COD CHAR(2) NOT NULL,
    DENUMIRE VARCHAR(40),
    CONT CHAR(20),
    NESTOCAT SMALLINT DEFAULT 0
);

-- The article catalogue: unit, type, bar code, combined-nomenclature (COD_FE)
-- and CPV codes.
CREATE TABLE ARTICOLE (
    COD CHAR(16),
    DENUMIRE VARCHAR(100),
    UM CHAR(5),
    TIP CHAR(2),
    COD_BARE VARCHAR(20),
    COD_FE VARCHAR(10),
    COD_CPV VARCHAR(12)
);

-- Stock movements by warehouse and article: an entry has a positive quantity
-- at its unit cost (PRET), an exit a negative one with the value it takes out
-- (SUMA_DESC). TIP_DOC, NR_DOC and ID_DOC name the document that moved it.
CREATE TABLE MISCARI (
    PK INTEGER NOT NULL,
    DATA DATE NOT NULL,
    GESTIUNE CHAR(4),
    COD_ART CHAR(16),
    CANTITATE NUMERIC(15, 3),
    PRET NUMERIC(15, 4),
    SUMA_DESC NUMERIC(15, 2),
    TIP_DOC CHAR(4),
    NR_DOC VARCHAR(20),
    ID_DOC INTEGER,
    EXPLICATIE VARCHAR(160),
    CONSTRAINT PK_MISCARI PRIMARY KEY (PK)
);

-- Consumption vouchers ("Bon de consum"): ID is the accounting note Saga
-- posts the voucher under; DEN_GEST the warehouse as typed, DEN_SAL who
-- received the goods; IS_OI = 1 for a hand-over of inventory items into use.
CREATE TABLE BONURI (
    ID INTEGER NOT NULL,
    NR VARCHAR(20),
    DATA DATE NOT NULL,
    GESTIUNE CHAR(4),
    DEN_GEST VARCHAR(60),
    EXPLICATIE VARCHAR(100),
    DEN_SAL VARCHAR(60),
    VALIDAT CHAR(1),
    IS_OI SMALLINT DEFAULT 0
);
CREATE TABLE BON_DET (
    PK INTEGER NOT NULL,
    ID INTEGER NOT NULL,
    COD CHAR(16),
    DENUMIRE VARCHAR(100),
    UM CHAR(5),
    DEN_TIP VARCHAR(40),
    CANTITATE NUMERIC(15, 3),
    PRET NUMERIC(15, 4),
    VALOARE NUMERIC(15, 2)
);

-- A receipt's goods-received note number and extra information; a sale's
-- customer name as written on it.
ALTER TABLE INTRARI ADD NR_NIR VARCHAR(10), ADD INF_SUPLM VARCHAR(200);
ALTER TABLE IESIRI ADD DENUMIRE VARCHAR(100);

-- Document lines: ID_U the line's own key, the warehouse (code and name as
-- typed), the article, unit, quantity and unit price; receipts also the
-- markup and selling price, sales the markup and the line with its VAT.
ALTER TABLE INTR_DET ADD ID_U INTEGER, ADD GESTIUNE CHAR(4), ADD DEN_GEST VARCHAR(60), ADD COD CHAR(16),
    ADD UM CHAR(5), ADD CANTITATE NUMERIC(15, 3), ADD PRET_UNITAR NUMERIC(15, 4), ADD ADAOS NUMERIC(15, 2),
    ADD PRET_VANZ NUMERIC(15, 4), ADD TEXT_SUPL VARCHAR(100);
ALTER TABLE IES_DET ADD ID_U INTEGER, ADD GESTIUNE CHAR(4), ADD DEN_GEST VARCHAR(60), ADD COD CHAR(16),
    ADD UM CHAR(5), ADD CANTITATE NUMERIC(15, 3), ADD PRET_UNITAR NUMERIC(15, 4), ADD ADAOS NUMERIC(15, 2),
    ADD TOTAL NUMERIC(15, 2), ADD TEXT_SUPL VARCHAR(100);
