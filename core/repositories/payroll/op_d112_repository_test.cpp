/*
 * Tests the D112 reading at two levels. The fixture tests run Get against the prepared books of
 * two firms, one with claims and an earlier order and one with neither, and check the raw values
 * it hands on. The last test needs no database: it calls the static helpers for the address and
 * the company query directly, mostly through a table of streets and their expected addresses.
 */
#include "core/repositories/payroll/op_d112_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using testing::payroll::PayrollBooksTest;

// Takes hundredths, so Lei(288800) is 2888.00.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

class OpD112RepositoryTest : public PayrollBooksTest {};

TEST_F(OpD112RepositoryTest, ReadsTheDeclarationAndWhatItsPaymentOrdersNeed) {
    const OpD112Repository repository(provider_);
    const OpD112Source source = repository.Get(*Firm(0), 2025, 3, {});

    // Comparing only the codes checks the month filter and the order at once; one claim is then
    // compared in full.
    std::vector<std::int32_t> codes;
    for (const D112Creanta& claim : source.creante) codes.push_back(claim.cod);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{412, 432, 433, 450, 480, 481, 602}));  // March's, by code
    EXPECT_EQ(source.creante[0],
              (D112Creanta{.cod = 412,
                           .cod_bug = "5503XXXXXX",
                           .denumire = "Contribu\u0163ia de asigurări sociale",  // Saga keeps ţ with a cedilla
                           .datorat = Lei(288800),
                           .ded = Lei(0),
                           .scutit = Lei(0),
                           .preluat = true}));
    EXPECT_FALSE(source.creante[2].preluat);  // OK = 0
    EXPECT_FALSE(source.creante[3].preluat);  // OK null
    EXPECT_TRUE(source.creante[3].Net().IsZero());
    EXPECT_EQ(source.d100_cont_ibans, (std::vector<std::string>{"RO10TREZ7005503XXXXXXXXX"}));
    // The latest order into a D112 treasury account, its letters X in lower case: of two that
    // day the higher key; the later key that pays a supplier does not count.
    EXPECT_TRUE(source.has_prior_d112_op);
    // Returned just as the order has it, in small letters and with blanks.
    EXPECT_EQ(source.latest_d112_payer_iban, "ro16 btrl ronc rt01 2345 6701");
    // Account 1, the null account 2, then the SAF-T account. The first and last are the same
    // account spelled differently, and both stay because nothing is merged at this stage.
    EXPECT_EQ(source.payer_candidates, (std::vector<std::optional<std::string>>{
                                           "RO16BTRLRONCRT0123456701", std::nullopt, "RO16 BTRL RONC RT01 2345 6701"}));
    // The company record was read, as the tax code below shows, but gives no usable address part.
    EXPECT_EQ(source.payer_address, std::nullopt);
    // The "RO" and the blank are still there, though OpPayer wants digits only; Get leaves that to
    // its caller.
    EXPECT_EQ(source.payer_cif, "RO 10000001");
    EXPECT_FALSE(source.HasSecondaryOffices());

    // The neighbouring months show that the claims are filtered: February has one of its own and
    // April none, which is an empty result and not an error.
    EXPECT_EQ(repository.Get(*Firm(0), 2025, 2, {}).creante.size(), 1u);
    EXPECT_TRUE(repository.Get(*Firm(0), 2025, 4, {}).creante.empty());
    // PayrollMonth::Of rejects month 13 before a connection is taken.
    EXPECT_THROW(repository.Get(*Firm(0), 2025, 13, {}), std::out_of_range);
}

TEST_F(OpD112RepositoryTest, AFirmWithoutOrdersCountsItsSecondaryOffices) {
    const OpD112Source source = OpD112Repository(provider_).Get(*Firm(1), 2025, 3, {});
    EXPECT_TRUE(source.creante.empty());
    EXPECT_FALSE(source.has_prior_d112_op);
    // Absent, not "": an empty text would mean that an order was found without a payer account.
    EXPECT_EQ(source.latest_d112_payer_iban, std::nullopt);
    // A company record with both accounts null still adds two empty entries; with no record
    // neither would be added.
    EXPECT_EQ(source.payer_candidates, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(source.payer_address, std::nullopt);
    EXPECT_EQ(source.payer_cif, std::nullopt);
    EXPECT_EQ(source.secondary_office_filiale, 1);  // "  " is no tax id
    EXPECT_TRUE(source.HasSecondaryOffices());
}

TEST(OpD112Repository, ComposesTheAddressAndAsksOnlyForColumnsThatExist) {
    using Parts = std::array<std::optional<std::string>, 8>;
    // The null sector, empty block and blank staircase vanish together with their prefixes, and
    // the locality loses its outer blanks.
    EXPECT_EQ(
        OpD112Repository::ComposeAddress(Parts{" Cluj-Napoca ", std::nullopt, "Lungă", "3", "", "  ", "12", "Cluj"}),
        "CLUJ-NAPOCA STR. LUNGĂ NR. 3 AP. 12 JUD. CLUJ");
    // Without a locality the text starts directly with the first prefix, with no blank before it.
    EXPECT_EQ(OpD112Repository::ComposeAddress(
                  Parts{std::nullopt, "2", std::nullopt, std::nullopt, "B1", "A", std::nullopt, std::nullopt}),
              "SECT. 2 BL. B1 SC. A");
    // The five parts not listed are absent too, so null, empty and blank all lead to no address.
    EXPECT_EQ(OpD112Repository::ComposeAddress(Parts{"  ", "", std::nullopt}), std::nullopt);

    // A street typed with its kind keeps that kind alone, in full or short, with or without the
    // dot and the diacritics (ș and ț with the comma or the cedilla); any other gets "STR." before it.
    const struct {
        // Goes in as the third part, between locality "Cluj" and number "3".
        const char* street;
        const char* address;
    } kStreets[] = {
        {"Str. Memorandumului", "CLUJ STR. MEMORANDUMULUI NR. 3"},
        {"str memorandumului", "CLUJ STR MEMORANDUMULUI NR. 3"},
        {"Strada Mare", "CLUJ STRADA MARE NR. 3"},
        {"STR.Horea", "CLUJ STR.HOREA NR. 3"},
        {"Stradela Morii", "CLUJ STRADELA MORII NR. 3"},
        {"Str-la Morii", "CLUJ STR-LA MORII NR. 3"},
        {"Bulevardul Eroilor", "CLUJ BULEVARDUL EROILOR NR. 3"},
        {"Bd. Eroilor", "CLUJ BD. EROILOR NR. 3"},
        {"Bul. Eroilor", "CLUJ BUL. EROILOR NR. 3"},
        {"Bdul Unirii", "CLUJ BDUL UNIRII NR. 3"},
        {"B-dul 21 Decembrie", "CLUJ B-DUL 21 DECEMBRIE NR. 3"},
        {"Blvd. Unirii", "CLUJ BLVD. UNIRII NR. 3"},
        {"Calea Moților", "CLUJ CALEA MOȚILOR NR. 3"},
        {"Aleea Trandafirilor", "CLUJ ALEEA TRANDAFIRILOR NR. 3"},
        {"Al. Rozelor", "CLUJ AL. ROZELOR NR. 3"},
        {"al Rozelor", "CLUJ AL ROZELOR NR. 3"},
        {"Șoseaua Pantelimon", "CLUJ ȘOSEAUA PANTELIMON NR. 3"},
        {"Șos. Pantelimon", "CLUJ ȘOS. PANTELIMON NR. 3"},
        {"şos Olteniţei", "CLUJ ŞOS OLTENIŢEI NR. 3"},
        {"Sos. Olteniței", "CLUJ SOS. OLTENIȚEI NR. 3"},
        {"Piața Unirii", "CLUJ PIAȚA UNIRII NR. 3"},
        {"Piaţa Unirii", "CLUJ PIAŢA UNIRII NR. 3"},
        {"Pța Unirii", "CLUJ PȚA UNIRII NR. 3"},
        {"P-ța Unirii", "CLUJ P-ȚA UNIRII NR. 3"},
        {"Pta. Unirii", "CLUJ PTA. UNIRII NR. 3"},
        {"Piațeta Teatrului", "CLUJ PIAȚETA TEATRULUI NR. 3"},
        {"Piateta Teatrului", "CLUJ PIATETA TEATRULUI NR. 3"},
        {"Splaiul Independenței", "CLUJ SPLAIUL INDEPENDENȚEI NR. 3"},
        {"Spl. Independenței", "CLUJ SPL. INDEPENDENȚEI NR. 3"},
        {"Intrarea Florilor", "CLUJ INTRAREA FLORILOR NR. 3"},
        {"Intr. Florilor", "CLUJ INTR. FLORILOR NR. 3"},
        {"Drumul Taberei", "CLUJ DRUMUL TABEREI NR. 3"},
        {"Prelungirea Ghencea", "CLUJ PRELUNGIREA GHENCEA NR. 3"},
        {"Prel. Ghencea", "CLUJ PREL. GHENCEA NR. 3"},
        {"Fundătura Plopilor", "CLUJ FUNDĂTURA PLOPILOR NR. 3"},
        {"Fundatura Plopilor", "CLUJ FUNDATURA PLOPILOR NR. 3"},
        {"Fund. Plopilor", "CLUJ FUND. PLOPILOR NR. 3"},
        {"Pasajul Victoriei", "CLUJ PASAJUL VICTORIEI NR. 3"},
        {"Ulița Mare", "CLUJ ULIȚA MARE NR. 3"},
        {"Ulicioara Morii", "CLUJ ULICIOARA MORII NR. 3"},
        {"Trecătoarea Morii", "CLUJ TRECĂTOAREA MORII NR. 3"},
        {"Trecatoarea Morii", "CLUJ TRECATOAREA MORII NR. 3"},
        {"Fundacul Morii", "CLUJ FUNDACUL MORII NR. 3"},
        // No kind: the street's own name, even when it starts like one.
        {"Memorandumului", "CLUJ STR. MEMORANDUMULUI NR. 3"},
        {"Străzii Noi", "CLUJ STR. STRĂZII NOI NR. 3"},
        {"Piatra Craiului", "CLUJ STR. PIATRA CRAIULUI NR. 3"},
        {"Bulgarilor", "CLUJ STR. BULGARILOR NR. 3"},
        {"Fundeni", "CLUJ STR. FUNDENI NR. 3"},
        {"Alba Iulia", "CLUJ STR. ALBA IULIA NR. 3"},
        {"Calea", "CLUJ STR. CALEA NR. 3"},
        {"Al. I. Cuza", "CLUJ STR. AL. I. CUZA NR. 3"},
    };
    // The last rows fail to match for different reasons: "Bulgarilor" has a G after BUL and "Alba
    // Iulia" a B after AL, "Calea" has nothing behind it, and in "Al. I. Cuza" an initial follows.
    // The street is printed on failure because every row shares this one assertion.
    for (const auto& c : kStreets) {
        EXPECT_EQ(OpD112Repository::ComposeAddress(Parts{"Cluj", std::nullopt, c.street, "3"}), c.address) << c.street;
    }

    // Stands in for a company table with just the first and last column. C1 is never asked about,
    // since the query always starts with it.
    const std::string sql = OpD112Repository::SocietSql(
        [](std::string_view, std::string_view column) { return column == "C1" || column == "CODF_S"; });
    // Nine typed nulls fill positions 1 to 9, so the tax code stays at 10, where MapSociet looks
    // for it.
    EXPECT_EQ(sql,
              "SELECT FIRST 1 s.c1, CAST(NULL AS VARCHAR(60)), CAST(NULL AS VARCHAR(60)), CAST(NULL AS VARCHAR(60)), "
              "CAST(NULL AS VARCHAR(60)), CAST(NULL AS VARCHAR(60)), CAST(NULL AS VARCHAR(60)), CAST(NULL AS "
              "VARCHAR(60)), CAST(NULL AS VARCHAR(60)), CAST(NULL AS VARCHAR(60)), s.codf_s\nFROM societ s");
}

}  // namespace
}  // namespace tallyvane::repositories
