// SPDX-License-Identifier: MIT
// The gtk_shell1 protocol's interfaces (gtk_shell.xml), as wayland-scanner writes them in
// C. Its client header comes first: it declares them with C's linkage, which a C++
// definition of a constant would otherwise not have.
#include <gtk_shell_client.h>

#include <gtk_shell_code.c>
