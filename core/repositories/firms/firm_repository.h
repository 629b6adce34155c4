#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "core/connection/saga_options.h"
#include "core/repositories/firms/i_firm_repository.h"

namespace tallyvane::connection {
class IConnectionProvider;
}
namespace tallyvane::sagaweb {
class ISnapshotFirmSource;
}

namespace tallyvane::repositories {

//! The firm catalogue over Saga's master databases (config.fdb, one per
//! installation) and each firm's own database. Keeps no state and caches
//! nothing: every call reads the databases again, so concurrent calls are safe.
class FirmRepository : public IFirmRepository {
public:
    //! The provider must outlive the repository; the snapshot source may be null; no logger logs as
    //! "Tallyvane.Reports.FirmRepository".
    FirmRepository(connection::IConnectionProvider& provider, connection::SagaOptions options,
                   common::Logger logger = nullptr,
                   std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshot_firms = nullptr);

    FirmListing ListFirmsWithInstallStatus(std::stop_token stop) override;
    models::FirmInfoPtr EnrichWithLetterhead(const models::FirmInfoPtr& firm, std::stop_token stop) override;
    std::optional<std::string> GetAccountantSignatory(std::stop_token stop) override;

    //! The listing's firms; when there are none and an installation failed,
    //! that failure is raised again unchanged.
    std::vector<models::FirmInfoPtr> ListFirms(std::stop_token stop);

    //! Two texts (family name, given name) trimmed, the non-blank ones joined
    //! by one space; none when both are blank.
    static std::optional<std::string> ComposeName(const std::optional<std::string>& family_name,
                                                  const std::optional<std::string>& given_name);

private:
    std::vector<models::FirmInfoPtr> ReadInstallFirms(const connection::SagaInstall& install, std::stop_token stop);

    connection::IConnectionProvider& provider_;
    connection::SagaOptions options_;
    common::Logger logger_;
    std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshot_firms_;
};

}  // namespace tallyvane::repositories
