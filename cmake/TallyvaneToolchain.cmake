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
