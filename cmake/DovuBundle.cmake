# The programs are laid out the way the system ships them:
#   DovuNotch.app/Contents/Info.plist
#   DovuNotch.app/Contents/MacOS/{DovuNotch,orvonotch-cli}
#   DovuNotch.app/Contents/Resources/...
# so that both find their version and resources relative to their own executable.

set(DOVU_BUNDLE_DIR "${CMAKE_BINARY_DIR}/DovuNotch.app")
set(DOVU_BUNDLE_CONTENTS "${DOVU_BUNDLE_DIR}/Contents")
set(DOVU_BUNDLE_EXECUTABLES "${DOVU_BUNDLE_CONTENTS}/MacOS")
set(DOVU_BUNDLE_RESOURCES "${DOVU_BUNDLE_CONTENTS}/Resources")
set(DOVU_INSTALL_BUNDLE_DIR "lib/dovunotch" CACHE STRING "Where the bundle is installed below the prefix")

configure_file(${PROJECT_SOURCE_DIR}/cmake/Info.plist.in ${DOVU_BUNDLE_CONTENTS}/Info.plist @ONLY)

function(dovu_add_bundle_program name)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DOVU_BUNDLE_EXECUTABLES})
endfunction()

install(DIRECTORY ${DOVU_BUNDLE_DIR} DESTINATION ${DOVU_INSTALL_BUNDLE_DIR} USE_SOURCE_PERMISSIONS)
foreach(program DovuNotch orvonotch-cli)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK \"../${DOVU_INSTALL_BUNDLE_DIR}/DovuNotch.app/Contents/MacOS/${program}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\" SYMBOLIC)
  ")
endforeach()

# The desktop entry that registers the app as the handler of orvonotch:// URLs; the app writes
# the same entry for the user on first run when it was not installed this way.
configure_file(${PROJECT_SOURCE_DIR}/cmake/com.ruvazevu.orvonotch.desktop.in
               ${CMAKE_BINARY_DIR}/com.ruvazevu.orvonotch.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/com.ruvazevu.orvonotch.desktop DESTINATION share/applications)
