#pragma once

#include <exception>
#include <functional>

namespace tallyvane::connection {

//! Whether `test` holds for the exception or for one of the exceptions nested
//! in it (std::throw_with_nested), outermost first. Nested objects that are
//! not std::exception end the walk.
bool AnyInChain(const std::exception& error, const std::function<bool(const std::exception&)>& test);

//! The first exception of the chain that is a T, or null.
template <typename T>
const T* FindInChain(const std::exception& error) {
    const T* found = nullptr;
    AnyInChain(error, [&found](const std::exception& link) {
        found = dynamic_cast<const T*>(&link);
        return found != nullptr;
    });
    return found;
}

}  // namespace tallyvane::connection
