// SPDX-License-Identifier: MIT
// The font set's tests draw in child processes of their own: the toolkit's font database
// is filled once a process, with the faces the font configuration holds then.
#pragma once

#include <QByteArray>

#include <string>

namespace font_set_testing {

// Runs this test program again in `mode` under the font configuration `fontConfig` (the
// machine's where empty), on the offscreen platform, with the font configuration's
// default language `language` where one is given, and returns what the child wrote.
QByteArray runChild(const std::string& mode, const std::string& fontConfig,
                    const std::string& language = {});

// In the child: what the font change cases do in `mode`, written to `out`.
int changeInChild(const std::string& mode, const char* out);

} // namespace font_set_testing
