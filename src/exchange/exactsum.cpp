#include "exchange/exactsum.h"

#include <cmath>

namespace zorbis {

// Shewchuk's adaptive-precision addition: the partials hold the sum exactly,
// each addition splits into the rounded result and its exact error.
void ExactSum::add(double x)
{
    if (!std::isfinite(x)) {
        m_special += x;
        m_hasSpecial = true;
        return;
    }
    // Most sums are of whole numbers that add up exactly: one partial then
    // stays one, without the general loop's reshuffle.
    if (m_partials.size() == 1) {
        double &y = m_partials.front();
        const double hi = x + y;
        const double big = std::fabs(x) < std::fabs(y) ? y : x;
        const double small = std::fabs(x) < std::fabs(y) ? x : y;
        if (small - (hi - big) == 0) {
            y = hi;
            return;
        }
    }
    std::size_t kept = 0;
    for (double y : m_partials) {
        if (std::fabs(x) < std::fabs(y))
            std::swap(x, y);
        const double hi = x + y;
        const double lo = y - (hi - x);
        if (lo != 0)
            m_partials[kept++] = lo;
        x = hi;
    }
    m_partials.resize(kept);
    m_partials.push_back(x);
}

double ExactSum::value() const
{
    if (m_hasSpecial)
        return m_special;
    std::size_t n = m_partials.size();
    if (n == 0)
        return 0;
    double hi = m_partials[--n];
    double lo = 0;
    // Add from the largest down until the rest cannot change the result.
    while (n > 0) {
        const double x = hi;
        const double y = m_partials[--n];
        hi = x + y;
        const double yr = hi - x;
        lo = y - yr;
        if (lo != 0)
            break;
    }
    // Half-way between two doubles: the partials below decide the direction.
    if (n > 0 && ((lo < 0 && m_partials[n - 1] < 0) || (lo > 0 && m_partials[n - 1] > 0))) {
        const double y = lo * 2;
        const double x = hi + y;
        const double yr = x - hi;
        if (y == yr)
            hi = x;
    }
    return hi;
}

void ExactSum::clear()
{
    m_partials.clear();
    m_special = 0;
    m_hasSpecial = false;
}

} // namespace zorbis
