#include "core/run/firm_roster.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallyvane::run {
namespace {

using models::FirmInfoPtr;

FirmInfoPtr Firm(std::string code, bool blocked) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = std::move(code);
    firm->is_blocked = blocked;
    return firm;
}

std::vector<std::string> Codes(const std::vector<FirmInfoPtr>& firms) {
    std::vector<std::string> codes;
    for (const auto& firm : firms) codes.push_back(firm->code);
    return codes;
}

//! What a run covers when nothing more is ticked: the firms not blocked,
//! whether the blocked ones are hidden or listed unticked.
TEST(FirmRosterTest, ARunCoversTheFirmsThatStartTicked) {
    const std::vector<FirmInfoPtr> firms{Firm("0001", false), Firm("0002", true), Firm("0003", false)};
    EXPECT_EQ(Codes(FirmRoster::Build(firms, true)), (std::vector<std::string>{"0001", "0003"}));
    EXPECT_EQ(Codes(FirmRoster::Build(firms, false)), (std::vector<std::string>{"0001", "0002", "0003"}));
    for (const bool hide : {true, false}) {
        EXPECT_EQ(Codes(FirmRoster::Ticked(firms, hide)), (std::vector<std::string>{"0001", "0003"})) << hide;
    }
    EXPECT_TRUE(FirmRoster::Ticked({Firm("0002", true)}, false).empty());
}

TEST(FirmRosterTest, TheStatusLineCountsInRomanian) {
    struct Case {
        int all, blocked;
        bool hide;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, true, "S-au încărcat 0 firme."},
        {1, 0, false, "S-a încărcat 1 firmă."},
        {19, 0, true, "S-au încărcat 19 firme."},
        {20, 0, true, "S-au încărcat 20 de firme."},
        {101, 0, true, "S-au încărcat 101 firme."},
        {30, 1, true, "S-au încărcat 29 de firme (1 blocată în Saga, ascunsă)."},
        {12, 3, true, "S-au încărcat 9 firme (3 blocate în Saga, ascunse)."},
        {2, 1, true, "S-a încărcat 1 firmă (1 blocată în Saga, ascunsă)."},
        {12, 3, false, "S-au încărcat 12 firme (3 blocate în Saga, nebifate)."},
        {29, 1, false, "S-au încărcat 29 de firme (1 blocată în Saga, nebifată)."},
        {150, 25, true, "S-au încărcat 125 de firme (25 de blocate în Saga, ascunse)."},
        {2, 2, true,
         "Nicio firmă vizibilă — toate firmele sunt blocate în Saga. Debifați „Ascunde firmele blocate în Saga” din "
         "Setări ca să le vedeți."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirmRoster::LoadStatusText(c.all, c.blocked, c.hide), c.text) << c.all << " " << c.blocked;
    }
}

}  // namespace
}  // namespace tallyvane::run
