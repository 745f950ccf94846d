# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules:
# scripts/package.sh configures with the prefix /usr and runs cpack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME druckflieger)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Die Autoren von Druckflieger")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wasserraketen-Simulator für den Physikunterricht")
set(CPACK_PACKAGE_DESCRIPTION
    "Druckflieger simuliert den senkrechten Flug einer Wasserrakete. Aus sechs Eingaben\n"
    "sucht es die Wasserfüllung mit der höchsten Brennschlussgeschwindigkeit und zeigt\n"
    "sieben Ergebnisse und zwei Diagramme. Dazu gehören das Werkzeug druckflieger-cli\n"
    "ohne Fenster, das Python-Modul druckflieger für Notebooks und die\n"
    "Unterrichtsmappe \"Flugmappe Druckflieger\" (PDF).")
set(CPACK_PACKAGE_CONTACT "Die Autoren von Druckflieger <druckflieger@localhost>"
    CACHE STRING "The package's maintainer")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DF_HOMEPAGE})
# The libraries (Qt, C++ run-time) come from dpkg-shlibdeps; what it cannot see
# follows: the platform plugins, Qt's German translations, the program fonts
# and xdg-open for the teaching document; the Python module needs the Python
# version it was built for and numpy.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-wine, fonts-liberation, xdg-utils")
if(DF_PYTHON_PACKAGE_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${DF_PYTHON_PACKAGE_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
include(CPack)
