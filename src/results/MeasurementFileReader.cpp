#include "CountedString.h"
#include "MeasurementFile.h"
#include "Messages.h"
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

// Bytes read at once: few reads for the largest file, and a chunk small
// enough to stay in the core's cache while its pairs are spread.
constexpr std::size_t kChunkSize = std::size_t { 512 } << 10;

// Texts are names and comments; a longer one is not from a measurement.
constexpr std::size_t kLongestText = std::size_t { 16 } << 20;

// The most bytes a file of ours can hold: four texts at their longest with
// the widest prefix, the fixed fields and ten attempts at their longest. A
// larger file is refused from its size, before a byte of it is read.
constexpr std::size_t kLargestFile = 12 + 4 * (10 + kLongestText) + 3 * 4 + 4 + 20 + 4
    + core::kMaxAttempts * (4 + 8 * std::size_t(SampleStore::kChannelLength)) + 4;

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

// Spreads `count` little-endian (force, speed) pairs into the two channels.
void splitPairs(const unsigned char* in, int32_t* force, int32_t* speed, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j, in += 8) {
        force[j] = core::getInt32(in);
        speed[j] = core::getInt32(in + 4);
    }
}

} // namespace

// The file's bytes in order, read chunk by chunk into a buffer of the
// reader's; the pairs are spread from the buffer into their channels.
class detail::MeasurementInput {
public:
    MeasurementInput(int fd, std::size_t size, unsigned char* chunk)
        : p_(chunk)
        , end_(chunk)
        , remaining_(size)
        , fd_(fd)
        , chunk_(chunk)
    {
    }

    int error() const { return error_; }

    // Bytes the file still holds as far as its size tells.
    std::size_t remaining() const { return remaining_; }

    // Whether another byte follows, as the file holds it now rather than
    // as its size told.
    bool more() { return p_ != end_ || refill(); }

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

    // `count` (force, speed) pairs into the two channels.
    bool takePairs(int32_t* force, int32_t* speed, std::size_t count)
    {
        while (count > 0) {
            if (end_ - p_ < 8 && !refill())
                return false;
            const std::size_t k = std::min(count, static_cast<std::size_t>(end_ - p_) / 8);
            splitPairs(p_, force, speed, k);
            consume(8 * k), force += k, speed += k, count -= k;
        }
        return true;
    }

private:
    void consume(std::size_t n)
    {
        p_ += n;
        remaining_ -= std::min(remaining_, n);
    }

    // The bytes not taken yet move to the front and more follow them.
    bool refill()
    {
        const auto kept = static_cast<std::size_t>(end_ - p_);
        std::memmove(chunk_, p_, kept);
        p_ = chunk_;
        end_ = chunk_ + kept;
        for (;;) {
            const ssize_t got = ::read(fd_, chunk_ + kept, kChunkSize - kept);
            if (got > 0) {
                end_ += got;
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
    int fd_;
    unsigned char* chunk_;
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
        // A negative attempt count is no measurement of ours (the writer
        // never stores one), so the rest would be read from the wrong bytes.
        if (m.attemptCount < 0 || m.attemptCount > core::kMaxAttempts)
            return Verdict::Incompatible;

        for (int32_t a = 0; a < m.attemptCount; ++a) {
            int32_t& n = m.sampleCount[static_cast<std::size_t>(a)];
            if (!int32(n))
                return verdict();
            // -1 is an attempt stopped before its first sample: no pairs.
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
        // The time stamp ends every file the writer makes: bytes after it
        // mean a count that does not fit the file, whose fields were then
        // read from the wrong places.
        if (in_.more())
            return Verdict::Incompatible;
        if (in_.error() != 0)
            return Verdict::ReadError;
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
    switch (Parser(input, legacyCodePage_).parse(staged, *staging_)) {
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
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestFile) {
        reporter.report(std::string(kIncompatibleData));
        return false;
    }
    if (!chunk_)
        chunk_ = std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
    detail::MeasurementInput input(file.fd, static_cast<std::size_t>(info.st_size), chunk_.get());
    return readFrom(input, path.string(), workspace, reporter);
}

bool readMeasurementFile(const std::filesystem::path& path, core::Workspace& workspace,
    core::Reporter& reporter, std::string_view legacyCodePage)
{
    MeasurementFileReader reader { std::string(legacyCodePage) };
    return reader.read(path, workspace, reporter);
}

} // namespace qv::results
