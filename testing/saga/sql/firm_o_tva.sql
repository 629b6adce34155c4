-- The firm's VAT and tax regime events, as Saga's users record them: the
-- date and Saga's fixed text ("Inregistrare in scopuri de TVA lunara",
-- "Anulare inregistrare in scopuri de TVA", "Aplica sistemul TVA la
-- incasare", "Trecere la impozit pe profit", ...). Older firm databases lack
-- the table.
CREATE TABLE O_TVA (
    ID INTEGER NOT NULL,
    DATA DATE,
    TIP VARCHAR(100)
);
