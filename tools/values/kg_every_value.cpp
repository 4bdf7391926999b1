// SPDX-License-Identifier: MIT
// Kg against the MPFR reference for every one of the 2^32 single-precision patterns, on
// every core, with the figures printed: how many were checked, how many differed, how
// long it took. Prints the first few that differ; exits non-zero if any did.
//
// Kg computes on its arguments alone and touches nothing of the window, so the threads
// share one window object; each has its own floating-point flags and MPFR variables.
#include "app/frmFunctions.h"
#include "app/project.h"
#include "tests/support/testing.h"
#include "tests/values/value_reference.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t patterns = std::uint64_t{1} << 32;
constexpr std::uint64_t chunk = std::uint64_t{1} << 20;
constexpr std::uint64_t mismatchesShown = 20;

struct Totals {
    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> mismatches{0};
    std::atomic<std::uint64_t> faults{0};
    std::mutex output;
};

void checkChunks(frmFunctions& window, Totals& totals) {
    valuecheck::Reference reference;
    for (std::uint64_t start; (start = totals.nextChunk.fetch_add(chunk)) < patterns;) {
        for (std::uint64_t bits = start; bits < start + chunk; ++bits) {
            const float lbs = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            const valuecheck::Outcome expected = reference.kg(lbs);
            const valuecheck::Outcome actual = valuecheck::kgOf(window, lbs);
            if (expected.kind == valuecheck::Outcome::Kind::FloatingPointError) {
                totals.faults.fetch_add(1, std::memory_order_relaxed);
            }
            if (!valuecheck::same(expected, actual) &&
                totals.mismatches.fetch_add(1) < mismatchesShown) {
                const std::lock_guard lock(totals.output);
                std::printf("Kg(%s) gave %s, expected %s\n", valuecheck::describe(lbs).c_str(),
                            valuecheck::describe(actual).c_str(),
                            valuecheck::describe(expected).c_str());
            }
        }
    }
}

} // namespace

int main() {
    if (!mpfr_buildopt_tls_p()) {
        std::fprintf(stderr, "this MPFR keeps its flags per process, not per thread\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const rt::testing::TestApplication application(kelvarinProject);
    frmFunctions window;

    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Kg over all %llu single-precision patterns on %u threads\n",
                static_cast<unsigned long long>(patterns), threads);
    std::fflush(stdout);

    Totals totals;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back(checkChunks, std::ref(window), std::ref(totals));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    std::printf("checked %llu, floating-point errors expected %llu, mismatches %llu, %.1f s\n",
                static_cast<unsigned long long>(patterns),
                static_cast<unsigned long long>(totals.faults.load()),
                static_cast<unsigned long long>(totals.mismatches.load()), took.count());
    return totals.mismatches.load() == 0 ? 0 : 1;
}
