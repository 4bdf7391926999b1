# SPDX-License-Identifier: MIT
# What the desktop, the package and the executable's version record say about Kelvarin,
# in one place. The version comes from the project (top-level CMakeLists.txt); the files
# under packaging/ and the program itself take everything else from here.

# The product's name: ProductName and InternalName, the application name Qt knows (and so
# the window's WM_CLASS), the application title of message boxes, the desktop entry's Name.
set(KELVARIN_NAME "${PROJECT_NAME}")
# The reverse-DNS id, from the project's home domain: the desktop entry's and metainfo's
# file names and id, the icon's name in the icon theme, Qt's desktop file name.
set(KELVARIN_APP_ID "invalid.kelvarin.Kelvarin")
set(KELVARIN_COMPANY "The Kelvarin developers")
set(KELVARIN_MAINTAINER "${KELVARIN_COMPANY} <maintainers@kelvarin.invalid>")
# The release of this version, as ISO 8601; the changelog and man page take it too.
set(KELVARIN_RELEASE_DATE "2026-12-18")
set(KELVARIN_SUMMARY "Window of four functions on sample values")
set(KELVARIN_DESCRIPTION
    "Kelvarin opens one small window with four buttons. Each runs one of the window's \
functions on built-in sample values and shows the outcome in a message box: the average \
of two numbers, a conversion of pounds to kilograms, a row of coloured vertical lines, and \
a nine-digit number grouped 3-2-4. Closing the window ends the program.")
# The licence, as an SPDX identifier; its text is LICENSE at the top of the sources, which
# the copyright file carries.
set(KELVARIN_LICENSE "MIT")
set(KELVARIN_DESKTOP_CATEGORIES "Utility;")
set(KELVARIN_DESKTOP_KEYWORDS "average;kilograms;pounds;lines;format;")
set(KELVARIN_PACKAGE_SECTION "utils")
# Packages the program works without but that a desktop user wants: Qt's Wayland platform
# plugin, without which a Wayland desktop shows the window only through XWayland.
set(KELVARIN_PACKAGE_RECOMMENDS "qt6-wayland")
