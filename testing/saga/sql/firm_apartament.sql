-- A table only Saga PS databases have (the flats of owners' associations):
-- its presence, with INCH_CV absent, tells a single-entry firm database.
CREATE TABLE APARTAMENT (
    ID INTEGER,
    NUMAR VARCHAR(10),
    PROPRIETAR VARCHAR(100)
);
