# Compiler launcher and linker: ccache and mold when the machine has them,
# so that a two-core CI machine rebuilds little and links fast.
find_program(TV_CCACHE ccache)
if(TV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TV_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" TV_HAVE_MOLD)
if(TV_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Debian's hardening, as dpkg-buildflags gives it to a package: a stack protector in every function
# that keeps an array or takes a local's address, and the C library's checked string and memory
# functions wherever the size of the destination is known (the programs parse zips, backups, dBASE
# tables and certificate files that come from outside). The checked functions need optimisation, so
# only the optimised builds get them, and not the sanitizer build of scripts/fuzz, which checks more.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT TALLYVANE_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

# Nothing built names the checkout: the file names that __FILE__ (OpenSSL's and the log's macros) and
# the debugging information carry are relative to it, so the same commit gives the same programs
# wherever it is checked out. The build folder's own files are named relative to it (the last map
# that matches wins). With ccache's base_dir the compiler gets the paths relative to the build
# folder instead; the sources are then "<relative path to the checkout>/…", mapped the same way.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
file(RELATIVE_PATH _tv_checkout_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" _tv_checkout_from_build "${_tv_checkout_from_build}")
if(_tv_checkout_from_build)
  add_compile_options(-ffile-prefix-map=${_tv_checkout_from_build}/=)
endif()
