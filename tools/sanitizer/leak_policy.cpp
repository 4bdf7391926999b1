// SPDX-License-Identifier: MIT
// What the leak checker does not count, in every program of the sanitizer build (the
// program, its tests and the soak). The checker's quick stacks end inside these libraries,
// which are built without frame pointers, so each rule names its library.
//
// fontconfig: memory it allocated for itself. Part of its configuration stays allocated
// after the toolkit's FcConfigDestroy at teardown where no pointer the checker can follow
// reaches it (fontconfig 2.17, Debian 14's, leaves some of the rules it parsed: the
// system's and the program's narrowing of the fonts). The soak under valgrind, whose
// stacks are whole, counts what the program asks fontconfig for too, and leaves out only
// the configuration parser's (tools/soak/fontconfig.supp).
//
// libwayland-client: now and then, on a loaded machine, one object of the toolkit's
// Wayland connection (a protocol object, 96 bytes with libwayland 1.26 and Qt 6.11,
// Debian 14's) is out of the library's object table and still allocated, with nothing
// pointing at it, as the program ends: with the toolkit up, at the program's own check
// (leak_check.cpp). What the program asks of the library itself (the box's gtk_shell1
// objects, boxes/compositor_modal.cpp) the library keeps in that table while they live,
// where the checker counts them as reachable whether or not they are ever destroyed; the
// event queue and display wrapper it makes and lets go at the first box are what of the
// program's own this rule could hide.
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libwayland-client.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
