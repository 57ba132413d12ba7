# The programs are laid out the way the system ships them:
#   DovuNotch.app/Contents/Info.plist
#   DovuNotch.app/Contents/MacOS/{DovuNotch,orvonotch-cli}
#   DovuNotch.app/Contents/PlugIns/{libdovunotch_camera.so,libdovunotch_calendar.so,libdovunotch_sound.so}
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

# The bundle as built, but its programs and the modules, which go in stripped: without
# their debug information they are a thirtieth of the size.
install(DIRECTORY ${DOVU_BUNDLE_DIR} DESTINATION ${DOVU_INSTALL_BUNDLE_DIR} USE_SOURCE_PERMISSIONS
        REGEX "/Contents/(MacOS|PlugIns)/[^/]+$" EXCLUDE)
foreach(file MacOS/DovuNotch MacOS/orvonotch-cli PlugIns/libdovunotch_camera.so PlugIns/libdovunotch_calendar.so
             PlugIns/libdovunotch_sound.so)
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  install(CODE "
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DOVU_INSTALL_BUNDLE_DIR}/DovuNotch.app/Contents/${file}\")
    message(STATUS \"Installing: \${installed}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DOVU_INSTALL_BUNDLE_DIR}/DovuNotch.app/Contents/${folder}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded -o \"\${installed}\" \"${DOVU_BUNDLE_CONTENTS}/${file}\"
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR \"Could not install ${name} stripped\")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${installed}\")
  ")
  if(folder STREQUAL "MacOS")
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(CREATE_LINK \"../${DOVU_INSTALL_BUNDLE_DIR}/DovuNotch.app/Contents/${file}\"
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\" SYMBOLIC)
    ")
  endif()
endforeach()

# The desktop entry that registers the app as the handler of orvonotch:// URLs, written when
# installing so that it names the program under the prefix actually used; a development build
# writes the same entry for the user only while no installed copy holds it.
install(CODE "set(DOVU_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/com.ruvazevu.orvonotch.desktop.in\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/DovuInstallDesktopEntry.cmake)

# The GNOME Shell extension that tells the app which monitors show a full-screen window: GNOME
# finds it below the prefix's share/gnome-shell/extensions (~/.local's for the user's own
# install) and, once enabled, loads it at the next login.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/GnomeShellExtension/orvonotch-fullscreen@ruvazevu.com
        DESTINATION share/gnome-shell/extensions)
