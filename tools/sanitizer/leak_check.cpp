// SPDX-License-Identifier: MIT
// The leak check of the program in the sanitizer build, which alone compiles this file
// into it. The program ends through std::quick_exit, without the toolkit's teardown and so
// without the checker's run at exit: the check runs as it ends instead, with the program's
// window and the toolkit still up (reachable, so not reported), and what is reported is
// memory the program itself lost (what is not counted: leak_policy.cpp).
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

namespace {

void checkForLeaks() { __lsan_do_leak_check(); }

[[maybe_unused]] const bool registered = std::at_quick_exit(checkForLeaks) == 0;

} // namespace
