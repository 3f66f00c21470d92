/*
 * Builds the synthetic measurements the tests share. A SyntheticAttempt turns a baseline plus
 * half-sine pushes and ripples, given in N, into raw force through kForceFactor, with seeded
 * uniform noise. syntheticMeasurement gives such attempts the matching calibration, and
 * syntheticWorkspace and throughMeasurementFile turn the result into a workspace, the second after
 * a write and read of a real file. The other builders start from labMeasurement or from an empty
 * measurement and fill whole channels from formulas.
 */
#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "results/MeasurementFile.h"

#include <algorithm>
#include <random>
#include <string>

using qv::core::SampleStore;

SyntheticAttempt& SyntheticAttempt::regular(
    double firstOnset, double cycle, double length, double height)
{
    // Onsets start at firstOnset and step by cycle while they lie inside the attempt. With 10000
    // samples, regular(100, 750, 400, 300) gives onsets 100, 850, …, 9850, fourteen pushes, and
    // the last one runs past the end.
    for (double t = firstOnset; t < samples; t += cycle)
        pushes.push_back({ t, length, height });
    return *this;
}

AttemptSamples SyntheticAttempt::raw(uint32_t seed) const
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-noise, noise);
    AttemptSamples attempt { samples, {}, channel(samples + 1, [](int32_t) { return kSpeedRaw; }) };
    // in sample order: the noise is one draw after the other
    attempt.force = channel(samples + 1, [&](int32_t i) {
        double f = baseline;
        for (const HalfSine& p : pushes)
            f += p.at(i);
        for (const HalfSine& r : ripples)
            f += r.at(i);
        // Force in N divided by the factor gives raw units: a baseline of 700 becomes about 713.6,
        // plus noise in [-3, 3], then rounded.
        return int32_t(std::lround(f / kForceFactor + uniform(random)));
    });
    return attempt;
}

SyntheticMeasurement syntheticMeasurement(
    const std::vector<SyntheticAttempt>& attempts, int32_t testDateTime)
{
    SyntheticMeasurement m;
    m.testDateTime = testDateTime;
    m.calibration
        = { 0.0f, SyntheticAttempt::kForceFactor, 10, 50, SyntheticAttempt::kSpeedFactor };
    // Attempt a draws its noise from seed a + 1, so the same attempts always give the same samples
    // while each attempt's noise differs.
    for (std::size_t a = 0; a < attempts.size(); ++a)
        m.attempts.push_back(attempts[a].raw(uint32_t(a + 1)));
    return m;
}

std::unique_ptr<qv::core::Workspace> syntheticWorkspace(
    const std::vector<SyntheticAttempt>& attempts)
{
    return syntheticMeasurement(attempts).workspace();
}

std::unique_ptr<qv::core::Workspace> throughMeasurementFile(
    const std::vector<SyntheticAttempt>& attempts)
{
    TempDir dir;
    const auto path = syntheticMeasurement(attempts).write(dir / "attempts.qvd");
    auto read = std::make_unique<qv::core::Workspace>();
    CollectingReporter reporter;
    // The result is null both when writing failed, which leaves an empty path, and when the reader
    // refused the file. The reporter's messages are discarded.
    if (path.empty() || !qv::results::readMeasurementFile(path, *read, reporter))
        return nullptr;
    return read;
}

SyntheticMeasurement labMeasurement()
{
    SyntheticMeasurement m;
    m.calibration.speedFactor = 360.0f;
    m.testDateTime = 1300000000;
    m.subject.name = "Family Given";
    return m;
}

namespace {

// At the speed factor 360 set in labMeasurement, raw 120 is the 3 km/h named in the header.
constexpr int32_t kThreeKmh = 120;

std::vector<int32_t> steady(int32_t length, int32_t raw)
{
    return std::vector<int32_t>(std::size_t(length), raw);
}

} // namespace

SyntheticMeasurement waveMeasurement(int attempts, int32_t samples)
{
    SyntheticMeasurement m = labMeasurement();
    for (int a = 0; a < attempts; ++a)
        m.attempts.push_back({ samples,
            channel(samples + 1,
                [a](int32_t i) { return int32_t(500 + 300 * std::sin(i / (300.0 + 100 * a))); }),
            steady(samples + 1, kThreeKmh) });
    return m;
}

SyntheticMeasurement pushMeasurement(
    const std::vector<int32_t>& firstPushes, int32_t samples, int32_t peak)
{
    SyntheticMeasurement m = labMeasurement();
    for (const int32_t first : firstPushes)
        m.attempts.push_back({ samples,
            channel(samples + 1,
                [=](int32_t i) {
                    // The i >= first guard matters because % of a negative difference is negative
                    // and would pass phase < 250. With first = 100, samples 100..349 push,
                    // 350..699 rest, and the next push starts at 700.
                    const int32_t phase = (i - first) % 600;
                    const bool pushing = i >= first && phase < 250;
                    return pushing
                        ? 300 + int32_t(peak * std::sin(std::numbers::pi * phase / 250.0))
                        : 300;
                }),
            steady(samples + 1, kThreeKmh) });
    return m;
}

SyntheticMeasurement forceRows(const std::vector<int32_t>& forces, float forceFactor)
{
    SyntheticMeasurement m = labMeasurement();
    m.calibration.forceFactor = forceFactor;
    std::vector<int32_t> force = forces;
    // A trailing zero gives the force channel count + 1 values, matching the speed channel built
    // below.
    force.push_back(0);
    const auto count = int32_t(forces.size());
    m.attempts.push_back({ count, force, steady(count + 1, 20) });
    return m;
}

SyntheticMeasurement strokeMeasurement(int attempts, int level)
{
    constexpr int32_t samples = 6000;
    SyntheticMeasurement m = labMeasurement();
    for (int a = 0; a < attempts; ++a)
        m.attempts.push_back({ samples,
            channel(samples + 1,
                [=](int32_t i) {
                    const double stroke = std::sin(i * 3.14159 / 500.0);
                    // Only the positive half of each 1000-sample sine counts, so force rests at
                    // 100 raw. For example, level 1 in attempt 0 peaks at 100 + 540 = 640.
                    return int32_t(100 + (400 + 40 * level + 10 * a) * std::max(0.0, stroke));
                }),
            steady(samples + 1, kThreeKmh) });
    return m;
}

SyntheticMeasurement formulaMeasurement(int attempts, int32_t sampleCount, int32_t seed)
{
    SyntheticMeasurement m;
    for (int a = 0; a < attempts; ++a)
        m.attempts.push_back({ sampleCount - a,
            channel(SampleStore::kChannelLength,
                [=](int32_t i) { return (seed * 7 + a * 131 + i * 17) % 4096 - 148; }),
            channel(SampleStore::kChannelLength,
                [=](int32_t i) { return 200 + (seed * 3 + a * 29 + i * 13) % 3000; }) });
    m.testDateTime = 1299506709 + seed;
    m.calibration = { 150.0f + float(seed), 2.5f, 10, 50, 360.0f };
    m.bodyWeight = 70.5f + float(seed);
    m.subject = { "Subject " + std::to_string(seed), 1, 33, 180 + seed, 75, "first", "", "third" };
    return m;
}

SyntheticMeasurement fullMeasurement(uint32_t seed)
{
    SyntheticMeasurement m;
    m.calibration = { 148.0f, 0.981f, 60, 50, 6000.0f };
    uint32_t noise = seed;
    for (int a = 0; a < qv::core::kMaxAttempts; ++a) {
        // in sample order: the noise is one draw after the other
        m.attempts.push_back({ SampleStore::kChannelLength,
            channel(SampleStore::kChannelLength,
                [&](int32_t i) {
                    const double phase
                        = std::fmod((i + 97 * a + 31 * int32_t(seed - 1)) / 750.0, 1.0);
                    const double push
                        = phase < 0.6 ? 600.0 * std::sin(std::numbers::pi * phase / 0.6) : 0.0;
                    // noise is captured by reference and is not reset between attempts, so all ten
                    // attempts continue one sequence. noise >> 30 is 0..3, so the added noise is
                    // -2..1 raw.
                    noise = noise * 1664525u + 1013904223u;
                    return int32_t(std::lround((700.0 + push) / 0.981)) + int32_t(noise >> 30) - 2;
                }),
            steady(SampleStore::kChannelLength, 333) });
    }
    return m;
}
