// SPDX-License-Identifier: MIT
// The two kinds of run of one program, each on a server of its own: a timed run (start,
// idle, every button clicked several times, idle again, close) and a counted run under
// callgrind (start, then optionally one round of first clicks and one of later clicks,
// each counted apart, then close).
#pragma once

#include "report.h"

#include <string>
#include <vector>

namespace bench {

struct Options {
    // Ten timed runs and two counted ones keep run.sh's three settings within half an
    // hour: start-up instruction counts differ by under a per cent between runs, and an
    // idle program shows in a one-second reading as in a three-second one.
    int runs = 10;
    int countedRuns = 2;
    int laterRounds = 3;  // rounds of clicks after the first, in a timed run
    double idleMs = 1000; // each idle CPU reading
    // NAME=VALUE added to both programs' environment: a font configuration, a desktop.
    std::vector<std::string> environment;
};

void timedRun(const std::string& program, std::size_t index, const Options& options,
              Report& report);
void countedRun(const std::string& program, std::size_t index, bool withClicks,
                const Options& options, const std::string& outFolder, Report& report);

} // namespace bench
