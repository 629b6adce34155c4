-- Saga's modification log: one row per write an operator made, with the
-- operator's code ("user", a lower-case name created quoted), the table
-- written, the operation (A addition, M modification, S deletion, V and D
-- validation and devalidation, P declaration, X a write Saga makes itself)
-- and the moment. Older Saga versions have no such table.
CREATE TABLE MMOD (
    ID INTEGER NOT NULL,
    "user" CHAR(10),
    TABELA VARCHAR(31),
    TIP_OP CHAR(1),
    DATA TIMESTAMP,
    CONSTRAINT PK_MMOD PRIMARY KEY (ID)
);
