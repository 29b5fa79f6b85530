# The desktop program over the engine: the Qt seams (src/qt), the window (src/app), the
# executable, its install rules and the Debian package. Not on Emscripten.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Svg)
qt_standard_project_setup()

# The Qt side of files and printing, then the window itself.
file(GLOB_RECURSE QT_SEAM_SOURCES CONFIGURE_DEPENDS src/qt/*.cpp src/qt/*.h)
qt_add_library(horodisk_qt STATIC ${QT_SEAM_SOURCES})
target_link_libraries(horodisk_qt PUBLIC horodisk_engine Qt6::Widgets Qt6::PrintSupport
  Qt6::Svg ${CMAKE_DL_LIBS})

file(GLOB_RECURSE WINDOW_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/*.h)
list(FILTER WINDOW_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
qt_add_library(horodisk_window STATIC ${WINDOW_SOURCES} src/app/resources.qrc)
# libcups hands the printed page to the default queue and tells us when it refuses it;
# the program loads it at the first print (only its header is needed to build).
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
target_include_directories(horodisk_qt PRIVATE ${CUPS_INCLUDE_DIR})
target_link_libraries(horodisk_window PUBLIC horodisk_qt)
target_compile_definitions(horodisk_window PRIVATE
  HORODISK_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/horodisk")

qt_add_executable(horodisk src/app/main.cpp)
target_link_libraries(horodisk PRIVATE horodisk_window)

# The help document lives beside the program in the build tree.
add_custom_command(TARGET horodisk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_SOURCE_DIR}/data/horodisk.html $<TARGET_FILE_DIR:horodisk>/horodisk.html)

include(GNUInstallDirs)
install(TARGETS horodisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/horodisk.html DESTINATION ${CMAKE_INSTALL_DATADIR}/horodisk)

# Desktop integration: one reverse-DNS id names the menu entry, the icon and the
# AppStream record, so software centres tie the three together.
set(HORODISK_APP_ID io.github.horodisk.Horodisk)
install(FILES data/${HORODISK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${HORODISK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${HORODISK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/horodisk RENAME copyright)
endif()

# `cpack` in the build folder makes the Debian package. The help viewer's installed
# data folder is compiled from CMAKE_INSTALL_PREFIX: configure with
# -DCMAKE_INSTALL_PREFIX=/usr so that it matches the package's prefix.
set(HORODISK_PACKAGE_MAINTAINER "The Horodisk contributors <horodisk@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horodisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Horodisk contributors")
set(CPACK_PACKAGE_CONTACT ${HORODISK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "straightedge-and-compass constructions in the Poincare disk")
set(CPACK_PACKAGE_DESCRIPTION
    "Horodisk is a drawing board for hyperbolic geometry, made for teaching at\n\
high-school and undergraduate level. In the Poincare disk model it places points,\n\
draws segments, infinite lines, perpendiculars and hyperbolic circles, plots\n\
midpoints and intersections, and measures distances, angles, angle sums and\n\
areas, with a construction log, delete and undo, sketch files and printing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HORODISK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries (and with them the xcb platform and CUPS print plugins) come
# from dpkg-shlibdeps; the font is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
