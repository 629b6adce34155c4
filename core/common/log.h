#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace tallyvane::common {

//! A source's logger. Messages are templates with named holes
//! ("attach failed at '{Server}:{Db}'", fmt::arg("Server", ...)), so that a
//! message reads the same whatever it carries.
using Logger = std::shared_ptr<spdlog::logger>;

//! The logger of one source (a type's full name, "Tallyvane.Connection.X"),
//! made on first use with the sinks and level of the default logger, so that
//! every source writes where the application set up its log.
Logger GetLogger(std::string_view name);

//! A logger that writes nothing, for code run without a log (one-off tests).
Logger NullLogger();

//! An exception as a log line shows it: its message, then the message of each
//! exception nested in it, joined by " ---> ".
std::string DescribeException(const std::exception& error);

}  // namespace tallyvane::common
