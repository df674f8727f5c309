/*
 * Carries the figures of each benchmark into a closing table with goals. report() stores them as
 * counters of the running state, with the unit as its label; ReportRuns gets them back from the
 * benchmark library and files them by name; print() and hasErrors() read what was filed, so they
 * belong after the runs. Failures and skips both travel as error messages, and a prefix tells them
 * apart.
 */
#include "figuretable.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {
// NaN stands for a counter that was not set; number() prints it as a dash, and comparisons with it
// are false.
double counter(const std::map<std::string, double> &counters, const char *name)
{
    const auto it = counters.find(name);
    return it == counters.end() ? std::nan("") : it->second;
}

std::string number(double value, const std::string &unit = std::string())
{
    if (std::isnan(value))
        return "-";
    std::ostringstream text;
    // Two decimals below 10 and one from there on: 9.5 becomes 9.50 and 12.34 becomes 12.3. The
    // choice is made before rounding, so 9.999 becomes 10.00.
    text << std::fixed << std::setprecision(std::fabs(value) < 10 ? 2 : 1) << value;
    if (!unit.empty())
        text << ' ' << unit;
    return text.str();
}
} // namespace

void FigureTable::report(benchmark::State &state, double ours, double floor, double goal,
                         GoalOn goalOn, const char *unit)
{
    state.counters["ours"] = ours;
    // A caller without a floor or a goal passes NaN, and the counters that depend on it are left
    // out.
    if (!std::isnan(floor)) {
        state.counters["floor"] = floor;
        state.counters["ratio"] = ours / floor;
    }
    if (!std::isnan(goal)) {
        state.counters["goal"] = goal;
        // Counters hold numbers, so the kind of goal is stored as one and cast back in met() and
        // print().
        state.counters["goal_on"] = goalOn;
    }
    state.SetLabel(unit);
}

void FigureTable::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // With repetitions the median stands for the figure.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
            continue;
        // The bare name, without additions such as the number of iterations, so repeated runs and
        // their median share one figure.
        const std::string name = run.run_name.function_name;
        // m_order remembers names in the order they first came, which is the order of the rows in
        // print().
        if (m_figures.find(name) == m_figures.end())
            m_order.push_back(name);
        Figure &figure = m_figures[name];
        figure.unit = run.report_label;
        // A later run of the same name replaces the earlier one entirely, so the median, reported
        // after the single repetitions, is what remains.
        figure.counters.clear();
        for (const auto &entry : run.counters)
            figure.counters[entry.first] = entry.second.value;
        figure.error = run.error_occurred ? run.error_message : std::string();
    }
}

bool FigureTable::met(const Figure &figure) const
{
    const double goal = counter(figure.counters, "goal");
    // Must come before the cast below: report() sets goal_on together with goal, so past this
    // check the cast does not meet NaN.
    if (std::isnan(goal) || !figure.error.empty())
        return false;
    switch (static_cast<GoalOn>(static_cast<int>(counter(figure.counters, "goal_on")))) {
    case RatioAtMost:
        // If no floor was given the ratio is NaN, the comparison is false and the goal counts as
        // missed.
        return counter(figure.counters, "ratio") <= goal;
    case OursAtMost:
        return counter(figure.counters, "ours") <= goal;
    case OursBelow:
        return counter(figure.counters, "ours") < goal;
    }
    return false;
}

namespace {
// Written by skip() and looked for by isSkipped(), so both have to use this one constant.
const std::string SkippedMark = "skipped: ";

bool isSkipped(const std::string &error)
{
    return error.compare(0, SkippedMark.size(), SkippedMark) == 0;
}
} // namespace

void FigureTable::skip(benchmark::State &state, const std::string &reason)
{
    // The library sees a skip as an error as well; the mark is what keeps it out of hasErrors().
    state.SkipWithError((SkippedMark + reason).c_str());
}

void FigureTable::fail(benchmark::State &state, Side side, const std::string &reason)
{
    // Indexed by Side, so the texts must stand in the order of its values.
    static const char *const Failed[] = {"ours failed: ", "floor failed: ", "ours and floor failed: "};
    state.SkipWithError((Failed[side] + reason).c_str());
}

bool FigureTable::hasErrors() const
{
    for (const auto &entry : m_figures) {
        if (!entry.second.error.empty() && !isSkipped(entry.second.error))
            return true;
    }
    return false;
}

void FigureTable::print(std::ostream &out) const
{
    struct Row
    {
        std::string cells[6];
    };
    std::vector<Row> rows;
    // The headings are a row like the others, so they count towards the column widths.
    rows.push_back({{"figure", "ours", "floor", "ratio", "goal", "met"}});
    for (const std::string &name : m_order) {
        const Figure &figure = m_figures.at(name);
        Row row;
        row.cells[0] = name;
        // Has to be asked before the general error case, since a skipped figure has an error text
        // too.
        if (isSkipped(figure.error)) {
            row.cells[1] = figure.error;
            row.cells[5] = "-";
            rows.push_back(row);
            continue;
        }
        if (!figure.error.empty()) {
            // Not a missed goal: there is no figure at all.
            row.cells[1] = figure.error;
            row.cells[5] = "NOT MEASURED";
            rows.push_back(row);
            continue;
        }
        row.cells[1] = number(counter(figure.counters, "ours"), figure.unit);
        row.cells[2] = number(counter(figure.counters, "floor"), figure.unit);
        row.cells[3] = number(counter(figure.counters, "ratio"));
        const double goal = counter(figure.counters, "goal");
        if (std::isnan(goal)) {
            row.cells[4] = "-";
            row.cells[5] = "-";
        } else {
            switch (static_cast<GoalOn>(static_cast<int>(counter(figure.counters, "goal_on")))) {
            case RatioAtMost:
                row.cells[4] = "ratio <= " + number(goal);
                break;
            case OursAtMost:
                row.cells[4] = "ours <= " + number(goal, figure.unit);
                break;
            case OursBelow:
                row.cells[4] = "ours < " + number(goal, figure.unit);
                break;
            }
            row.cells[5] = met(figure) ? "yes" : "no";
        }
        rows.push_back(row);
    }

    // Each column is as wide as its longest cell, so a long error text widens the column of our
    // figures for all rows.
    size_t widths[6] = {};
    for (const Row &row : rows) {
        for (int i = 0; i < 6; ++i)
            widths[i] = std::max(widths[i], row.cells[i].size());
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int i = 0; i < 6; ++i) {
            out << std::left << std::setw(static_cast<int>(widths[i])) << rows[r].cells[i];
            out << (i < 5 ? " | " : "\n");
        }
        // The rule under the headings uses the same widths, and its joints are three characters
        // wide like those of the rows, so the bars line up.
        if (r == 0) {
            for (int i = 0; i < 6; ++i)
                out << std::string(widths[i], '-') << (i < 5 ? "-|-" : "\n");
        }
    }
    int notMeasured = 0;
    for (const auto &entry : m_figures) {
        // The same test as in hasErrors(), so the closing line appears exactly when that returns
        // true.
        if (!entry.second.error.empty() && !isSkipped(entry.second.error))
            ++notMeasured;
    }
    if (notMeasured > 0)
        out << notMeasured << (notMeasured == 1 ? " figure was" : " figures were")
            << " not measured (NOT MEASURED above): the run failed.\n";
}
