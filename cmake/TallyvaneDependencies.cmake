# Every library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
include(GoogleTest)

find_path(FBCLIENT_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY fbclient REQUIRED)
add_library(tv_fbclient INTERFACE)
target_include_directories(tv_fbclient SYSTEM INTERFACE ${FBCLIENT_INCLUDE_DIR})
target_link_libraries(tv_fbclient INTERFACE ${FBCLIENT_LIBRARY})

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
add_library(tv_pcre2 INTERFACE)
target_link_libraries(tv_pcre2 INTERFACE PkgConfig::PCRE2)

# The desktop windows: Qt 6 Widgets (Debian's 6.4). Only app/ and ui/ link it; a library turns on
# AUTOMOC only when it declares Q_OBJECT classes.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)

# PDF417 symbols of the payment orders: libzint encodes them; the tests read
# them back with zxing-cpp.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
add_library(tv_zint INTERFACE)
target_include_directories(tv_zint SYSTEM INTERFACE ${ZINT_INCLUDE_DIR})
target_link_libraries(tv_zint INTERFACE ${ZINT_LIBRARY})
find_package(ZXing REQUIRED)
