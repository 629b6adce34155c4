#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/output_folder_collision.h"

namespace tallyvane::run {

struct RunOptions;

//! The names a run gives the folders of firms whose name another firm shares.
//! Two firms of one name (a firm in a C and a PS installation, a Saga Web
//! copy beside the local firm, names that differ only in a character no
//! folder name holds or in letter case) would make one folder and overwrite
//! each other's reports; each gets its code after its name instead,
//! "Ţesături Siret SRL (cod 0007)". When the code is shared too, a firm of
//! the other product gets that product after it, "… (cod 0007) (PS)", and
//! the others " (2)", " (3)"... after the code. Only a folder the name makes
//! changes: a folder set for the firm itself, or one a template builds from
//! its code or tax id, stays.
class FirmFolderNames {
public:
    //! The names for `firms`: every firm the run lists, not only those it
    //! runs, so that a firm's folder does not depend on which firms are ticked.
    static FirmFolderNames Of(const RunOptions& options, const std::vector<models::FirmInfoPtr>& firms);

    //! The folder name standing for the firm's name; empty when its name stands alone.
    std::string_view For(const models::FirmInfo& firm) const;
    //! The firms given their codes, one record per folder they would have
    //! shared, with the folder each writes into instead.
    const std::vector<reports::OutputFolderCollision>& Separated() const { return separated_; }

private:
    std::map<std::string, std::string, common::OrdinalIgnoreCaseLess> names_;  //!< by identity key
    std::vector<reports::OutputFolderCollision> separated_;
};

}  // namespace tallyvane::run
