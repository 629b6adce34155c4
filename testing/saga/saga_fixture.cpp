#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

SagaFixture::SagaFixture(SagaFixtureOptions options)
    : folder_("tallyvane-saga"), installation_(SagaInstallationBuilder(std::move(options)).Build(folder_.Path() / "saga")) {}

}  // namespace tallyvane::testing
