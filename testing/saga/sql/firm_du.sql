-- The firm's declarations of its data (Saga's DU): per year and month, the
-- name and the trade-registry number the firm declared.
CREATE TABLE DU (
    AN_R SMALLINT,
    LUNA_R SMALLINT,
    DEN VARCHAR(100),
    RGCOM VARCHAR(30)
);
