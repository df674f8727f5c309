/*
 * Collects values and computes their median from a sorted copy, leaving the collection in the
 * order it was added.
 */
#include "samples.h"

#include <algorithm>
#include <cmath>

void Samples::add(double value)
{
    m_values.push_back(value);
}

double Samples::median() const
{
    // NaN, because 0 could pass for a measurement.
    if (m_values.empty())
        return std::nan("");
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return sorted[middle];
    // For 1, 2, 3, 4 this is (2 + 3) / 2 = 2.5.
    return (sorted[middle - 1] + sorted[middle]) / 2.0;
}

bool Samples::isEmpty() const
{
    return m_values.empty();
}
