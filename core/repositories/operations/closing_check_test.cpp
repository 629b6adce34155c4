#include "core/repositories/operations/closing_check.h"

#include <gtest/gtest.h>

namespace tallyvane::repositories {
namespace {

TEST(ClosingCheckItems, TakesDeFromTwentyAndOnWholeHundreds) {
    struct Case {
        std::int32_t count;
        const char* expected;
    };
    for (const Case& c : {Case{0, "0 de documente"}, Case{1, "1 document"}, Case{2, "2 documente"},
                          Case{19, "19 documente"}, Case{20, "20 de documente"}, Case{21, "21 de documente"},
                          Case{100, "100 de documente"}, Case{101, "101 documente"}, Case{105, "105 documente"},
                          Case{119, "119 documente"}, Case{120, "120 de documente"}, Case{1234, "1234 de documente"}}) {
        EXPECT_EQ(ClosingCheck::Items(c.count, "document", "documente"), c.expected) << c.count;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
