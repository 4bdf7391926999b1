// SPDX-License-Identifier: MIT
#include "scenario.h"

#include "screen_checks.h"
#include "target.h"
#include "x_session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {
namespace {

constexpr int linesWanted = 172;

// How long to give each step: a program under callgrind runs some fifty times slower.
struct Pace {
    double timeout;
    double hover; // between moving the pointer onto a button and pressing it
    double press; // between pressing and releasing
    double rest;  // after a click's last effect, before anything else
    double quiet; // without drawing into a box, for it to count as finished
};
constexpr Pace realTime{10000, 30, 20, 50, 150};
constexpr Pace underCallgrind{240000, 1500, 300, 1500, 3000};

// The order of the first round, Kilograms first as the very first box of the process.
constexpr int clickOrder[] = {1, 0, 2, 3};
constexpr int boxesPerClick[] = {2, 1, 1, 1}; // Average shows a second box

struct Click {
    double boxMs = -1;   // release to the (first) box painted
    double linesMs = -1; // release to every line shown, for Lines
};

Window waitForWindow(XSession& x, Target& target, const Pace& pace) {
    Window main = 0;
    const double painted = x.waitUntil(
        [&] {
            target.throwIfEnded("before its window was painted");
            main = x.find("Functions");
            return main && buttonsDrawn(x.capture(main));
        },
        pace.timeout);
    if (painted < 0) {
        throw std::runtime_error("the window was not painted");
    }
    return main;
}

// Presses Return in the box once it has the focus, which the program gives it just after
// showing it; a key pressed before that would go elsewhere.
void dismiss(XSession& x, Target& target, Window box, const Pace& pace) {
    auto closed = [&] {
        target.throwIfEnded("as a box was dismissed");
        return x.windows().count(box) == 0 || !x.windows().at(box).mapped;
    };
    if (x.waitUntil([&] { return x.focused() == box; }, pace.timeout / 10) < 0) {
        x.focus(box);
    }
    x.pressKey("Return");
    if (x.waitUntil(closed, pace.timeout) < 0) {
        throw std::runtime_error("the box did not close");
    }
}

// Clicks a button and dismisses each box it shows with Return, as a user would.
Click click(XSession& x, Target& target, Window main, int button, const Pace& pace) {
    int left = 0, top = 0;
    x.origin(main, left, top);
    const ButtonPlace& place = buttonPlaces[button];
    x.movePointer(left + place.left + buttonWidth / 2, top + buttonTop + buttonHeight / 2);
    x.settle(pace.hover);
    x.pressButton();
    x.settle(pace.press);
    const double released = now();
    x.releaseButton();

    Click result;
    const bool drawsLines = button == 2;
    double since = released;
    for (int box = 0; box < boxesPerClick[button]; ++box) {
        // The box as the server showed it after each batch of reports, from its mapping
        // until the program has stopped drawing into it: the last is what the program
        // drew, and the box counts as painted after the first batch that showed that.
        // Until the program draws into a window just mapped, the server shows what was
        // beneath it there (the window's light background and dark captions).
        std::vector<std::pair<double, Image>> seen;
        double seenDamage = -1;
        Window shown = 0;
        bool finished = false;
        double linesAt = -1;
        const double done = x.waitUntil(
            [&] {
                target.throwIfEnded(std::string("after clicking ") + place.caption);
                if (drawsLines && linesAt < 0 && linesShown(x.capture(main)) == linesWanted) {
                    linesAt = x.batchTime();
                }
                if (!finished) {
                    shown = x.find("Kelvarin");
                    if (shown && x.windows().at(shown).mappedAt >= since) {
                        const TopLevel& top = x.windows().at(shown);
                        if (seen.empty() || top.damagedAt > seenDamage) {
                            seen.emplace_back(x.batchTime(), x.capture(shown));
                            seenDamage = top.damagedAt;
                        }
                        finished = now() - std::max(top.damagedAt, top.mappedAt) >= pace.quiet &&
                                   boxDrawn(seen.back().second);
                    }
                }
                return finished && (!drawsLines || linesAt >= 0);
            },
            pace.timeout);
        if (done < 0) {
            throw std::runtime_error(std::string("no box after clicking ") + place.caption);
        }
        double boxAt = -1;
        for (const auto& [at, image] : seen) {
            if (sameTextShown(image, seen.back().second)) {
                boxAt = at;
                break;
            }
        }
        if (box == 0) {
            result.boxMs = boxAt - released;
            result.linesMs = drawsLines ? linesAt - released : -1;
        }
        since = now();
        dismiss(x, target, shown, pace);
    }
    auto cleared = [&] {
        target.throwIfEnded("as the lines were cleared");
        return linesShown(x.capture(main)) == 0;
    };
    if (drawsLines && x.waitUntil(cleared, pace.timeout) < 0) {
        throw std::runtime_error("the lines were not cleared");
    }
    x.settle(pace.rest);
    return result;
}

void addIdle(Report& report, const std::string& when, std::size_t index, const CpuUse& from,
             const CpuUse& to, double ms) {
    const double perSecond = 1000.0 / ms;
    report.add("idle CPU " + when + " (/proc/PID/stat)", "ms/s", index,
               (to.ticksMs - from.ticksMs) * perSecond);
    report.add("idle CPU " + when + " (schedstat)", "ms/s", index,
               (to.runMs - from.runMs) * perSecond);
    report.add("idle wake-ups " + when, "1/s", index,
               double(to.switches - from.switches) * perSecond);
}

void addMemory(Report& report, const std::string& when, std::size_t index, const Memory& memory) {
    report.add("PSS " + when, "MiB", index, memory.pssMiB);
    report.add("RSS " + when, "MiB", index, memory.rssMiB);
    report.add("USS " + when, "MiB", index, memory.ussMiB);
}

double totalInstructions(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
            return std::stod(line.substr(line.find(':') + 1));
        }
    }
    throw std::runtime_error("no totals in " + file);
}

} // namespace

void timedRun(const std::string& program, std::size_t index, const Options& options,
              Report& report) {
    XSession x;
    Target target(program, x.displayName(), options.environment);
    const Window main = waitForWindow(x, target, realTime);
    report.add("exec to first paint", "ms", index, x.batchTime() - target.execTime());

    x.settle(500);
    CpuUse before = target.cpu();
    x.settle(options.idleMs);
    target.throwIfEnded("while idle after start");
    addIdle(report, "after start", index, before, target.cpu(), options.idleMs);
    addMemory(report, "after start", index, target.memory());

    for (int round = 0; round <= options.laterRounds; ++round) {
        for (int button : clickOrder) {
            const Click result = click(x, target, main, button, realTime);
            const std::string which = round == 0 ? "first " : "later ";
            const std::string caption = buttonPlaces[button].caption;
            report.add(which + caption + " click to box painted", "ms", index, result.boxMs);
            if (result.linesMs >= 0) {
                report.add(which + "Lines click to 172 lines shown", "ms", index, result.linesMs);
            }
        }
    }

    x.settle(500);
    before = target.cpu();
    x.settle(options.idleMs);
    target.throwIfEnded("while idle after the clicks");
    addIdle(report, "after clicks", index, before, target.cpu(), options.idleMs);
    addMemory(report, "after clicks", index, target.memory());

    const double closing = now();
    x.requestClose(main);
    if (target.waitForExit(realTime.timeout)) {
        target.throwIfKilled("as it closed");
        report.add("close request to exit", "ms", index, now() - closing);
    }
}

void countedRun(const std::string& program, std::size_t index, bool withClicks,
                const Options& options, const std::string& outFolder, Report& report) {
    const std::string out =
        outFolder + "/callgrind." + std::to_string(index) + (withClicks ? ".clicks" : ".quiet");
    XSession x;
    Target target(program, x.displayName(), options.environment, out);
    const Window main = waitForWindow(x, target, underCallgrind);
    x.settle(underCallgrind.rest);
    target.dumpCounts();
    std::vector<std::string> parts;
    if (withClicks) {
        for (const char* round : {"first ", "later "}) {
            for (int button : clickOrder) {
                click(x, target, main, button, underCallgrind);
                target.dumpCounts();
                parts.push_back(round + std::string(buttonPlaces[button].caption));
            }
        }
    }
    x.requestClose(main);
    if (!target.waitForExit(underCallgrind.timeout)) {
        throw std::runtime_error("the program did not end under callgrind");
    }
    target.throwIfKilled("as it closed");
    const double startToPainted = totalInstructions(out + ".1");
    const double closing = totalInstructions(out);
    const double million = 1e6;
    if (!withClicks) {
        report.add("instructions, start to painted", "M", index, startToPainted / million);
        report.add("instructions, start to painted to close", "M", index,
                   (startToPainted + closing) / million);
        return;
    }
    double round[2] = {0, 0};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const double count = totalInstructions(out + "." + std::to_string(part + 2));
        report.add("instructions, " + parts[part] + " click", "M", index, count / million);
        round[part / 4] += count;
    }
    report.add("instructions, first click on each button", "M", index, round[0] / million);
    report.add("instructions, later click on each button", "M", index, round[1] / million);
}

} // namespace bench
