#include "core/reports/synthesis/sinteza_account_names.h"

#include <gtest/gtest.h>

#include "core/reports/synthesis/sinteza_expense_name.h"

namespace tallyvane::reports {
namespace {

TEST(SintezaAccountNamesTest, AccountTakesTheLongestKnownPrefixThenTheChartThenTheGroup) {
    const SintezaAccountNames::Chart chart = {{"6028", "Alte cheltuieli cu materiale consumabile"},
                                              {"60281", "Motorină (analitic)"},
                                              {"628", "  Alte servicii executate de terți "},
                                              {"613", "   "}};
    struct Case {
        const char* code;
        const SintezaAccountNames::Chart* chart;
        const char* title;
    };
    const Case cases[] = {
        {" 6051 ", nullptr, "Cheltuieli privind consumul de energie"},
        {"6588.1", nullptr, "Alte cheltuieli de exploatare"},
        {"6022.01", nullptr, "Cheltuieli privind combustibilii"},
        {"6099", nullptr, "Reduceri comerciale primite"},  // no such account: its prefix 609
        {"7042", nullptr, "Venituri din servicii prestate"},
        // The program has no title: the firm's synthetic account names it, then the group.
        {"6028.01", &chart, "Alte cheltuieli cu materiale consumabile"},
        {"60281", &chart, "Alte cheltuieli cu materiale consumabile"},
        {"628", &chart, "Alte servicii executate de terți"},
        {"6028.01", nullptr, "Cheltuieli privind stocurile și alte consumuri"},
        {"613", &chart, "Cheltuieli cu serviciile executate de terți"},  // a blank name does not count
        {"67", nullptr, "67"},
        {"7", nullptr, "7"},
        {"6", nullptr, "6"},
        {"99", nullptr, "99"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaAccountNames::Account(c.code, c.chart), c.title) << c.code;
    EXPECT_EQ(SintezaAccountNames::Group("64"), "Cheltuieli cu personalul");
    EXPECT_EQ(SintezaAccountNames::Group("6"), "6");
}

TEST(SintezaAccountNamesTest, ShortDropsTheGenericOpening) {
    struct Case {
        const char* title;
        const char* short_title;
    };
    const Case cases[] = {
        {"Cheltuieli cu materiile prime", "Materiile prime"},
        {"Cheltuieli privind mărfurile", "Mărfurile"},
        {"Venituri din dobânzi", "Dobânzi"},
        {"Cheltuieli privind consumul de energie", "Consumul de energie"},
        {"Alte cheltuieli de exploatare", "Alte cheltuieli de exploatare"},
        {"Cheltuieli cu ", "Cheltuieli cu "},  // nothing after the opening
        {"cheltuieli cu chiria", "cheltuieli cu chiria"},
        {"Cheltuieli cu împrumuturile", "Împrumuturile"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaAccountNames::Short(c.title), c.short_title) << c.title;
}

TEST(SintezaExpenseNameTest, ShortDropsTheExpensePhraseAndRecases) {
    struct Case {
        std::optional<std::string_view> name;
        const char* short_name;
    };
    const Case cases[] = {
        {"CHELTUIELI CU ENERGIA ȘI APA", "Energia și apa"},
        {"Cheltuieli privind mărfurile", "Mărfurile"},
        {"ALTE CHELTUIELI DE EXPLOATARE", "Exploatare"},
        {"CHELT. CU CHIRIILE", "Chiriile"},
        {"CHLT CU TRANSPORTUL", "Transportul"},
        {"Cheltuielile cu   ambalajele ", "Ambalajele"},
        {"cheltuieli cu chiria", "Chiria"},
        {"  CHELTUIELI SALARIALE  ", "CHELTUIELI SALARIALE"},  // no linking word follows
        {"Cheltuieli cu 123", "Cheltuieli cu 123"},            // nothing with a letter is left
        {"Chirie spațiu", "Chirie spațiu"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SintezaExpenseName::Short(c.name), c.short_name) << (c.name ? *c.name : "(none)");
    }
    EXPECT_EQ(SintezaExpenseName::Recase("ȘTIRI", true), "Știri");
    EXPECT_EQ(SintezaExpenseName::Recase("știri", false), "Știri");
}

}  // namespace
}  // namespace tallyvane::reports
