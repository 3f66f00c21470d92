// Feeds arbitrary bytes through the frame decoder and the sample router with
// an arbitrary acquisition block. Checks that nothing is ever stored outside
// slots 0..9 or past position 60999, and that the reader's batched loop
// gives exactly what DecodeByte gives byte by byte.
#include "link/FrameDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The stream starts after these eight header bytes, seven read by prepare and the eighth giving
// the repeat count.
constexpr std::size_t kHeader = 8;

// Two sides get the same bytes: one decoded byte by byte, one in batches.
struct Side {
    qv::core::Workspace workspace;
    qv::link::FrameDecoder decoder;
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Header: mode, budget, offset, trigger and start force, slot, force factor, repeats.
void prepare(Side& side, const uint8_t* header)
{
    static constexpr int32_t modes[] = { 1, 2, 4, 0, 3 };
    auto& ws = side.workspace;
    auto& block = ws.testControl;
    block.mode = modes[header[0] % 5];
    // Bytes 0x10 and 0xFF give the int16 0xFF10, which is -240, times 4 is -960; checkInvariants
    // skips its budget bound for a negative budget.
    block.budget = static_cast<int16_t>(header[1] | header[2] << 8) * 4;
    block.offset = static_cast<int8_t>(header[3]) * 40;
    block.triggerRequest = header[4] & 1;
    block.startForce = ((header[4] >> 1) & 0x3F) * 40;
    block.store = (header[4] & 0x80) ? &ws.weighingStore : &ws.record.samples;
    // The int8 remainder lies in -13..13, so the slot lies in -15..11 and reaches numbers outside
    // 0..9: byte 200 is -56, remainder 0, slot -2.
    ws.record.attemptCount = static_cast<int8_t>(header[5]) % 14 - 2;
    ws.settings.currentCalibration.forceFactor
        = static_cast<float>(static_cast<int8_t>(header[6])) / 8.0f;
    block.storedCount = 0;
    block.stopped = 0;
    block.liveForce = 0;
    block.liveSpeed = 0;
    block.triggerArmed = block.triggerRequest != 0 ? 1 : 0;
    // The sides are static and reused, so the decoder's state from the previous input is cleared
    // here.
    side.decoder.position = 0;
    side.decoder.resynchronising = false;
    side.decoder.framesDecoded = 0;
    side.decoder.framingErrors = 0;
}

void checkInvariants(const Side& side)
{
    const auto& block = side.workspace.testControl;
    const int32_t k = block.storedCount.load();
    check(side.decoder.position >= 0 && side.decoder.position <= 3);
    check(k >= 0 && k <= qv::core::SampleStore::kChannelLength);
    if (block.mode != qv::core::CaptureMode && block.mode != qv::core::RecordMode)
        check(k == 0);
    else if (block.budget >= 0)
        check(k <= block.budget + 1);
    const int32_t slot = side.workspace.record.attemptCount.load();
    // A slot outside 0..9 must leave nothing stored.
    if (slot < 0 || slot > 9)
        check(k == 0);
}

void checkSame(const Side& a, const Side& b, bool samplesToo)
{
    const auto& x = a.workspace.testControl;
    const auto& y = b.workspace.testControl;
    check(a.decoder.position == b.decoder.position);
    check(a.decoder.framesDecoded.load() == b.decoder.framesDecoded.load());
    check(a.decoder.framingErrors.load() == b.decoder.framingErrors.load());
    check(x.storedCount.load() == y.storedCount.load() && x.stopped.load() == y.stopped.load()
        && x.triggerArmed.load() == y.triggerArmed.load()
        && x.liveForce.load() == y.liveForce.load() && x.liveSpeed.load() == y.liveSpeed.load());
    const int32_t slot = a.workspace.record.attemptCount.load();
    // Samples are compared only after the last repeat, only for a slot in 0..9, and only over the
    // first k stored.
    if (samplesToo && slot >= 0 && slot <= 9 && x.storedCount.load() > 0) {
        const int32_t k = x.storedCount.load();
        check(std::equal(x.store->force(slot), x.store->force(slot) + k, y.store->force(slot)));
        check(std::equal(x.store->speed(slot), x.store->speed(slot) + k, y.store->speed(slot)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    // Allocated once and reused for every input, which is why prepare resets each field.
    static auto* byteWise = new Side;
    static auto* batched = new Side;
    prepare(*byteWise, data);
    prepare(*batched, data);
    // Replaying the stream reaches the 61000-pair limit; most inputs play once.
    const int repeats = (data[7] & 0x80) ? 1 + (data[7] & 63) : 1;
    const uint8_t* bytes = data + kHeader;
    const std::size_t count = size - kHeader;

    for (int r = 0; r < repeats; ++r) {
        for (std::size_t i = 0; i < count; ++i)
            qv::link::DecodeByte(
                byteWise->decoder, byteWise->workspace, byteWise->workspace.testControl, bytes[i]);
        // Reads end anywhere: split the batch at a point the input chooses.
        const std::size_t split = count == 0 ? 0 : (r * 7 + bytes[0]) % count;
        // With count 10, bytes[0] 23 and r 1, split is (7 + 23) % 10 = 0, so the first batch is
        // empty.
        qv::link::DecodeBytes(
            batched->decoder, batched->workspace, batched->workspace.testControl, bytes, split);
        qv::link::DecodeBytes(batched->decoder, batched->workspace, batched->workspace.testControl,
            bytes + split, count - split);
        checkInvariants(*byteWise);
        checkSame(*byteWise, *batched, r + 1 == repeats);
    }
    // Holds decoded frames to at most one per four bytes fed, rounded down: 9 bytes once allows 2.
    check(byteWise->decoder.framesDecoded.load() <= static_cast<int64_t>(count * repeats / 4));
    return 0;
}
