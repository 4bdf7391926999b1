// SPDX-License-Identifier: MIT
// What the leak checker does not count, in every program of the sanitizer build (the
// program, its tests and the soak): memory that fontconfig allocated for itself. Part of
// its configuration stays allocated after the toolkit's FcConfigDestroy at teardown where
// no pointer the checker can follow reaches it (fontconfig 2.17, Debian 14's, leaves some
// of the rules it parsed: the system's and the program's narrowing of the fonts). The
// checker's quick stacks end inside fontconfig, which is built without frame pointers, so
// the rule names the library: every leak of memory the program allocates itself is still
// reported. The soak under valgrind, whose stacks are whole, counts what the program asks
// fontconfig for too, and leaves out only the configuration parser's
// (tools/soak/fontconfig.supp).
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
