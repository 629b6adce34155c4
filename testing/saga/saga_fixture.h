#pragma once

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_builder.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::testing {

//! A Saga installation for one test: built in a new temporary folder (as
//! "saga", with "saga-client" beside it for client-server options) and removed
//! with it when the fixture goes.
//!
//!     SagaFixture saga({.seed = 7, .firms = 3, .months = 2});
//!     const SagaInstallation& install = saga.Installation();
//!     // install.master, install.data.firms[0].name, ...
class SagaFixture {
public:
    explicit SagaFixture(SagaFixtureOptions options = {});
    //! An installation of hand-made books, for tests whose expectations are
    //! worked out by hand.
    explicit SagaFixture(SagaInstallationData data, SagaFixtureOptions options = {});

    const SagaInstallation& Installation() const { return installation_; }
    //! The temporary folder that holds the installation.
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    SagaInstallation installation_;
};

}  // namespace tallyvane::testing
