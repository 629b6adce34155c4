/*
 * Rethrows the held failure so that a catch clause can read its text; null returns first, since
 * rethrowing null is undefined.
 */
#include "core/common/exception_message.h"

namespace tallyvane::common {

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return "eroare necunoscută";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "eroare necunoscută";
    }
}

}  // namespace tallyvane::common
