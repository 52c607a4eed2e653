# The Debian package: cpack --config <build>/CPackConfig.cmake (see
# scripts/package.sh). Library dependencies come from dpkg-shlibdeps; the
# window also needs Qt's X11 platform plugin and a font with Chinese glyphs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zellmar)
set(CPACK_PACKAGE_VENDOR "The Zellmar developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gomoku (five in a row) against the computer, with a VCF/VCT solver")
set(CPACK_PACKAGE_DESCRIPTION
    "Zellmar plays Gomoku (15x15, free style) against you: the computer opens\n"
    "as Black on H8, any position can be set up, and a VCF/VCT solver answers\n"
    "whether the side to move wins. Also zellmar-cli, which plays, analyses,\n"
    "draws positions as SVG pictures and builds opening books without a window,\n"
    "and pbrain-zellmar, an engine for Gomocup managers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zellmar developers <zellmar@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ZELLMAR_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-zenhei")
endif()
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
