#pragma once

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

//! Tells whether a firm's database was last opened from a local copy because
//! its configured server was unreachable, so reports can say so.
class ILocalRescueNotifier {
public:
    virtual ~ILocalRescueNotifier() = default;
    virtual bool WasServedFromLocalRescue(const models::FirmInfo& firm) const = 0;
};

}  // namespace tallyvane::connection
