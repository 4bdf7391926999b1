// SPDX-License-Identifier: MIT
// The program under measurement: started with a small fixed environment, read from
// outside through /proc, and waited for when it ends.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

struct Memory {
    double rssMiB = 0;
    double pssMiB = 0;
    double ussMiB = 0; // pages of its own alone: what others sharing its libraries do not change
};

struct CpuUse {
    double ticksMs = 0; // user + system time from /proc/PID/stat, all threads
    double runMs = 0;   // time on a CPU from each thread's schedstat, finer grained
    long switches = 0;  // context switches of all threads: each is a wake-up
};

class Target {
public:
    // Starts `program` on `display`, with `extra` (NAME=VALUE) added to its small
    // environment, under callgrind writing to `callgrindOut` if that is not empty.
    // execTime() is taken in the child just before it calls exec.
    Target(const std::string& program, const std::string& display,
           const std::vector<std::string>& extra, const std::string& callgrindOut = {});
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    pid_t pid() const { return pid_; }
    double execTime() const { return execTime_; }

    Memory memory() const;
    CpuUse cpu() const;
    // Has callgrind write what it has counted since the last dump.
    void dumpCounts() const;
    // Waits up to `timeoutMs` for the process to end; false if it has not.
    bool waitForExit(double timeoutMs);
    // Throws, saying how and `when`, if the process has ended (without waiting): a run
    // whose program crashed stops at once instead of waiting out its timeouts.
    void throwIfEnded(const std::string& when);
    // Throws, saying how and `when`, if the process ended on a signal, not by exiting.
    void throwIfKilled(const std::string& when) const;

private:
    bool reap(int options);
    std::string howItEnded() const;

    pid_t pid_ = -1;
    double execTime_ = 0;
    bool exited_ = false;
    int status_ = 0; // from waitpid, once exited_
};

} // namespace bench
