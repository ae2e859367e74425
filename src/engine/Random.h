#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform random integers; tests seed it to make draws repeatable.
class Random {
public:
    Random() : m_engine(std::random_device{}()) {}
    explicit Random(std::uint32_t seed) : m_engine(seed) {}

    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    // An integer in [min, maxExclusive); min itself when the range is empty.
    int Range(int min, int maxExclusive)
    {
        if (maxExclusive <= min)
            return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(m_engine);
    }

private:
    std::mt19937 m_engine;
};

} // namespace engine
