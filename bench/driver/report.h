// SPDX-License-Identifier: MIT
// The figures of a benchmark run: samples per figure and program, printed as median,
// min and max, with the first program's median as a ratio to the second's.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

class Report {
public:
    explicit Report(std::vector<std::string> programs) : programs_(std::move(programs)) {}

    // Figures print in the order of their first sample.
    void add(const std::string& figure, const std::string& unit, std::size_t program, double value);
    void print() const;

private:
    struct Figure {
        std::string name;
        std::string unit;
        std::map<std::size_t, std::vector<double>> samples;
    };
    std::vector<std::string> programs_;
    std::vector<Figure> figures_;
};

} // namespace bench
