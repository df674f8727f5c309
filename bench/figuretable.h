#ifndef FIGURETABLE_H
#define FIGURETABLE_H

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Shows the usual console report and keeps every figure, so that the run
// ends with one table: figure, ours, floor, ratio, goal, met.
//
// A benchmark reports its figure through counters: "ours" and "floor" in the
// unit named by its label, "ratio" = ours / floor, and the goal as "goal"
// with "goal_on" saying what it bounds (see GoalOn).
class FigureTable : public benchmark::ConsoleReporter
{
public:
    enum GoalOn { RatioAtMost = 0, OursAtMost = 1, OursBelow = 2 };
    // The side of a figure whose measurement failed.
    enum Side { Ours, Floor, Both };

    void ReportRuns(const std::vector<Run> &runs) override;

    void print(std::ostream &out) const;
    // Whether a benchmark could not measure its figure. A missed goal is a
    // finding, not an error.
    bool hasErrors() const;

    // Sets the counters of one figure on `state`.
    static void report(benchmark::State &state, double ours, double floor, double goal,
                       GoalOn goalOn, const char *unit);
    // A figure without a floor or without a goal: pass NaN.
    // A figure this machine cannot measure: shown with the reason, no error.
    static void skip(benchmark::State &state, const std::string &reason);
    // A figure that could not be measured because `side` failed: marked in
    // the table with the reason, and an error of the run.
    static void fail(benchmark::State &state, Side side, const std::string &reason);

private:
    struct Figure
    {
        std::string unit;
        std::map<std::string, double> counters;
        std::string error;
    };
    bool met(const Figure &figure) const;

    std::vector<std::string> m_order;
    std::map<std::string, Figure> m_figures;
};

#endif
