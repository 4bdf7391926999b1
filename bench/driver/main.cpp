// SPDX-License-Identifier: MIT
// kelvarin-bench: measures Kelvarin beside a plain Qt program of the same window, in one
// run, interleaved, and prints the figures. It never fails on a figure.
//
//   kelvarin-bench [--runs N] [--counted-runs N] [--later-rounds N] [--idle-ms MS]
//                  [--env NAME=VALUE]... [--names A,B] [--out FOLDER] KELVARIN BASELINE
#include "report.h"
#include "scenario.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns the command line into options and exactly two program paths, then drives the runs and
// prints the report. A program is known by its index, 0 or 1, in the paths, the names and the
// report's samples alike, so the path given first is the one whose median is divided by the
// other's. The timed runs all finish before the counted ones start. Progress and errors go to
// stderr, which leaves stdout with the machine details, the table and the list of failures.
std::string processorModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown processor";
}

// Returns 2 so that main can pass it straight on as the exit status. Once the runs have begun, a
// failed run is listed but the status stays 0.
int usage() {
    std::fprintf(stderr, "usage: kelvarin-bench [--runs N] [--counted-runs N] "
                         "[--later-rounds N] [--idle-ms MS] [--env NAME=VALUE]... [--names A,B] "
                         "[--out FOLDER] KELVARIN BASELINE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bench::Options options;
    std::string outFolder = "/tmp";
    std::vector<std::string> programs;
    std::vector<std::string> names = {"Kelvarin", "plain Qt"};
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An option given as the last word has no value, so it matches none of the cases that need
        // one and falls through to the usage message.
        const bool hasValue = i + 1 < argc;
        if (word == "--runs" && hasValue) {
            options.runs = std::stoi(argv[++i]);
        } else if (word == "--counted-runs" && hasValue) {
            options.countedRuns = std::stoi(argv[++i]);
        } else if (word == "--later-rounds" && hasValue) {
            options.laterRounds = std::stoi(argv[++i]);
        } else if (word == "--idle-ms" && hasValue) {
            options.idleMs = std::stod(argv[++i]);
        } else if (word == "--env" && hasValue) {
            options.environment.push_back(argv[++i]);
        } else if (word == "--names" && hasValue) {
            const std::string both = argv[++i];
            const auto comma = both.find(',');
            if (comma == std::string::npos) {
                return usage();
            }
            // Splits at the first comma only: "A,B,C" gives the names "A" and "B,C".
            names = {both.substr(0, comma), both.substr(comma + 1)};
        } else if (word == "--out" && hasValue) {
            outFolder = argv[++i];
        } else if (word.rfind("--", 0) == 0) {
            return usage();
        } else {
            programs.push_back(word);
        }
    }
    if (programs.size() != 2) {
        return usage();
    }

    bench::Report report(names);
    std::printf("machine: %u cores, %s\n", std::thread::hardware_concurrency(),
                processorModel().c_str());
    std::printf("runs: %d timed and %d counted of each program, interleaved; %d later rounds "
                "of clicks; idle readings of %.0f ms\n",
                options.runs, options.countedRuns, options.laterRounds, options.idleMs);
    for (const std::string& variable : options.environment) {
        std::printf("environment: %s\n", variable.c_str());
    }
    std::printf("\n");
    // Shows the heading before the long runs begin, even when stdout is a pipe or a file and so
    // fully buffered.
    std::fflush(stdout);

    // Runs alternate between the programs, and which goes first alternates too, so that
    // neither gains from a warmer machine. A run that fails adds no figures and is listed
    // under the table; the others go on.
    std::vector<std::string> failures;
    // Turns an exception from one run into a line such as "timed run 3 of plain Qt: the box did
    // not close", kept for the end and also shown at once on stderr.
    auto attempt = [&](const std::string& what, std::size_t index, auto&& run) {
        try {
            run();
        } catch (const std::exception& error) {
            failures.push_back(what + " of " + names[index] + ": " + error.what());
            std::fprintf(stderr, "\n%s\n", failures.back().c_str());
        }
    };
    auto interleaved = [&](int count, const char* kind, auto&& run) {
        const auto started = std::chrono::steady_clock::now();
        for (int n = 0; n < count; ++n) {
            for (std::size_t k = 0; k < 2; ++k) {
                // Even n gives the order 0, 1 and odd n gives 1, 0, so three rounds run as 0 1, 1
                // 0, 0 1.
                const std::size_t index = n % 2 ? 1 - k : k;
                std::fprintf(stderr, "\r%s run %d/%d   ", kind, n + 1, count);
                run(index, std::string(kind) + " run " + std::to_string(n + 1));
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::fprintf(stderr, "\n%s runs took %.0f s\n", kind, took.count());
    };
    interleaved(options.runs, "timed", [&](std::size_t index, const std::string& what) {
        attempt(what, index, [&] { bench::timedRun(programs[index], index, options, report); });
    });
    interleaved(options.countedRuns, "callgrind", [&](std::size_t index, const std::string& what) {
        // The run without clicks yields the start and close counts, the one with clicks the counts
        // per click. Each has its own attempt, so a failure in one still leaves the other to run.
        for (const bool withClicks : {false, true}) {
            attempt(what + (withClicks ? " with clicks" : " without clicks"), index, [&] {
                bench::countedRun(programs[index], index, withClicks, options, outFolder, report);
            });
        }
    });
    report.print();
    for (const std::string& failure : failures) {
        std::printf("failed: %s\n", failure.c_str());
    }
    return 0;
}
