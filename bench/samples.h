#ifndef SAMPLES_H
#define SAMPLES_H

#include <vector>

// Timings or sizes of one figure; the median keeps a stray slow run on a
// shared machine from moving the figure.
class Samples
{
public:
    void add(double value);
    double median() const;
    bool isEmpty() const;

private:
    std::vector<double> m_values;
};

#endif
