#pragma once

#include <vector>

namespace zorbis {

// A sum of doubles rounded once: the exact sum of the added values, rounded
// to the nearest double (ties to even). It does not depend on the order of
// the values, so a sum of many rows is the same whatever order the engine
// reads them in. Finite values only; a non-finite one makes the sum that
// of plain addition.
class ExactSum
{
public:
    void add(double value);
    double value() const;
    void clear();

private:
    // Non-overlapping partial sums, smallest magnitude first.
    std::vector<double> m_partials;
    double m_special = 0;
    bool m_hasSpecial = false;
};

} // namespace zorbis
