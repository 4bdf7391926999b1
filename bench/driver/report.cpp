// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// Gathers samples under a figure name and a program index, and prints one table row per figure.
// Report::add only appends; the arithmetic waits for Report::print, which reduces a copy of each
// sample list to a Summary and formats that as a cell. A count of 0 marks a Summary without
// samples, since its zero median could also be a real reading.
struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    std::size_t count = 0;
};

Summary summarise(std::vector<double> values) {
    Summary summary;
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Samples 1, 2, 9 give values[1] = 2; samples 1, 2, 4, 9 give (2 + 4) / 2 = 3.
    summary.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    summary.min = values.front();
    summary.max = values.back();
    summary.count = n;
    return summary;
}

std::string cell(const Summary& summary) {
    if (summary.count == 0) {
        return "-";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.2f [%.2f, %.2f]", summary.median, summary.min, summary.max);
    return text;
}

} // namespace

void Report::add(const std::string& figure, const std::string& unit, std::size_t program,
                 double value) {
    auto found = std::find_if(figures_.begin(), figures_.end(),
                              [&](const Figure& f) { return f.name == figure; });
    if (found == figures_.end()) {
        figures_.push_back({figure, unit, {}});
        // Taken afresh because push_back may move the elements and invalidate the old iterator.
        found = figures_.end() - 1;
    }
    found->samples[program].push_back(value);
}

void Report::print() const {
    std::printf("%-44s %-8s", "figure", "unit");
    for (const std::string& program : programs_) {
        std::printf(" %-30s", (program + " median [min, max]").c_str());
    }
    std::printf(" %s\n", "ratio");
    for (const Figure& figure : figures_) {
        std::printf("%-44s %-8s", figure.name.c_str(), figure.unit.c_str());
        std::vector<Summary> summaries;
        for (std::size_t program = 0; program < programs_.size(); ++program) {
            const auto found = figure.samples.find(program);
            summaries.push_back(found == figure.samples.end() ? Summary{}
                                                              : summarise(found->second));
            std::printf(" %-30s", cell(summaries.back()).c_str());
        }
        // Needs samples from both programs and a divisor above zero, as an idle reading can have a
        // median of 0. Medians of 30 and 20 print as 1.50x.
        if (summaries.size() == 2 && summaries[0].count && summaries[1].count &&
            summaries[1].median > 0) {
            std::printf(" %.2fx", summaries[0].median / summaries[1].median);
        } else {
            std::printf(" -");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace bench
