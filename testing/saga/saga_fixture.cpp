/*
 * Builds the installation while the fixture's members are initialised: folder_ is declared before
 * installation_, so the temporary folder exists before Build writes inside it.
 */
#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

SagaFixture::SagaFixture(SagaFixtureOptions options)
    : folder_("tallyvane-saga"),
      installation_(SagaInstallationBuilder(std::move(options)).Build(folder_.Path() / "saga")) {}

SagaFixture::SagaFixture(SagaInstallationData data, SagaFixtureOptions options)
    : folder_("tallyvane-saga"),
      installation_(SagaInstallationBuilder(std::move(options)).Build(folder_.Path() / "saga", std::move(data))) {}

}  // namespace tallyvane::testing
