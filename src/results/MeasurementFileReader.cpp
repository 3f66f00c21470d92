#include "CountedString.h"
#include "MeasurementFile.h"
#include "Messages.h"
#include "PairReadTeam.h"
#include "PairSplit.h"
#include "TextDecoding.h"

#include "core/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qv::results {

using core::SampleStore;

namespace {

// Read size of the fields: the pairs are handed to the read team, so a read
// mostly brings a few bytes before the next pairs (and some pairs, which are
// read again by the team).
constexpr std::size_t kChunkSize = std::size_t { 4 } << 10;

// Texts are names and comments; a longer one is not from a measurement.
constexpr std::size_t kLongestText = std::size_t { 16 } << 20;

enum class Verdict { Accepted, PastEnd, Incompatible, ReadError };

// Everything but the samples that an accepted file puts into the workspace.
struct StagedFields {
    core::SubjectDetails subject;
    float bodyWeight = 0.0f;
    core::CalibrationSet calibration;
    int32_t attemptCount = 0;
    std::array<int32_t, core::kMaxAttempts> sampleCount {};
    int32_t testDateTime = 0;
};

} // namespace

// The file's bytes in order: a window over memory, refilled from a file
// descriptor chunk by chunk when there is one. From a file, the pairs go to
// the read team as soon as they are known.
class detail::MeasurementInput {
public:
    explicit MeasurementInput(std::span<const unsigned char> bytes)
        : p_(bytes.data())
        , end_(bytes.data() + bytes.size())
        , remaining_(bytes.size())
    {
    }

    MeasurementInput(
        int fd, std::size_t size, unsigned char* chunk, PairReadTeam::FileRead& pairRead)
        : p_(chunk)
        , end_(chunk)
        , remaining_(size)
        , fd_(fd)
        , chunk_(chunk)
        , pairRead_(&pairRead)
    {
    }

    int error() const { return error_; }
    void setError(int error) { error_ = error; }

    PairReadTeam::FileRead* pairRead() const { return pairRead_; }

    // Bytes the file still holds as far as its size tells.
    std::size_t remaining() const { return remaining_; }

    bool take(unsigned char* out, std::size_t n)
    {
        while (n > 0) {
            if (p_ == end_ && !refill())
                return false;
            const std::size_t k = std::min(n, static_cast<std::size_t>(end_ - p_));
            std::memcpy(out, p_, k);
            consume(k), out += k, n -= k;
        }
        return true;
    }

    // `count` (force, speed) pairs into the two channels; from a file, only
    // handed to the read team.
    bool takePairs(int32_t* force, int32_t* speed, std::size_t count)
    {
        if (pairRead_ != nullptr) {
            handOver(force, speed, count);
            return true;
        }
        if (static_cast<std::size_t>(end_ - p_) / 8 < count)
            return false;
        splitPairs(p_, force, speed, count);
        consume(8 * count);
        return true;
    }

private:
    // From the file position of p_ on, in pieces; the chunk's rest is read
    // again there.
    void handOver(int32_t* force, int32_t* speed, std::size_t count)
    {
        const off_t at = offset_ - (end_ - p_);
        for (std::size_t done = 0; done < count;) {
            const std::size_t k = std::min(count - done, PairReadTeam::kPiecePairs);
            pairRead_->add({ at + static_cast<off_t>(8 * done), k, force + done, speed + done });
            done += k;
        }
        p_ = end_ = chunk_;
        offset_ = at + static_cast<off_t>(8 * count);
        remaining_ -= std::min(remaining_, 8 * count);
    }

    void consume(std::size_t n)
    {
        p_ += n;
        remaining_ -= std::min(remaining_, n);
    }

    bool refill()
    {
        if (fd_ < 0)
            return false;
        for (;;) {
            const ssize_t got = ::pread(fd_, chunk_, kChunkSize, offset_);
            if (got > 0) {
                p_ = chunk_;
                end_ = chunk_ + got;
                offset_ += got;
                return true;
            }
            if (got == 0)
                return false;
            if (errno != EINTR) {
                error_ = errno;
                return false;
            }
        }
    }

    const unsigned char* p_;
    const unsigned char* end_;
    std::size_t remaining_;
    int fd_ = -1;
    unsigned char* chunk_ = nullptr;
    PairReadTeam::FileRead* pairRead_ = nullptr;
    // file position of end_
    off_t offset_ = 0;
    int error_ = 0;
};

namespace {

// Walks the fields in file order, never past the file's end.
class Parser {
public:
    using Input = detail::MeasurementInput;

    Parser(Input& input, const std::string& legacyCodePage)
        : in_(input)
        , legacyCodePage_(legacyCodePage)
    {
    }

    Verdict parse(StagedFields& m, SampleStore& staging)
    {
        // A tag of another length cannot be ours, whatever follows.
        bool wide = false;
        std::size_t units = 0;
        if (!length(units, &wide))
            return verdict();
        if (units != kFormatTag.size())
            return Verdict::Incompatible;
        std::string tag;
        if (!body(tag, units, wide))
            return verdict();
        if (tag != kFormatTag)
            return Verdict::Incompatible;

        if (!text(m.subject.name) || !int32(m.subject.sex) || !int32(m.subject.height)
            || !int32(m.subject.weight) || !text(m.subject.comment1) || !text(m.subject.comment2)
            || !text(m.subject.comment3) || !float32(m.bodyWeight)
            || !float32(m.calibration.forceOffset) || !float32(m.calibration.forceFactor)
            || !int32(m.calibration.testTime) || !int32(m.calibration.startForce)
            || !float32(m.calibration.speedFactor) || !int32(m.attemptCount))
            return verdict();
        if (m.attemptCount < -1 || m.attemptCount > core::kMaxAttempts)
            return Verdict::Incompatible;

        for (int32_t a = 0; a < m.attemptCount; ++a) {
            int32_t& n = m.sampleCount[static_cast<std::size_t>(a)];
            if (!int32(n))
                return verdict();
            if (n < -1 || n > SampleStore::kChannelLength - 1)
                return Verdict::Incompatible;
            const auto pairs = static_cast<std::size_t>(n + 1);
            if (in_.remaining() < 8 * pairs)
                return Verdict::PastEnd;
            if (!in_.takePairs(staging.force(a), staging.speed(a), pairs))
                return verdict();
        }
        if (!int32(m.testDateTime))
            return verdict();
        return Verdict::Accepted;
    }

private:
    Verdict verdict() const
    {
        if (incompatible_)
            return Verdict::Incompatible;
        return in_.error() != 0 ? Verdict::ReadError : Verdict::PastEnd;
    }

    bool int32(int32_t& v)
    {
        unsigned char b[4];
        if (!in_.take(b, 4))
            return false;
        v = core::getInt32(b);
        return true;
    }

    bool float32(float& v)
    {
        unsigned char b[4];
        if (!in_.take(b, 4))
            return false;
        v = core::getFloat32(b);
        return true;
    }

    // Length in the prefix form; `wide` is set by the 16-bit string mark.
    bool length(std::size_t& length, bool* wide)
    {
        unsigned char b[4];
        if (!in_.take(b, 1))
            return false;
        if (b[0] < 0xFF) {
            length = b[0];
            return true;
        }
        if (!in_.take(b, 2))
            return false;
        const uint16_t word = core::getLE16(b);
        if (word == kWidePrefixMark) {
            if (wide == nullptr) {
                incompatible_ = true;
                return false;
            }
            *wide = true;
            return this->length(length, nullptr);
        }
        if (word < 0xFFFF) {
            length = word;
            return true;
        }
        if (!in_.take(b, 4))
            return false;
        length = core::getLE32(b);
        return true;
    }

    bool text(std::string& out)
    {
        bool wide = false;
        std::size_t units = 0;
        return length(units, &wide) && body(out, units, wide);
    }

    bool body(std::string& out, std::size_t units, bool wide)
    {
        const std::size_t size = wide ? 2 * units : units;
        if (in_.remaining() < size)
            return false;
        if (size > kLongestText) {
            incompatible_ = true;
            return false;
        }
        std::string raw(size, '\0');
        if (!in_.take(reinterpret_cast<unsigned char*>(raw.data()), size))
            return false;
        if (wide)
            out = decodeUtf16le({ reinterpret_cast<const unsigned char*>(raw.data()), size });
        else
            out = decodeLegacyText(raw, legacyCodePage_);
        return true;
    }

    Input& in_;
    const std::string& legacyCodePage_;
    bool incompatible_ = false;
};

// Puts an accepted file into the workspace. The staging store holds the
// file's pairs; the two sample buffers change places and what the file
// does not cover is copied back, so the record keeps it as before.
void commit(const StagedFields& m, SampleStore& staging, core::Workspace& workspace)
{
    core::SubjectDetails& subject = workspace.subjectDetails;
    const int32_t age = subject.age;
    subject = m.subject;
    subject.age = age;

    core::MeasurementRecord& record = workspace.record;
    std::swap(record.samples, staging);
    const SampleStore& previous = staging;
    for (int slot = 0; slot < SampleStore::kSlots; ++slot) {
        const int32_t covered
            = slot < m.attemptCount ? m.sampleCount[static_cast<std::size_t>(slot)] + 1 : 0;
        const std::size_t rest = static_cast<std::size_t>(SampleStore::kChannelLength - covered);
        std::memcpy(record.samples.force(slot) + covered, previous.force(slot) + covered, rest * 4);
        std::memcpy(record.samples.speed(slot) + covered, previous.speed(slot) + covered, rest * 4);
        if (slot < m.attemptCount)
            record.sampleCount[static_cast<std::size_t>(slot)]
                = m.sampleCount[static_cast<std::size_t>(slot)];
    }

    record.repetitionCount = 0;
    record.bodyWeight = m.bodyWeight;
    record.testCalibration = m.calibration;
    record.attemptCount.store(m.attemptCount);
    record.testDateTime = m.testDateTime;
    record.resultsReady = 1;
    record.dataSaved = 1;
    ++record.generation;
}

// The pairs handed to the read team, read now that every other field was
// there.
Verdict readHandedOverPairs(PairReadTeam::FileRead& pairRead, detail::MeasurementInput& input)
{
    int error = 0;
    switch (pairRead.run(error)) {
    case PairReadTeam::Outcome::Read:
        return Verdict::Accepted;
    case PairReadTeam::Outcome::PastEnd:
        return Verdict::PastEnd;
    case PairReadTeam::Outcome::ReadError:
        input.setError(error);
        return Verdict::ReadError;
    }
    return Verdict::ReadError;
}

// Closes the descriptor on every path.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

MeasurementFileReader::MeasurementFileReader(std::string legacyCodePage)
    : legacyCodePage_(std::move(legacyCodePage))
{
}

MeasurementFileReader::~MeasurementFileReader() = default;

bool MeasurementFileReader::readFrom(detail::MeasurementInput& input, const std::string& path,
    core::Workspace& workspace, core::Reporter& reporter)
{
    if (!staging_)
        staging_ = std::make_unique<SampleStore>();
    StagedFields staged;
    Verdict verdict = Parser(input, legacyCodePage_).parse(staged, *staging_);
    if (verdict == Verdict::Accepted && input.pairRead() != nullptr)
        verdict = readHandedOverPairs(*input.pairRead(), input);
    switch (verdict) {
    case Verdict::Accepted:
        commit(staged, *staging_, workspace);
        return true;
    case Verdict::PastEnd:
        reporter.report(pastEndMessage(path));
        return false;
    case Verdict::Incompatible:
        reporter.report(std::string(kIncompatibleData));
        return false;
    case Verdict::ReadError:
        reporter.report(fileErrorMessage(input.error(), path));
        return false;
    }
    return false;
}

bool MeasurementFileReader::read(
    const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter)
{
    const FileDescriptor file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    struct stat info { };
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reporter.report(std::string(kErrorOpeningFile));
        return false;
    }
    if (!chunk_)
        chunk_ = std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
    if (!team_)
        team_ = std::make_unique<PairReadTeam>();
    PairReadTeam::FileRead pairRead(*team_, file.fd);
    detail::MeasurementInput input(
        file.fd, static_cast<std::size_t>(info.st_size), chunk_.get(), pairRead);
    return readFrom(input, path.string(), workspace, reporter);
}

bool MeasurementFileReader::readBytes(std::span<const unsigned char> bytes, const std::string& path,
    core::Workspace& workspace, core::Reporter& reporter)
{
    detail::MeasurementInput input(bytes);
    return readFrom(input, path, workspace, reporter);
}

bool readMeasurementFile(const std::filesystem::path& path, core::Workspace& workspace,
    core::Reporter& reporter, std::string_view legacyCodePage)
{
    MeasurementFileReader reader { std::string(legacyCodePage) };
    return reader.read(path, workspace, reporter);
}

} // namespace qv::results
