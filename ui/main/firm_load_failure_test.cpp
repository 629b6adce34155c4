/*
 * Checks how a listing failure is sorted into a kind and which Romanian texts follow from it. Each
 * table row feeds one exception through Classify, then passes the resulting kind to PanelText and
 * DetailsText, so a wrong kind also shows up as a wrong text.
 */
#include "ui/main/firm_load_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/connection/database_triggers_refused_exception.h"
#include "core/connection/sweep_due_exception.h"

namespace tallyvane::ui {
namespace {

// Puts the given exception beneath a general runtime_error, so that a test can prove the whole
// chain is searched. It is a template because throw copies the static type: taking a base class
// reference would slice the exception and lose the type being looked for.
template <typename E>
std::exception_ptr Wrapped(const E& inner) {
    try {
        try {
            throw inner;
        } catch (...) {
            // Has to run inside the handler, as it picks up the exception being handled as the
            // nested one.
            std::throw_with_nested(std::runtime_error("Firmele nu au putut fi citite."));
        }
    } catch (...) {
        return std::current_exception();
    }
}

//! A master database left unread because a read could change it is told with the refusal's own
//! reason, which says what to do, wherever it sits in the failure's chain; anything else keeps
//! the note of an open Saga or a wrong folder.
TEST(FirmLoadFailureTest, AMasterDatabaseLeftUnreadIsToldWithTheRefusalsOwnReason) {
    // Both 40 and 41 lie more than the interval of 20 beyond the oldest interesting transaction,
    // 5.
    const connection::SweepDueException due(
        "/srv/saga/config.fdb",
        {.oldest_interesting = 5, .oldest_active = 40, .next_transaction = 41, .sweep_interval = 20});
    const connection::DatabaseTriggersRefusedException refused("CONTABIL", "/srv/saga/config.fdb");
    const std::string other =
        "Firmele nu au putut fi încărcate. Verificați că Saga este închis și că folderul Saga din Setări este corect.";
    struct Case {
        const char* name;
        std::exception_ptr failure;
        FirmLoadFailure::Kind kind;
        std::string panel;
    };
    const Case cases[] = {
        {"past its sweep interval", std::make_exception_ptr(due), FirmLoadFailure::Kind::kLeftUnread,
         std::string("Firmele nu au putut fi încărcate. ") + due.what()},
        {"triggers that cannot be turned off, under another failure", Wrapped(refused),
         FirmLoadFailure::Kind::kLeftUnread, std::string("Firmele nu au putut fi încărcate. ") + refused.what()},
        {"any other failure", std::make_exception_ptr(std::runtime_error("boom")), FirmLoadFailure::Kind::kOther,
         other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kind = FirmLoadFailure::Classify(c.failure);
        EXPECT_EQ(kind, c.kind);
        // The settings path reaches the panel text only for a refused login, so it must not appear
        // in these three cases.
        EXPECT_EQ(FirmLoadFailure::PanelText(kind, "/home/u/.config/appsettings.json", c.failure), c.panel);
        const std::string details =
            FirmLoadFailure::DetailsText(kind, "/srv/saga", "the error", "/home/u/.config/appsettings.json");
        EXPECT_NE(details.find("Eroare: the error"), std::string::npos) << details;
        // The advice to close Saga comes with the list of frequent causes, which is added for
        // kOther but left out for kLeftUnread; comparing the two booleans checks both directions.
        EXPECT_EQ(details.find("închideți Saga") == std::string::npos, kind == FirmLoadFailure::Kind::kLeftUnread)
            << details;
    }
}

}  // namespace
}  // namespace tallyvane::ui
