# cmake -DSOURCE_DIR=DIR -DPROJECT_VERSION=X.Y.Z -DOUTPUT=FILE -P TallyvaneVersionStamp.cmake
#
# Writes FILE, a header that defines TALLYVANE_INFORMATIONAL_VERSION: the project's version, then,
# after a "+", the number of commits that lead to the checkout's HEAD and HEAD's hash, for example
# "0.1.0+645.g0123456789". Every commit adds to that number, so the package made from a commit is
# newer, for dpkg, than the one made from any commit before it; the hash names the commit. Outside
# a git checkout the version is the project's alone. FILE is rewritten only when the text changes,
# so the build recompiles the one file that includes it only after a new commit.
foreach(required SOURCE_DIR PROJECT_VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "TallyvaneVersionStamp.cmake needs -D${required}=")
  endif()
endforeach()

set(version "${PROJECT_VERSION}")
find_program(GIT git)
if(GIT)
  # Only the checkout's own history: sources unpacked inside another repository are not in it.
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${SOURCE_DIR}" source_real)
  if(top)
    file(REAL_PATH "${top}" top)
  endif()
endif()
if(GIT AND top STREQUAL source_real)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-list --count HEAD
                  OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE count_failed ERROR_QUIET)
  # A fixed length: git's own default grows with the number of objects, which differs between clones.
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE hash_failed ERROR_QUIET)
  if(count_failed EQUAL 0 AND hash_failed EQUAL 0 AND count MATCHES "^[0-9]+$" AND hash MATCHES "^[0-9a-f]+$")
    set(version "${PROJECT_VERSION}+${count}.g${hash}")
  endif()
endif()

set(text "// Written by cmake/TallyvaneVersionStamp.cmake at build time.\n#define TALLYVANE_INFORMATIONAL_VERSION \"${version}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
