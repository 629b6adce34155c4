#pragma once

// Test support only (no production code includes it): a small database of
// every column kind the query layer reads, shared by the query-layer tests.

#include <filesystem>
#include <memory>

#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {

//! SAMPLE holds row 1 with a value in every column and row 2 with nulls
//! only. The database's character set is WIN1250, as Saga's are, so that
//! text reaches the program through the server's transliteration to UTF8.
class DbTestDatabase {
public:
    DbTestDatabase() : folder_("tallyvane-dbreader"), path_(folder_.Path() / "sample.fdb") {
        auto database = testing::FirebirdDatabase::Create(path_);
        database.ExecuteScript(R"sql(
            CREATE TABLE SAMPLE (
                ID INTEGER NOT NULL PRIMARY KEY,
                NAME VARCHAR(40),
                CODE CHAR(6),
                AMOUNT NUMERIC(15, 2),
                RATE NUMERIC(18, 4),
                SMALL_AMOUNT NUMERIC(4, 2),
                MID_AMOUNT NUMERIC(9, 3),
                DAY_DATE DATE,
                STAMP TIMESTAMP,
                MEMO BLOB SUB_TYPE TEXT,
                RATIO DOUBLE PRECISION,
                SINGLE_RATIO FLOAT,
                FLAG BOOLEAN,
                BIG BIGINT,
                TEXT_NUMBER VARCHAR(20),
                WIDE VARCHAR(10) CHARACTER SET UTF8,
                WIDE_CODE CHAR(3) CHARACTER SET UTF8,
                SMALL SMALLINT
            );
        )sql");
        // Tables take rows once their creation is committed.
        database.ExecuteScript(R"sql(
            INSERT INTO SAMPLE VALUES (1, 'Şoseaua Ştefan cel Mare, ţară', 'AB', 1234.56, -0.0001, 12.34,
                -123456.789, '2024-02-29', '2024-03-01 13:45:30.1234', 'memo îşţ', 0.1, 0.25, TRUE,
                9007199254740993, ' 12.50 ', 'ăîâșț€', 'ș', -7);
            INSERT INTO SAMPLE (ID) VALUES (2);
        )sql");
        database.Close();
        testing::ShareWithFirebirdServer(folder_.Path());
    }

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    testing::TempFolder folder_;
    std::filesystem::path path_;
};

}  // namespace tallyvane::data
