// Decoder plus router throughput beside a plain loop that only checks the
// marker bits of the same bytes, and beside the same bytes decoded one call
// per byte.
#include "link/FrameDecoder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// One frame per sample of a channel.
constexpr int kFrames = qv::core::SampleStore::kChannelLength; // one full slot

std::vector<uint8_t> stream(double corruptFraction)
{
    // Fixed seed: every benchmark with the same fraction decodes the same bytes.
    std::mt19937 random(5);
    std::vector<uint8_t> bytes;
    // Room for four bytes a frame.
    bytes.reserve(std::size_t { kFrames } * 4);
    for (int i = 0; i < kFrames; ++i)
        for (uint8_t b :
            qv::link::encodeFrame(148 + int(random() % 3000), 300 + int(random() % 50)))
            bytes.push_back(b);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Each byte is replaced independently with probability corruptFraction; at 0.0 no byte
    // changes, and a replacement may equal the old byte.
    for (auto& b : bytes)
        if (chance(random) < corruptFraction)
            b = static_cast<uint8_t>(random());
    return bytes;
}

void MarkerCheckLoop(benchmark::State& state)
{
    const auto bytes = stream(0.0);
    for (auto _ : state) {
        int position = 0;
        int64_t inStep = 0;
        for (uint8_t b : bytes) {
            // position walks the four expected markers. A mismatch restarts at the first, so after
            // a lost byte nothing is counted until a byte matches marker 0.
            if ((b & qv::link::kMarkerMask) == qv::link::kFrameMarkers[std::size_t(position)]) {
                position = (position + 1) & 3;
                ++inStep;
            } else {
                position = 0;
            }
        }
        benchmark::DoNotOptimize(inStep);
    }
    // Throughput is bytes scanned per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The reader's way, a whole read at once; with `byteByByte` the plain way
// of the same bytes, one call per byte.
void decodeAndRoute(benchmark::State& state, int32_t mode, double corruptFraction, bool byteByByte)
{
    const auto bytes = stream(corruptFraction);
    auto workspace = std::make_unique<qv::core::Workspace>();
    auto& block = workspace->testControl;
    block.mode = mode;
    block.budget = kFrames - 1;
    block.store = &workspace->record.samples;
    block.offset = 148;
    workspace->record.attemptCount = 3;
    qv::link::FrameDecoder decoder;
    int64_t stored = 0;
    for (auto _ : state) {
        // Both are reset every pass, so each pass counts its stored pairs from zero; the decoder
        // itself carries over between passes.
        block.storedCount.store(0);
        block.stopped.store(0);
        if (byteByByte)
            for (uint8_t b : bytes)
                qv::link::DecodeByte(decoder, *workspace, block, b);
        else
            qv::link::DecodeBytes(decoder, *workspace, block, bytes.data(), bytes.size());
        stored += block.storedCount.load();
        // Keeps the stores to the block and workspace from being elided.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["pairs_stored_per_pass"]
        = benchmark::Counter(double(stored) / double(state.iterations()));
    // framesDecoded accumulates over all passes, so kIsRate divides the whole total by the whole
    // time.
    state.counters["frames_per_second"]
        = benchmark::Counter(double(decoder.framesDecoded.load()), benchmark::Counter::kIsRate);
}

// Named wrappers, so the captured benchmark names say which way the bytes are fed.
void DecodeAndRoute(benchmark::State& state, int32_t mode, double corruptFraction)
{
    decodeAndRoute(state, mode, corruptFraction, false);
}

void DecodeByteByByte(benchmark::State& state, int32_t mode, double corruptFraction)
{
    decodeAndRoute(state, mode, corruptFraction, true);
}

BENCHMARK(MarkerCheckLoop);
BENCHMARK_CAPTURE(DecodeAndRoute, record_every_pair, qv::core::RecordMode, 0.0);
BENCHMARK_CAPTURE(DecodeAndRoute, live_values, qv::core::LiveMode, 0.0);
BENCHMARK_CAPTURE(DecodeAndRoute, record_one_percent_garbage, qv::core::RecordMode, 0.01);
BENCHMARK_CAPTURE(DecodeByteByByte, record_every_pair, qv::core::RecordMode, 0.0);
BENCHMARK_CAPTURE(DecodeByteByByte, record_one_percent_garbage, qv::core::RecordMode, 0.01);

} // namespace

BENCHMARK_MAIN();
