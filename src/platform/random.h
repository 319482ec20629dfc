#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A whole number drawn uniformly from 0 to n - 1 (0 when n is not positive,
// as the old run-time gave).
int Random(int n);

// Seeds the generator from the time of day, so that each run draws another
// series. TAVODPR_GRAINE in the environment (a whole number from 0 to
// 4294967295) fixes the seed instead: a test that drives the real program
// from outside then knows the series it will be asked.
void Randomize();
// A fixed seed: the same draws again, for tests of the generator itself.
void SetRandSeed(uint32_t seed);

// The source that Random draws from. A test installs one to choose the
// draws; an empty source restores the generator.
using RandomSource = std::function<int(int n)>;
void SetRandomSource(RandomSource source);

// For tests: gives the listed draws in turn (starting again from the first
// when they run out) and records every n asked for. A listed draw outside
// 0..n-1 is a fault of the test and throws std::logic_error. Restores the
// previous source when it goes out of scope.
class RandomScript {
public:
    explicit RandomScript(std::vector<int> draws);
    ~RandomScript();
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    const std::vector<int>& Asked() const { return asked_; }

private:
    std::vector<int> draws_;
    std::vector<int> asked_;
    size_t next_ = 0;
    RandomSource previous_;
};

} // namespace platform
