/*
 * Runs the repository against a real Firebird server and compares its results with the data the
 * test installations were made from. Two generated installations are built once for the suite and
 * shared by the tests, while a scripted one supplies rows with nulls, blanks and non-positive
 * amounts. The fixture's factory makes repositories that log into a captured log, so the tests can
 * check the messages as well as the returned firms. Without a configured server the tests are
 * skipped.
 */
#include "core/repositories/firms/firm_repository.h"

#include <gtest/gtest.h>

#include "core/common/text.h"
#include "core/connection/file_not_found_exception.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/scripted_installation.h"

namespace tallyvane::repositories {
namespace {

using connection::CapturedLog;
using connection::FirebirdConnectionProvider;
using models::SagaProduct;

//! The demo's two installations (scripts/demo), with one month of books: Saga C
//! with FIRME.BLOCAT, and Saga PS on an older master without it.
class FirmRepositoryTest : public ::testing::Test {
protected:
    // Built once for all tests of the suite, so the tests must treat both installations as
    // read-only. The fixed seeds are paired with firm counts that the assertions rely on, such as
    // the 24 in the expected log line.
    static void SetUpTestSuite() {
        saga_c_ = new testing::SagaFixture({.seed = 1001, .firms = 24, .months = 1});
        saga_ps_ = new testing::SagaFixture({.seed = 1002,
                                             .firms = 6,
                                             .months = 1,
                                             .product = testing::FixtureProduct::PartidaSimpla,
                                             .blocat_column = false});
    }
    static void TearDownTestSuite() {
        delete saga_c_;
        delete saga_ps_;
    }

    void SetUp() override {
        // A skip raised in SetUp() also keeps the test body from running, so the bodies need no
        // server check of their own.
        if (!connection::TestServerOptions("/")) GTEST_SKIP() << "no Firebird server in the environment";
    }

    //! A repository over these installations, logging into log_.
    FirmRepository Repository(std::vector<connection::SagaInstall> installs,
                              std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshots = nullptr) {
        auto options = *testing::InstallsOptions(std::move(installs));
        // The repository holds a plain reference to its provider, so the fixture keeps the
        // provider alive until the test ends. Storing it through a pointer keeps its address
        // stable when a second repository makes the vector grow.
        providers_.push_back(std::make_unique<FirebirdConnectionProvider>(options, common::NullLogger()));
        return FirmRepository(*providers_.back(), options, log_.Logger(), std::move(snapshots));
    }

    // Valid only between suite set-up and tear-down, as the pointer behind it is null before that.
    static const testing::SagaInstallation& SagaC() { return saga_c_->Installation(); }
    static const testing::SagaInstallation& SagaPs() { return saga_ps_->Installation(); }

    // GoogleTest makes a new fixture object for each test, so the counts start at zero there.
    // Repositories made within one test share this log.
    CapturedLog log_;
    std::vector<std::unique_ptr<FirebirdConnectionProvider>> providers_;

    static inline testing::SagaFixture* saga_c_ = nullptr;
    static inline testing::SagaFixture* saga_ps_ = nullptr;
};

//! The imported Saga Web copies, as the snapshot store would list them.
class TwoSnapshots : public sagaweb::ISnapshotFirmSource {
public:
    std::vector<models::FirmInfoPtr> ListFirms() override { return firms_; }
    // The repository's code calls ListFirms() alone, so this override just completes the
    // interface.
    models::FirmInfoPtr FindByCui(std::string_view) override { return nullptr; }

private:
    std::vector<models::FirmInfoPtr> firms_ = {
        std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "W1", .install_root = "127.0.0.1:/w/1.fdb"}),
        std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "W2", .install_root = "127.0.0.1:/w/2.fdb"}),
    };
};

TEST_F(FirmRepositoryTest, ListsEveryReadableInstallationInOrderAndWarnsAboutTheOthers) {
    // A sibling folder of Saga C's root stands for the unreadable installation. It is placed
    // between the two good ones, so the test also proves that reading goes on after a failure.
    const std::string missing = (SagaC().root.parent_path() / "nu-exista").string();
    FirmRepository repository = Repository(
        {testing::InstallOf(SagaC()), {missing, SagaProduct::ContabilitateFinanciara}, testing::InstallOf(SagaPs())});
    const FirmListing listing = repository.ListFirmsWithInstallStatus({});

    // Each installation's firms by name, Saga C's first; Saga PS's master has no BLOCAT column.
    std::vector<const testing::SagaFirm*> expected;
    // The expected order is rebuilt from the generated data: sorted by name within an
    // installation, never across the two, just as the queries and the appending do it.
    for (const auto* install : {&SagaC(), &SagaPs()}) {
        std::vector<const testing::SagaFirm*> firms;
        for (const auto& firm : install->data.firms) firms.push_back(&firm);
        // This compares the names as plain strings, so it has to agree with the order the server
        // gives for the generated names.
        std::sort(firms.begin(), firms.end(), [](auto* a, auto* b) { return a->name < b->name; });
        expected.insert(expected.end(), firms.begin(), firms.end());
    }
    ASSERT_EQ(listing.firms.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const models::FirmInfo& firm = *listing.firms[i];
        // Saga C's firms come first, so the index alone tells which installation a firm belongs
        // to.
        const bool from_c = i < SagaC().data.firms.size();
        SCOPED_TRACE(firm.code);
        EXPECT_EQ(firm.code, expected[i]->code);
        EXPECT_EQ(firm.name, expected[i]->name);
        EXPECT_EQ(firm.cif, expected[i]->cif);
        EXPECT_EQ(firm.registry_number, expected[i]->registry_number);
        EXPECT_EQ(firm.firebird_flag, "1");
        // The generated firms have a null CS, which must stay distinct from an empty override.
        EXPECT_EQ(firm.path_override, std::nullopt);
        // For Saga PS the expected value is false whatever the generated data says, because its
        // master has no column to read the flag from.
        EXPECT_EQ(firm.is_blocked, from_c && expected[i]->blocked);
        EXPECT_EQ(firm.install_root, (from_c ? SagaC() : SagaPs()).root.string());
        EXPECT_EQ(firm.product, from_c ? SagaProduct::ContabilitateFinanciara : SagaProduct::PartidaSimpla);
        EXPECT_FALSE(firm.letterhead_loaded);
    }
    // Guards the comparison above: if no generated firm were blocked, it would pass even with the
    // flag never read.
    EXPECT_TRUE(std::any_of(listing.firms.begin(), listing.firms.end(), [](auto& f) { return f->is_blocked; }));

    // The unreadable installation is recorded, but not as the listing's failure: others were read.
    EXPECT_EQ(listing.install_failure, nullptr);
    ASSERT_EQ(listing.failed_installs.size(), 1u);
    EXPECT_EQ(listing.failed_installs[0].install_root, missing);
    // The exact count matters: one failed installation must give one warning, not one for each
    // step that failed.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Could not enumerate firms from the Saga install at " + missing), 1)
        << log_.All();
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "Could not read FIRME.BLOCAT from the master at " + SagaPs().root.string()), 1);
    // An older master without the column is told in one line, the server's words left to the debug log.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "treated as blocked. The master has no such column."), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Column unknown"), 0) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::debug, "Column unknown"), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::info, "Loaded 24 firms from master FIRME at " + SagaC().root.string() +
                                                  " (ContabilitateFinanciara)"),
              1);
}

TEST_F(FirmRepositoryTest, WithNoReadableInstallationTheFirstFailureIsKept) {
    const std::string first = "/tallyvane-nowhere/1";
    // Two unreadable installations are needed to tell the first failure from the last. The product
    // is left at its default.
    const std::vector<connection::SagaInstall> unreadable = {{first}, {"/tallyvane-nowhere/2"}};

    FirmRepository alone = Repository(unreadable);
    const FirmListing empty = alone.ListFirmsWithInstallStatus({});
    EXPECT_TRUE(empty.firms.empty());
    ASSERT_NE(empty.install_failure, nullptr);
    // Equal exception pointers mean the same exception object, not merely one of the same type or
    // text.
    EXPECT_EQ(empty.install_failure, empty.failed_installs.front().failure);
    // ListFirms() reads the installations again and then raises the failure with its concrete type
    // intact.
    EXPECT_THROW(alone.ListFirms({}), connection::FileNotFoundException);
    try {
        std::rethrow_exception(empty.install_failure);
    } catch (const std::exception& failure) {
        // The path in the message shows that the failure belongs to the first installation.
        EXPECT_NE(std::string(failure.what()).find(first), std::string::npos) << failure.what();
    }

    // Saga Web copies are listed, yet do not make the installations readable.
    FirmRepository with_copies = Repository(unreadable, std::make_shared<TwoSnapshots>());
    const FirmListing copies = with_copies.ListFirmsWithInstallStatus({});
    EXPECT_EQ(copies.firms.size(), 2u);
    EXPECT_NE(copies.install_failure, nullptr);
    // This has to be checked before the ListFirms() call below, which lists the copies again and
    // logs the same line a second time. The earlier repository had no snapshot source and so added
    // none.
    EXPECT_EQ(log_.Count(spdlog::level::info, "Loaded 2 Saga Web firms from imported backups"), 1);
    // The same two failures no longer raise anything, because the list is not empty.
    EXPECT_EQ(with_copies.ListFirms({}).size(), 2u);
}

TEST_F(FirmRepositoryTest, LetterheadComesFromTheFirmsOwnRecord) {
    // Saga C is listed first, which matters for the signatory checked at the end of the test.
    FirmRepository repository = Repository({testing::InstallOf(SagaC()), testing::InstallOf(SagaPs())});
    const auto listing = repository.ListFirms({});
    for (const auto& listed : listing) {
        // Finds the generated firm behind a listed one. The installation root is compared too,
        // since a code by itself need not be unique across the two installations. A firm without a
        // match ends the test with an exception instead of a null reference.
        const auto& data = [&]() -> const testing::SagaFirm& {
            for (const auto* install : {&SagaC(), &SagaPs()}) {
                for (const auto& firm : install->data.firms) {
                    if (firm.code == listed->code && install->root.string() == listed->install_root) return firm;
                }
            }
            throw std::logic_error("firm not generated");
        }();
        SCOPED_TRACE(listed->name);
        const auto firm = repository.EnrichWithLetterhead(listed, {});
        const auto& company = data.company;

        std::vector<std::string> parts;
        // Rebuilds the address from the generated values with the same order and prefixes as the
        // repository, but without using its code.
        const std::pair<const std::optional<std::string>*, const char*> address[] = {
            {&company.street, ""},       {&company.number, "nr. "}, {&company.block, "bl. "},
            {&company.entrance, "sc. "}, {&company.floor, "et. "},  {&company.apartment, "ap. "},
            {&company.locality, ""}};
        std::string expected_address;
        for (const auto& [value, prefix] : address) {
            // Absent and blank parts are left out together with their prefix, so no lone "nr. " is
            // expected.
            if (!*value || common::IsBlank(**value)) continue;
            expected_address += (expected_address.empty() ? "" : ", ") + std::string(prefix) + common::Trim(**value);
        }
        // The expected text must not be empty here: a firm without any address part would give an
        // unset address, which differs from an empty text.
        EXPECT_EQ(firm->address, expected_address);
        EXPECT_EQ(firm->county, company.county);
        EXPECT_EQ(firm->phone, company.phone);
        // Dereferences both names, so the generated company must have a family name and a given
        // name.
        EXPECT_EQ(firm->administrator_name, *company.admin_family_name + " " + *company.admin_given_name);
        if (company.capital && *company.capital > 0) {
            // The generated capital is a whole number with two implied decimals: 20000 stands for
            // 200.00.
            EXPECT_EQ(firm->capital_social, common::Decimal::FromScaled(*company.capital, 2));
        } else {
            EXPECT_EQ(firm->capital_social, std::nullopt);
        }
        EXPECT_EQ(firm->is_association, company.is_association);
        EXPECT_TRUE(firm->letterhead_loaded);
        // The listed firms carry no root of their own for this field, so the installation's root
        // is filled in.
        EXPECT_EQ(firm->free_tab_root, listed->install_root);
        // Code and blocked flag come from the catalogue and must survive the enrichment.
        EXPECT_EQ(firm->code, listed->code);
        EXPECT_EQ(firm->is_blocked, listed->is_blocked);
    }
    // The accountant is expected from the first installation, although both are configured.
    EXPECT_EQ(repository.GetAccountantSignatory({}), SagaC().data.Accountant());
}

// Rows the generated installations never hold.
constexpr const char* kMasterTables = R"(
CREATE TABLE FIRME (COD INTEGER NOT NULL, CALE CHAR(10), NUME CHAR(60), COD_FISCAL CHAR(15), REG_COM VARCHAR(20),
                    ISFB CHAR(1), CS VARCHAR(250), BLOCAT SMALLINT);
CREATE TABLE OAMENI (COD INTEGER NOT NULL, NUME CHAR(30), PRENUME CHAR(30));
)";
// The values follow the column order of the tables: Beta has a blank CS and is blocked, and Zeta
// has nulls in place of its code and fiscal code. The people are inserted out of code order, and
// the lowest code has a blank family name, so neither insertion order nor code order alone gives
// the right signatory.
constexpr const char* kMasterRows = R"(
INSERT INTO FIRME VALUES (1, 'A', 'Alfa', 'RO1', NULL, '1', NULL, NULL);
INSERT INTO FIRME VALUES (2, 'B', 'Beta', '2', 'J1/1/2000', '1', '  ', 1);
INSERT INTO FIRME VALUES (3, 'C', 'Gama', '3', NULL, '1', NULL, 0);
INSERT INTO FIRME VALUES (4, NULL, 'Zeta', NULL, NULL, NULL, NULL, 0);
INSERT INTO OAMENI VALUES (1, '   ', 'Ion');
INSERT INTO OAMENI VALUES (3, 'Pop', NULL);
INSERT INTO OAMENI VALUES (2, 'Avram', '  ');
)";
constexpr const char* kSociet = R"(
CREATE TABLE SOCIET (CAP_SOC NUMERIC(15,2), STRADA VARCHAR(60), NR CHAR(10), BL CHAR(10), SC CHAR(5), ET CHAR(5),
                     AP CHAR(5), LOCALITATE VARCHAR(50), JUDET VARCHAR(30), TELEFON VARCHAR(30), NUMEA VARCHAR(30),
                     PREA VARCHAR(30), IS_ASOC SMALLINT);
)";

TEST_F(FirmRepositoryTest, EdgeRowsOfTheCatalogueAndTheLetterhead) {
    // The three firm databases cover a zero capital with nearly all address parts null, a negative
    // capital with blank parts, and a table without a row. Zeta has no database, so it can be
    // listed but not enriched here.
    const testing::ScriptedInstallation install(
        {kMasterTables, kMasterRows},
        {{"A",
          {kSociet,
           "INSERT INTO SOCIET VALUES (0, NULL, NULL, NULL, NULL, NULL, NULL, 'Cluj', ' ', NULL, 'Pop', "
           "NULL, NULL);"}},
         {"B",
          {kSociet,
           "INSERT INTO SOCIET VALUES (-5, '  ', '12', ' ', NULL, NULL, NULL, 'Arad', 'AR', '0257', NULL, "
           "' ', 1);"}},
         {"C", {kSociet}}});
    FirmRepository repository = Repository({{install.root().string()}});
    const auto firms = repository.ListFirms({});
    ASSERT_EQ(firms.size(), 4u);
    EXPECT_EQ(firms[0]->name, "Alfa");
    EXPECT_FALSE(firms[0]->is_blocked);
    // Two blanks in CS are trimmed to an empty text, and the override still counts as set.
    EXPECT_EQ(firms[1]->path_override, "");
    EXPECT_TRUE(firms[1]->is_blocked);
    // A null code or fiscal code becomes an empty text, whereas the flag two lines below stays
    // unset.
    EXPECT_EQ(firms[3]->code, "");
    EXPECT_EQ(firms[3]->cif, "");
    EXPECT_EQ(firms[3]->firebird_flag, std::nullopt);

    const auto alfa = repository.EnrichWithLetterhead(firms[0], {});
    EXPECT_EQ(alfa->capital_social, std::nullopt);
    EXPECT_EQ(alfa->address, "Cluj");
    // The county is stored as a single blank, which counts as absent.
    EXPECT_EQ(alfa->county, std::nullopt);
    EXPECT_EQ(alfa->administrator_name, "Pop");
    // A null IS_ASOC means that the firm is not an association.
    EXPECT_FALSE(alfa->is_association);

    const auto beta = repository.EnrichWithLetterhead(firms[1], {});
    EXPECT_EQ(beta->capital_social, std::nullopt);
    // The blank street and block leave no separators behind, so the address starts with the
    // number.
    EXPECT_EQ(beta->address, "nr. 12, Arad");
    EXPECT_EQ(beta->phone, "0257");
    // A null family name and a blank given name together give no name, not an empty one.
    EXPECT_EQ(beta->administrator_name, std::nullopt);
    EXPECT_TRUE(beta->is_association);

    // No record: the listed firm itself comes back.
    EXPECT_EQ(repository.EnrichWithLetterhead(firms[2], {}), firms[2]);

    // People in code order, blank family names never count.
    EXPECT_EQ(repository.GetAccountantSignatory({}), "Avram");
}

}  // namespace
}  // namespace tallyvane::repositories
