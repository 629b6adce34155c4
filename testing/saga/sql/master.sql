-- Master database of a Saga installation (config.fdb in the installation
-- root): the firm list and the program's users. Created with SQL dialect 3
-- and the default character set WIN1250, as Saga creates its databases.
--
-- master_tip_p.sql and master_blocat.sql add the two columns that only some
-- Saga versions have; a fixture applies them after this script.

-- One row per firm. CALE is the firm's folder under the installation root;
-- CS an optional stored data path of the firm; ISFB '1' marks a firm kept
-- in Firebird (older firms were dBASE files).
CREATE TABLE FIRME (
    COD INTEGER NOT NULL,
    CALE CHAR(10),
    NUME CHAR(60),
    COD_FISCAL CHAR(15),
    REG_COM VARCHAR(20),
    ISFB CHAR(1),
    CS VARCHAR(250),
    CONSTRAINT PK_FIRME PRIMARY KEY (COD)
);

-- Users of the installation; the first one with a family name is the
-- accountant whose name goes under the reports. UTILIZATOR is the name typed
-- at Saga's log-in and PAROLA its password, kept in the same row.
CREATE TABLE OAMENI (
    COD INTEGER NOT NULL,
    NUME CHAR(30),
    PRENUME CHAR(30),
    UTILIZATOR VARCHAR(20),
    PAROLA VARCHAR(40),
    CONSTRAINT PK_OAMENI PRIMARY KEY (COD)
);
