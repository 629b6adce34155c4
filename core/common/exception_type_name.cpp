/*
 * Demangles the name of the exception's dynamic type and keeps what follows the last "::".
 */
#include "core/common/exception_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tallyvane::common {

std::string ExceptionTypeName(const std::exception& error) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the owner releases it with std::free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(error).name();
    if (const auto last = name.rfind("::"); last != std::string::npos) name.erase(0, last + 2);
    return name;
}

}  // namespace tallyvane::common
