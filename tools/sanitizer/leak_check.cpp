// SPDX-License-Identifier: MIT
// The leak checker's policy for the program in the sanitizer build, which alone compiles
// this file into it. The program ends through std::quick_exit, without the toolkit's
// teardown and so without the checker's run at exit: the check runs as it ends instead,
// with the program's window and the toolkit still up (reachable, so not reported), and
// what is reported is memory the program itself lost, except for two blocks of
// fontconfig's kept for the toolkit's font database, which show as lost until its
// teardown (no pointer the checker can follow reaches them).
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

void checkForLeaks() { __lsan_do_leak_check(); }

[[maybe_unused]] const bool registered = std::at_quick_exit(checkForLeaks) == 0;

} // namespace
