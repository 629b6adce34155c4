# Writes OUTPUT, a C++ file that defines EmbeddedSql(name) over the given
# SQL files: each file becomes a raw string literal named after the file
# (sql/firm.sql is "firm").
set(_body "")
foreach(_file IN LISTS INPUTS)
  get_filename_component(_name ${_file} NAME_WE)
  file(READ ${_file} _text)
  string(FIND "${_text}" ")tvsql\"" _clash)
  if(NOT _clash EQUAL -1)
    message(FATAL_ERROR "${_file} contains the raw-string delimiter )tvsql\"")
  endif()
  string(APPEND _body "    {\"${_name}\", R\"tvsql(${_text})tvsql\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from testing/saga/sql/*.sql by embed_sql.cmake; do not edit.
#include \"testing/saga/embedded_sql.h\"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace tallyvane::testing {

std::string_view EmbeddedSql(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kScripts[] = {
${_body}  };
  for (const auto& [script_name, text] : kScripts) {
    if (script_name == name) return text;
  }
  throw std::invalid_argument(\"no embedded SQL script named \" + std::string(name));
}

}  // namespace tallyvane::testing
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
