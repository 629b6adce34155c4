/*
 * Runs the receipts-and-payments repository against real Firebird databases. The fixture's books
 * supply a procedure whose lines are compared field by field, and two further tests point the
 * provider at other files: one without the procedure and one whose procedure tries to write.
 * Detail is static and is tested on its own, with no database.
 */
#include "core/repositories/ledger/registru_incasari_plati_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/treasury_test_books.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year;

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

// The repository keeps a reference to provider_, so the provider is declared first and destroyed
// last. Changing provider_.database in a test therefore affects the next call.
class RegistruIncasariPlatiRepositoryTest : public testing::BooksTest<&testing::PartidaSimplaBooks> {
protected:
    test::TestConnectionProvider provider_;
    RegistruIncasariPlatiRepository repository_{provider_};
};

TEST_F(RegistruIncasariPlatiRepositoryTest, ReadsTheProcedureLinesInItsOrder) {
    const auto rows = repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
    // Guards the indexing into expected, which has exactly five entries.
    ASSERT_EQ(rows.size(), 5u);
    struct Expected {
        int line;
        const char* document;
        const char* receipts_cash;
        const char* receipts_bank;
        const char* payments_cash;
        const char* payments_bank;
        const char* operation;
    };
    const Expected expected[] = {
        {1, "CH10", "800.00", "0", "0", "0", "I"}, {2, "OP11", "0", "1200.00", "0", "0", "I"},
        {3, "BF12", "0", "0", "150.00", "0", "P"}, {4, "DP13", "300.00", "0", "0", "300.00", "T"},
        {5, "OP14", "0", "0", "0", "45.50", "P"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].line_number, expected[i].line);
        EXPECT_EQ(rows[i].document_number, expected[i].document);
        EXPECT_EQ(rows[i].receipts_cash, Lei(expected[i].receipts_cash));
        EXPECT_EQ(rows[i].receipts_bank, Lei(expected[i].receipts_bank));
        EXPECT_EQ(rows[i].payments_cash, Lei(expected[i].payments_cash));
        EXPECT_EQ(rows[i].payments_bank, Lei(expected[i].payments_bank));
        EXPECT_EQ(rows[i].operation_code, expected[i].operation);
    }
    // The procedure's date arrives as a date and time at midnight.
    EXPECT_EQ(rows[0].date, data::DbDateTime{std::chrono::local_days{year{2024} / 3 / 4}});
    EXPECT_EQ(rows[0].description, "Încasare factură");
    EXPECT_EQ(rows[0].description_detail, "Client Unu SRL") << "the procedure's \"; \" lead taken off";
    EXPECT_EQ(rows[1].description_detail, std::nullopt) << "no partner: no detail";
    EXPECT_EQ(rows[0].operation_name, "Încasare");
    // A span without lines gives an empty list and no error.
    EXPECT_TRUE(repository_.Get(*Firm(), year{2024} / 6 / 1, year{2024} / 6 / 30, {}).empty());
}

TEST_F(RegistruIncasariPlatiRepositoryTest, ADatabaseWithoutTheProcedureFailsWithTheQueryError) {
    provider_.database = Installation().master;
    try {
        repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
        FAIL() << "no REGISTRU_IP in the master database";
    } catch (const std::exception& failure) {
        // The message quotes the start of the statement, so changing the first column of kSql
        // changes this expectation as well.
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT nr_crt")) << failure.what();
    }
}

//! A procedure that would write is stopped by the read-only transaction the
//! query runs in: Saga's procedure is trusted no more than any statement.
TEST_F(RegistruIncasariPlatiRepositoryTest, TheProcedureRunsInTheReadOnlyTransaction) {
    const testing::TempFolder folder("tallyvane-rip-readonly");
    // The file lies in the temporary folder, whose object is declared first and so outlives the
    // database work below.
    const auto file = folder.Path() / "writes.fdb";
    {
        auto db = testing::FirebirdDatabase::Create(file);
        // The procedure body contains semicolons, so the script switches its terminator to ^ while
        // defining it. The parameters and output columns carry the names kSql uses; the statement
        // can then be prepared, and the INSERT is what fails.
        db.ExecuteScript(R"(CREATE TABLE SEEN (X INTEGER);
SET TERM ^ ;
CREATE PROCEDURE REGISTRU_IP (DELA DATE, LA DATE)
RETURNS (NR_CRT INTEGER, DATA DATE, NDP VARCHAR(20), EXPLICATIE VARCHAR(100), EXPLICATIE_EXT VARCHAR(140),
         INC_N NUMERIC(15, 2), INC_B NUMERIC(15, 2), PLATI_N NUMERIC(15, 2), PLATI_B NUMERIC(15, 2),
         TIP_O CHAR(2), TIP_O_DEN VARCHAR(40))
AS
BEGIN
    INSERT INTO SEEN VALUES (1);
    NR_CRT = 1;
    DATA = :DELA;
    SUSPEND;
END^
SET TERM ; ^)");
        // Closed before the repository opens the same file through the provider.
        db.Close();
    }
    provider_.database = file;
    try {
        repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
        FAIL() << "the insert must be refused";
    } catch (const std::exception& failure) {
        // Looks for the reason in the message, because a bare exception would also come from a
        // missing procedure or column.
        EXPECT_NE(std::string(failure.what()).find("read-only transaction"), std::string::npos) << failure.what();
    }
}

TEST(RegistruIncasariPlatiDetail, CleansTheExtendedExplanation) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> detail;
    };
    // In the last case the tab is not one of the leading separators, so the search stops at once;
    // the later trim removes the tab and the semicolon behind it stays.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {";", std::nullopt},
        {" ; ;;  ", std::nullopt},
        {";; Chirie", "Chirie"},
        {"; ;Chirie; martie ", "Chirie; martie"},
        {"Chirie", "Chirie"},
        {"\t; Chirie", "; Chirie"},
    };
    for (const Case& c : cases) {
        // Labels null apart from the empty string, which would otherwise print alike in a failure.
        SCOPED_TRACE(c.text.value_or("(null)"));
        EXPECT_EQ(RegistruIncasariPlatiRepository::Detail(c.text), c.detail);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
