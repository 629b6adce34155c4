#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testing/saga/fixture_random.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! The address a generated firm's company record holds (SOCIET.EMAIL): most
//! often one of the firm's own, made from its name; now and then none, one
//! typed with blanks around it and in capitals, or the accounting office's own
//! address, which offices type into their clients' records too. Drawn from a
//! stream of its own, so the rest of the books draw as they always did.
std::optional<std::string> DrawCompanyEmail(FixtureRandom& random, const SagaFirm& firm, std::string_view accountant);

}  // namespace tallyvane::testing
