/*
 * Table-driven checks pin down how an account code becomes a title and how a title becomes a short
 * label. Two shorteners are covered, and they differ on purpose: the one for chart titles cuts
 * exact, case-sensitive openings, while the one for expense names also accepts capitals,
 * abbreviations and extra blanks. The tests share no state, and most checks print their input, so
 * a failing row of a table can be told from its neighbours.
 */
#include "core/reports/synthesis/sinteza_account_names.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/reports/synthesis/sinteza_expense_name.h"

namespace tallyvane::reports {
namespace {

TEST(SintezaAccountNamesTest, AccountTakesTheLongestKnownPrefixThenTheGroup) {
    struct Case {
        const char* code;
        const char* title;
    };
    // The rows walk down the fallback chain. " 6051 " needs trimming, "6588.1" is cut at the dot,
    // "60281" drops its last digit to find 6028, and "619" finds no account and takes the title of
    // group 61. "67" and "99" name no known group and "7" is too short for one, so each comes back
    // unchanged.
    const Case cases[] = {
        {" 6051 ", "Cheltuieli privind consumul de energie"},
        {"6588.1", "Alte cheltuieli de exploatare"},
        {"6022.01", "Cheltuieli privind combustibilii"},
        {"6028.01", "Cheltuieli privind alte materiale consumabile"},  // the analytic takes its account's title
        {"60281", "Cheltuieli privind alte materiale consumabile"},
        {"6099", "Reduceri comerciale primite"},  // no such account: its prefix 609
        {"7042", "Venituri din servicii prestate"},
        {"641", "Cheltuieli cu salariile personalului"},
        {"612", "Cheltuieli cu redevențele, locațiile de gestiune și chiriile"},
        {"613", "Cheltuieli cu primele de asigurare"},
        {"707", "Venituri din vânzarea mărfurilor"},
        {"605", "Cheltuieli privind utilitățile"},
        {"6461", "Cheltuieli privind contribuția asiguratorie pentru muncă corespunzătoare salariaților"},
        // The two sides of the fiscal group's settlement, both with the minimum turnover tax.
        {"694",
         "Cheltuieli cu impozitul pe profit, respectiv impozitul pe profit la nivelul impozitului minim pe cifra de "
         "afaceri, rezultat din decontările în cadrul grupului fiscal în domeniul impozitului pe profit"},
        {"794",
         "Venituri din impozitul pe profit, respectiv impozitul pe profit la nivelul impozitului minim pe cifra de "
         "afaceri, rezultat din decontările în cadrul grupului fiscal în domeniul impozitului pe profit"},
        {"619", "Cheltuieli cu serviciile executate de terți"},  // no such account: the group's title
        {"67", "67"},
        {"7", "7"},
        {"6", "6"},
        {"99", "99"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaAccountNames::Account(c.code), c.title) << c.code;
    EXPECT_EQ(SintezaAccountNames::Group("64"), "Cheltuieli cu personalul");
    EXPECT_EQ(SintezaAccountNames::Group("6"), "6");
}

//! Every account of classes 6 and 7 the chart lists has a title of its own:
//! none falls back to its parent's or its group's, apart from the accounts
//! whose chart title is that very title.
TEST(SintezaAccountNamesTest, EveryAccountOfTheChartHasItsOwnTitle) {
    // Each code may stand here once: a repeated code would bring its title a second time and fail
    // the uniqueness check below, unless it is one of the codes exempt from it.
    const std::vector<std::string> codes = {
        "601",  "602",  "6021", "6022", "6023", "6024", "6025", "6026", "6028", "603",  "604",  "605",  "6051",
        "6052", "6053", "6058", "606",  "607",  "608",  "609",  "611",  "612",  "6121", "6122", "6123", "613",
        "614",  "615",  "616",  "617",  "618",  "621",  "622",  "623",  "6231", "6232", "624",  "625",  "626",
        "627",  "628",  "635",  "6351", "641",  "642",  "6421", "6422", "643",  "644",  "645",  "6451", "6452",
        "6453", "6455", "6456", "6457", "6458", "646",  "6461", "6462", "651",  "6511", "6512", "6513", "652",
        "654",  "655",  "658",  "6581", "6582", "6583", "6584", "6586", "6587", "6588", "663",  "664",  "6641",
        "6642", "665",  "6651", "6652", "666",  "667",  "668",  "681",  "6811", "6812", "6813", "6814", "6817",
        "6818", "686",  "6861", "6863", "6864", "6865", "6868", "691",  "694",  "695",  "697",  "698",  "701",
        "7015", "7017", "7018", "702",  "703",  "704",  "705",  "706",  "707",  "708",  "709",  "711",  "712",
        "721",  "722",  "725",  "741",  "7411", "7412", "7413", "7414", "7415", "7416", "7417", "7418", "7419",
        "751",  "7511", "7512", "7513", "754",  "755",  "758",  "7581", "7582", "7583", "7584", "7586", "7588",
        "761",  "7611", "7612", "7613", "7615", "762",  "764",  "7641", "7642", "765",  "7651", "7652", "766",
        "767",  "768",  "781",  "7812", "7813", "7814", "7815", "7818", "786",  "7863", "7864", "7865", "794"};
    // An ASSERT stops the test here when a code was added or lost by accident, before the loop
    // reports on a wrong list.
    ASSERT_EQ(codes.size(), 169u);
    // The exceptions are checked both ways: a listed code must equal its group's title and an
    // unlisted one must differ from it. 6588 is in both sets because 658 already carries the title
    // of group 65.
    const std::set<std::string> same_as_group = {"635", "658", "6588", "741", "758", "7588"};
    const std::set<std::string> same_as_parent = {"6588", "7588"};
    std::map<std::string, std::string> seen;
    for (const std::string& code : codes) {
        const std::string title = SintezaAccountNames::Account(code);
        EXPECT_EQ(title == SintezaAccountNames::Group(code.substr(0, 2)), same_as_group.contains(code)) << code;
        // A four-character code alone has a three-character parent to be compared with; for "602"
        // the prefix would be the code itself.
        if (code.size() == 4)
            EXPECT_EQ(title == SintezaAccountNames::Account(code.substr(0, 3)), same_as_parent.contains(code)) << code;
        // Romanian letters with the comma below, never the cedilla.
        for (const std::string_view cedilla : {"ş", "ţ", "Ş", "Ţ"})
            EXPECT_EQ(title.find(cedilla), std::string::npos) << code;
        // The map goes from title to code, so emplace fails when an earlier code already took the
        // title. 6588 and 7588 are left out because 658 and 758, which come before them, hold the
        // same titles.
        if (!same_as_parent.contains(code)) EXPECT_TRUE(seen.emplace(title, code).second) << code << " " << title;
    }
}

TEST(SintezaAccountNamesTest, ShortDropsTheGenericOpening) {
    struct Case {
        const char* title;
        const char* short_title;
    };
    // Two rows hold the limits: an opening with nothing after it is kept whole rather than cut to
    // an empty label, and a lower-case opening is not recognised. "împrumuturile" shows that the
    // capital must also work for a letter of more than one byte.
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
    // Unlike the chart titles above, "cheltuieli cu chiria" is shortened here whatever its case.
    // Capitals are lowered only when a phrase was dropped: "CHELTUIELI SALARIALE" loses its outer
    // blanks and keeps its case. A missing name and an empty one both give an empty string.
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
    // The first letter becomes a capital with either flag; with true, the capitals after it are
    // lowered too. Both words start with a two-byte letter.
    EXPECT_EQ(SintezaExpenseName::Recase("ȘTIRI", true), "Știri");
    EXPECT_EQ(SintezaExpenseName::Recase("știri", false), "Știri");
}

}  // namespace
}  // namespace tallyvane::reports
