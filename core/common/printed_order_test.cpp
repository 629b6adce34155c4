/*
 * Pins down the Romanian order that PrintedOrder gives names, with letter case counting and
 * without. The first tests check sorted lists and single pairs against written-out results, where
 * ş and ţ with a cedilla equal the comma-below letters. The last has eight threads sort through
 * one comparer and holds each result against a single-threaded sort.
 */
#include "core/common/printed_order.h"

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

std::vector<std::string> Shuffled(std::vector<std::string> names, unsigned seed) {
    std::mt19937 random(seed);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

TEST(PrintedOrderTest, RomanianLettersFollowTheirBaseLetters) {
    const std::vector<std::string> expected = {"ana",  "Ana",   "Azor",  "Ăla",   "Âna",   "Ion",
                                               "Iz",   "Îna",   "Sorin", "Stan",  "Szabo", "Ștefan",
                                               "Tara", "Tudor", "Țara",  "Țuică", "Zorin"};
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::vector<std::string> names = Shuffled(expected, seed);
        // std::sort may swap equal names, so the exact comparison below needs a list where no two
        // names tie; adding both spellings of Ștefan would break it.
        std::sort(names.begin(), names.end(), PrintedOrder::Names);
        EXPECT_EQ(names, expected);
    }
}

TEST(PrintedOrderTest, CedillaAndCommaBelowFormsAreTheSameLetter) {
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {{"Ştefan", "Ștefan"}, {"ştefan", "ștefan"}, {"Ţara", "Țara"}, {"ţara", "țara"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedOrder::Names.Compare(c.a, c.b), 0) << c.a;
        EXPECT_EQ(PrintedOrder::NamesIgnoringCase.Compare(c.a, c.b), 0) << c.a;
    }
    // Either form sorts after every S and T name and before the next letter.
    EXPECT_TRUE(PrintedOrder::Names("Szabo", "Ştefan"));
    EXPECT_TRUE(PrintedOrder::Names("Ştefan", "Tudor"));
    EXPECT_TRUE(PrintedOrder::Names("Tudor", "Ţara"));
    EXPECT_TRUE(PrintedOrder::Names("Ţara", "Ursu"));
}

TEST(PrintedOrderTest, LetterCaseCountsOnlyForNames) {
    struct Case {
        const char* a;
        const char* b;
        int names;          // sign of Names.Compare
        int ignoring_case;  // sign of NamesIgnoringCase.Compare
    };
    const Case cases[] = {
        {"ana", "Ana", -1, 0},      {"SRL ALFA", "srl alfa", 1, 0},
        {"ȘTEFAN", "ștefan", 1, 0}, {"ala", "ăla", -1, -1},  // accents still count
        {"Ăla", "ala", 1, 1},       {"Alfa", "alfa SRL", -1, -1},
        {"", "a", -1, -1},          {"Beta", "Beta", 0, 0},
    };
    // Reduces a result to -1, 0 or 1, so the table holds for any magnitude: 5 gives 1 - 0 = 1.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(PrintedOrder::Names.Compare(c.a, c.b)), c.names);
        EXPECT_EQ(sign(PrintedOrder::NamesIgnoringCase.Compare(c.a, c.b)), c.ignoring_case);
        EXPECT_EQ(sign(PrintedOrder::Names.Compare(c.b, c.a)), -c.names);
    }
    EXPECT_EQ(PrintedOrder::Culture, "ro-RO");
}

// Threads sort with the shared comparers at the same time; every thread must
// get the order a lone thread gets.
TEST(PrintedOrderTest, ComparersServeManyThreadsAtOnce) {
    const std::vector<std::string> stems = {"Ștefan", "Ştefan", "Sorin", "Țara", "Tudor", "ana", "Ana",   "Ăla",
                                            "Îna",    "Ion",    "Zorin", "SRL",  "srl",   "Âna", "Țuică", "Szabo"};
    std::vector<std::string> names;
    // The stem repeats every 16 and the number every 97, so a string recurs after 1552 steps and
    // the list holds exact duplicates as well as spellings that tie.
    for (int i = 0; i < 3000; ++i)
        names.push_back(stems[static_cast<size_t>(i) % stems.size()] + " " + std::to_string(i % 97));

    for (const NameCollation& order : {PrintedOrder::Names, PrintedOrder::NamesIgnoringCase}) {
        std::vector<std::string> reference = names;
        std::stable_sort(reference.begin(), reference.end(), order);
        ASSERT_TRUE(std::is_sorted(reference.begin(), reference.end(), order));

        // Sized before any thread starts: each thread writes only its own element, so no lock is
        // needed and no element moves.
        std::vector<std::vector<std::string>> results(8);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < results.size(); ++t) {
            // t is copied because the loop changes it while threads run; the rest is captured by
            // reference and outlives them through the join.
            threads.emplace_back([&, t] {
                results[t] = Shuffled(names, static_cast<unsigned>(t) + 11);
                std::stable_sort(results[t].begin(), results[t].end(), order);
            });
        }
        for (auto& thread : threads) thread.join();
        for (const auto& result : results) {
            ASSERT_EQ(result.size(), reference.size());
            for (size_t i = 0; i < result.size(); ++i) {
                // Compares by order, not by bytes: a stable sort leaves tied names such as Ștefan
                // 5 and Ştefan 5 as its own shuffle had them, which may differ from the reference.
                ASSERT_EQ(order.Compare(result[i], reference[i]), 0) << i;
            }
        }
    }
}

}  // namespace
}  // namespace tallyvane::common
