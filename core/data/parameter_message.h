#pragma once

// The input message of one statement, for the query layer's .cpp files only:
// it names the Firebird client's types.

#include <cstdint>
#include <string>
#include <vector>

#include "core/connection/fb_api.h"
#include "core/data/db_parameters.h"

namespace tallyvane::data::detail {

//! The values of a statement's "?" markers laid out as the client expects.
//! Each value is written in the SQL type the statement describes for its
//! marker when it converts exactly; otherwise the marker is re-described
//! with the value's own type and the server converts it by its own rules
//! (and raises its own error when it cannot).
class ParameterMessage {
public:
    //! `names` gives the parameter name of each marker, in order. A marker
    //! whose name is not in `parameters` (letter case ignored) throws
    //! std::invalid_argument.
    ParameterMessage(Firebird::IMessageMetadata* described, const std::vector<std::string>& names,
                     const DbParameters& parameters);
    ~ParameterMessage();
    ParameterMessage(const ParameterMessage&) = delete;
    ParameterMessage& operator=(const ParameterMessage&) = delete;

    Firebird::IMessageMetadata* Metadata() const { return metadata_.Get(); }
    void* Buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    connection::fb::Held<Firebird::IMessageMetadata> metadata_;
    std::vector<std::uint64_t> buffer_;  //!< 8-byte aligned message
};

}  // namespace tallyvane::data::detail
