# SPDX-License-Identifier: MIT
# Builds of the same sources in different folders give the same program: the folders'
# paths, which the debug information (and so the build id that the linker computes over
# it) and __FILE__ would carry, are written as the same relative names in every build.
# The build folder's mapping comes last because GCC applies the last one that matches, and
# the build folder often lies inside the sources.
add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
