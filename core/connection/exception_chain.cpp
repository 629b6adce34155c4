#include "core/connection/exception_chain.h"

namespace tallyvane::connection {

namespace {

// Deep enough for any real wrapping; stops a pathological chain.
constexpr int kMaxChainDepth = 32;

bool AnyFrom(const std::exception& error, const std::function<bool(const std::exception&)>& test, int depth) {
    if (test(error)) return true;
    if (depth + 1 >= kMaxChainDepth) return false;
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    if (nested == nullptr || nested->nested_ptr() == nullptr) return false;
    // The nested exception lives as long as the handler that rethrew it.
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& inner) {
        return AnyFrom(inner, test, depth + 1);
    } catch (...) {
    }
    return false;
}

}  // namespace

bool AnyInChain(const std::exception& error, const std::function<bool(const std::exception&)>& test) {
    return AnyFrom(error, test, 0);
}

}  // namespace tallyvane::connection
