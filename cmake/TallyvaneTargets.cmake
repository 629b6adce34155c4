# tv_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
#
# One library per folder: every *.cpp of the folder except *_test.cpp goes
# into the library; every *_test.cpp goes into one test executable
# NAME_tests registered with CTest. Files are picked up by glob so that a
# new source file needs no edit here.
function(tv_library name)
  cmake_parse_arguments(TV "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(_srcs ${_all})
  if(_tests)
    list(REMOVE_ITEM _srcs ${_tests})
  endif()
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${TV_DEPS} PRIVATE ${TV_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${TV_DEPS} ${TV_PRIVATE_DEPS})
  endif()
  if(_tests)
    add_executable(${name}_tests ${_tests})
    # No test writes the computer's real machine-wide or per-user data folders (testing/scratch).
    target_link_libraries(${name}_tests PRIVATE tallyvane_test_scratch_folders ${name} ${TV_TEST_DEPS} GTest::gtest
                                                GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# tv_install_folder_program(NAME)
#
# An executable of the install folder, which holds the shipped appsettings.json: in the build tree
# that is build/app, on installation TALLYVANE_INSTALL_FOLDER. It is linked as the distribution
# links the programs it ships, its relocations made read-only once resolved at start.
function(tv_install_folder_program name)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
  target_link_options(${name} PRIVATE LINKER:-z,relro,-z,now)
  install(TARGETS ${name} RUNTIME DESTINATION ${TALLYVANE_INSTALL_FOLDER})
endfunction()
