# Every outside library, found once; the summary at the end of configuring shows what was found
# so a missing package is seen before the first compile error.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Multimedia)

pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(LIBPULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
pkg_check_modules(LIBPLIST REQUIRED IMPORTED_TARGET libplist-2.0)
# The desktop's settings (the Settings portal over GDBus, and GSettings) and its calendar server.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-keysyms x11 x11-xcb)
# The pointer's raw events over the whole desktop.
pkg_check_modules(XCB_XINPUT REQUIRED IMPORTED_TARGET xcb-xinput)
# Notices of the compositing manager starting or stopping.
pkg_check_modules(XCB_XFIXES REQUIRED IMPORTED_TARGET xcb-xfixes)

if(DOVU_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The tests' stand-in bus services (players, the settings portal, a file manager); the programs
  # speak D-Bus through GIO.
  find_package(sdbus-c++ REQUIRED)
  # Synthetic key and mouse input for the widget tests.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  include(GoogleTest)
  # Local HTTP servers that tests run on loopback.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  # Synthetic key presses for the hot-key tests.
  pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
  # Reading windows' shapes in the shape tests.
  pkg_check_modules(XCB_SHAPE REQUIRED IMPORTED_TARGET xcb-shape)
  # The tests write to the desktop's calendar server through its client library, as calendar
  # programs do; the app itself speaks to the server over the bus.
  pkg_check_modules(LIBECAL REQUIRED IMPORTED_TARGET libecal-2.0)
  # Its GModule asks every program that links it to export all of its own symbols, for plug-ins
  # that look them up in the program. Nothing we load does.
  get_target_property(DOVU_LIBECAL_LINK_OPTIONS PkgConfig::LIBECAL INTERFACE_LINK_OPTIONS)
  list(REMOVE_ITEM DOVU_LIBECAL_LINK_OPTIONS "-Wl,--export-dynamic")
  set_target_properties(PkgConfig::LIBECAL PROPERTIES INTERFACE_LINK_OPTIONS "${DOVU_LIBECAL_LINK_OPTIONS}")
endif()
if(DOVU_BUILD_TESTS AND DOVU_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

function(dovu_print_summary)
  message(STATUS "")
  message(STATUS "DovuNotch ${PROJECT_VERSION} (${DOVU_BUILD_NUMBER})")
  message(STATUS "  Qt           ${Qt6_VERSION}")
  message(STATUS "  libsecret    ${LIBSECRET_VERSION}")
  message(STATUS "  libpulse     ${LIBPULSE_VERSION}")
  message(STATUS "  libical      ${LIBICAL_VERSION}")
  if(DOVU_BUILD_TESTS)
    message(STATUS "  sdbus-c++    ${sdbus-c++_VERSION} (tests)")
    message(STATUS "  libecal      ${LIBECAL_VERSION} (tests)")
  endif()
  message(STATUS "  libplist     ${LIBPLIST_VERSION}")
  message(STATUS "  GIO          ${GIO_VERSION}")
  message(STATUS "  tesseract    ${TESSERACT_tesseract_VERSION}")
  message(STATUS "  ICU          ${ICU_VERSION}")
  message(STATUS "  OpenSSL      ${OPENSSL_VERSION}")
  message(STATUS "  curl         ${CURL_VERSION_STRING}")
  message(STATUS "  tests        ${DOVU_BUILD_TESTS}, benchmarks ${DOVU_BUILD_BENCHMARKS}, sanitizers ${DOVU_SANITIZE}")
  message(STATUS "")
endfunction()
