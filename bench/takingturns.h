#ifndef TAKINGTURNS_H
#define TAKINGTURNS_H

#include <utility>

// Runs our code and its floor once each per iteration, the other one first
// each time, so that neither always meets the caches the other has warmed.
class TakingTurns
{
public:
    template<typename Ours, typename Floor>
    auto run(Ours ours, Floor floor) -> std::pair<decltype(ours()), decltype(floor())>
    {
        std::pair<decltype(ours()), decltype(floor())> result;
        if (m_oursFirst) {
            result.first = ours();
            result.second = floor();
        } else {
            result.second = floor();
            result.first = ours();
        }
        m_oursFirst = !m_oursFirst;
        return result;
    }

private:
    bool m_oursFirst = true;
};

#endif
