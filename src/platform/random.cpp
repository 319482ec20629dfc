/*
 * Draws whole numbers from one of two states shared by the whole process: the installed
 * RandomSource when there is one, otherwise a single mt19937. No lock guards either. Until a seed
 * is set the generator starts from its fixed default, so each run would draw the same series.
 */
#include "platform/random.h"

#include <QTime>

#include <random>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

RandomSource& Source() {
    static RandomSource source;
    return source;
}

} // namespace

int Random(int n) {
    if (n <= 0)
        return 0;
    if (Source())
        return Source()(n);
    std::uniform_int_distribution<int> draw(0, n - 1);
    return draw(Generator());
}

void Randomize() {
    bool fixee = false;
    // The flag, not the number, tells whether a seed was given, since 0 is a valid one; unset or
    // unreadable text falls back to the time of day.
    const uint32_t graine = qEnvironmentVariable("TAVODPR_GRAINE").toUInt(&fixee);
    SetRandSeed(fixee ? graine
                      : static_cast<uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));
}

void SetRandSeed(uint32_t seed) {
    Generator().seed(seed);
}

void SetRandomSource(RandomSource source) {
    Source() = std::move(source);
}

RandomScript::RandomScript(std::vector<int> draws) : draws_(std::move(draws)), previous_(Source()) {
    if (draws_.empty())
        throw std::logic_error("RandomScript: no draw given");
    // The source keeps this object's address, so nested scripts must end in reverse order of
    // creation.
    SetRandomSource([this](int n) {
        asked_.push_back(n);
        const int m = draws_[next_];
        next_ = (next_ + 1) % draws_.size();
        if (m < 0 || m >= n)
            throw std::logic_error("RandomScript: draw " + std::to_string(m) + " outside 0.." +
                                   std::to_string(n - 1));
        return m;
    });
}

RandomScript::~RandomScript() {
    SetRandomSource(previous_);
}

} // namespace platform
