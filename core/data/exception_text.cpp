/*
 * Describes the exception being handled by rethrowing it to learn its type, then making the type's
 * name readable.
 */
#include "core/data/exception_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace tallyvane::data {
namespace {

// "std::__cxx11::..." and the like name the library's ABI, not the failure.
void RemoveInlineNamespace(std::string& name, const std::string& inline_namespace) {
    // The search resumes where it erased, since the following text has moved there.
    for (auto at = name.find(inline_namespace); at != std::string::npos; at = name.find(inline_namespace, at)) {
        name.erase(at, inline_namespace.size());
    }
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result goes to free. On failure the mangled
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    RemoveInlineNamespace(name, "__cxx11::");
    return name;
}

std::string CurrentExceptionText() {
    try {
        // With no exception being handled, this would call std::terminate.
        throw;
    } catch (const std::exception& error) {
        return TypeName(typeid(error)) + ": " + error.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return (type ? TypeName(*type) : std::string("unknown")) + ": unknown failure";
    }
}

}  // namespace tallyvane::data
