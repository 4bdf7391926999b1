// SPDX-License-Identifier: MIT
#include "target.h"

#include "x_session.h"

#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

// The programs' run-time folder and home, made at the first run and gone when the driver
// ends, with what the programs left there.
struct RuntimeFolder {
    RuntimeFolder() {
        // mkdtemp writes the finished name over the XXXXXX, so this must be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/kelvarin-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = folder;
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    ~RuntimeFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

Target::Target(const std::string& program, const std::string& display,
               const std::vector<std::string>& extra, const std::string& callgrindOut) {
    // The same small environment for both programs, so that neither reads a setting of
    // the user's: a display, a private run-time folder and a locale.
    static const RuntimeFolder runtimeFolder;
    const std::string& runtimeDir = runtimeFolder.path;
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string displayVariable = "DISPLAY=" + display;
        const std::string runtimeVariable = "XDG_RUNTIME_DIR=" + runtimeDir;
        const std::string home = "HOME=" + runtimeDir;
        // execve takes char* but does not write to the strings. The array holds bare pointers, so
        // the strings behind them must live until the exec.
        std::vector<char*> environment = {const_cast<char*>(displayVariable.c_str()),
                                          const_cast<char*>(runtimeVariable.c_str()),
                                          const_cast<char*>(home.c_str()),
                                          const_cast<char*>("PATH=/usr/bin:/bin"),
                                          const_cast<char*>("LANG=C.UTF-8"),
                                          const_cast<char*>("QT_QPA_PLATFORM=xcb")};
        for (const std::string& variable : extra) {
            environment.push_back(const_cast<char*>(variable.c_str()));
        }
        environment.push_back(nullptr);
        std::vector<std::string> words;
        if (!callgrindOut.empty()) {
            words = {"/usr/bin/valgrind", "--tool=callgrind", "--quiet",
                     "--callgrind-out-file=" + callgrindOut};
        }
        words.push_back(program);
        std::vector<char*> arguments;
        // The pointers are taken once words is complete, because a later push_back could move the
        // strings.
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        // The monotonic clock is the same in both processes, so the parent can compare this time
        // with its own now(). It is read after the environment and arguments are built, which
        // keeps that work out of the measurement.
        const double at = now();
        if (write(fds[1], &at, sizeof at) != sizeof at) {
            _exit(126);
        }
        // execve does not search PATH, so the program must be given as a path. It returns only on
        // failure. _exit then skips the static destructors, one of which would delete the run-time
        // folder that the parent still uses.
        execve(arguments[0], arguments.data(), environment.data());
        _exit(127);
    }
    // The parent gives up its write end so that read meets end of file, instead of waiting
    // forever, if the child dies before it has written.
    close(fds[1]);
    if (read(fds[0], &execTime_, sizeof execTime_) != sizeof execTime_) {
        throw std::runtime_error("the program did not start");
    }
    close(fds[0]);
}

Target::~Target() {
    // Once the process has been reaped its number may be given to another, so the signal goes out
    // only before that.
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// A figure whose line is not found stays 0, as do all of them if the file cannot be opened.
Memory Target::memory() const {
    Memory memory;
    std::ifstream rollup("/proc/" + std::to_string(pid_) + "/smaps_rollup");
    std::string key;
    double kib = 0;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        // The heading line, an address range followed by permissions, has no number in second
        // place and is skipped here.
        if (!(fields >> key >> kib)) {
            continue;
        }
        if (key == "Rss:") {
            memory.rssMiB = kib / 1024;
        } else if (key == "Pss:") {
            memory.pssMiB = kib / 1024;
        } else if (key == "Private_Clean:" || key == "Private_Dirty:") {
            // The kernel lists clean and dirty private pages apart, so the two are summed: 1024 kB
            // clean and 3072 kB dirty give 4 MiB.
            memory.ussMiB += kib / 1024;
        }
    }
    return memory;
}

CpuUse Target::cpu() const {
    CpuUse use;
    const std::string base = "/proc/" + std::to_string(pid_);
    {
        std::ifstream stat(base + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // Fields after the command's name, which is in parentheses and may hold blanks.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        // The first field after the name is number 3, the process state, so the count starts
        // there; utime is 14 and stime 15.
        for (int number = 3; fields >> field; ++number) {
            if (number == 14) {
                utime = std::stod(field);
            } else if (number == 15) {
                stime = std::stod(field);
                break;
            }
        }
        // With 100 ticks a second, 12 user and 3 system ticks give 150 ms, in steps of 10 ms.
        use.ticksMs = (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
    // The folder lists the threads that exist now. One that has ended is missing from runMs and
    // switches, though its time remains in ticksMs.
    if (DIR* tasks = opendir((base + "/task").c_str())) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string task = base + "/task/" + entry->d_name;
            std::ifstream schedstat(task + "/schedstat");
            double runNs = 0;
            if (schedstat >> runNs) {
                use.runMs += runNs / 1e6;
            }
            std::ifstream status(task + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                    line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                    use.switches += std::stol(line.substr(line.find(':') + 1));
                }
            }
        }
        closedir(tasks);
    }
    return use;
}

void Target::dumpCounts() const {
    const std::string command =
        "callgrind_control --dump " + std::to_string(pid_) + " >/dev/null 2>&1";
    // The call waits for the command to finish. A failure is only reported, and the run goes on.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "callgrind_control failed for %d\n", pid_);
    }
}

// With WNOHANG this returns at once, with 0 it waits. A process can be reaped only once, so
// exited_ guards against a second waitpid and status_ keeps the answer.
bool Target::reap(int options) {
    if (!exited_ && waitpid(pid_, &status_, options) == pid_) {
        exited_ = true;
    }
    return exited_;
}

// Meaningful only after reap has returned true, since the initial status_ of 0 would read as a
// normal exit.
std::string Target::howItEnded() const {
    if (WIFSIGNALED(status_)) {
        const int signal = WTERMSIG(status_);
        return "the program was killed by signal " + std::to_string(signal) + " (" +
               strsignal(signal) + ")";
    }
    return "the program exited with status " + std::to_string(WEXITSTATUS(status_));
}

// waitpid has no time limit of its own, so this polls every 2 ms, and the end may be noticed that
// much late.
bool Target::waitForExit(double timeoutMs) {
    const double deadline = now() + timeoutMs;
    while (now() < deadline) {
        if (reap(WNOHANG)) {
            return true;
        }
        usleep(2000);
    }
    return false;
}

void Target::throwIfEnded(const std::string& when) {
    if (reap(WNOHANG)) {
        throw std::runtime_error(howItEnded() + " " + when);
    }
}

void Target::throwIfKilled(const std::string& when) const {
    // This does not look at the process itself: it relies on an earlier waitForExit or
    // throwIfEnded having reaped it.
    if (exited_ && WIFSIGNALED(status_)) {
        throw std::runtime_error(howItEnded() + " " + when);
    }
}

} // namespace bench
