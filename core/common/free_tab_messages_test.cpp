/*
 * Compares both messages, whole, with their expected Romanian text, so a change of wording,
 * argument order or punctuation shows here.
 */
#include "core/common/free_tab_messages.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(FreeTabMessagesTest, Texts) {
    // The doubled backslashes belong to the C++ literals; the message itself holds single ones,
    // and paths pass through unescaped.
    EXPECT_EQ(
        FreeTabMessages::TableMissingFromLocalFolder("192.168.1.10", "FreeTab\\bic.dbf (codurile BIC și trezoreriile)",
                                                     "C:\\SAGA C.3.0", "OP-ul nu poate fi completat"),
        "Calculatorul acesta lucrează cu serverul Saga 192.168.1.10, iar tabela FreeTab\\bic.dbf (codurile "
        "BIC și trezoreriile) lipsește din folderul Saga local C:\\SAGA C.3.0, deci OP-ul nu poate fi "
        "completat.");
    // The consequence here contains a comma of its own, and still only the template's final full
    // stop follows it.
    EXPECT_EQ(FreeTabMessages::NoLocalSagaFolder("server", "FreeTab\\caen.dbf (nomenclatorul CAEN)",
                                                 "registrul arată doar codul CAEN, fără descriere"),
              "Calculatorul acesta lucrează cu serverul Saga server, dar nu are Saga instalat pentru acest server, "
              "deci tabela FreeTab\\caen.dbf (nomenclatorul CAEN) nu poate fi citită și registrul arată doar codul "
              "CAEN, fără descriere.");
}

}  // namespace
}  // namespace tallyvane::common
