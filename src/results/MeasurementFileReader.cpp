#include "CountedString.h"
#include "MeasurementFile.h"
#include "Messages.h"
#include "TextDecoding.h"

#include "core/ByteOrder.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::results {

using core::SampleStore;

namespace {

// Far above any real measurement (4.9 MB of samples and a few names); a
// larger file is not one of ours and is not read into memory.
constexpr std::size_t kLargestFile = std::size_t{64} << 20;

enum class Verdict { Accepted, PastEnd, Incompatible };

// Everything an accepted file puts into the workspace. The sample pairs
// stay in the staging buffer until the file is accepted.
struct StagedMeasurement {
    core::SubjectDetails subject;
    float bodyWeight = 0.0f;
    core::CalibrationSet calibration;
    int32_t attemptCount = 0;
    std::array<int32_t, core::kMaxAttempts> sampleCount{};
    std::array<const unsigned char*, core::kMaxAttempts> pairs{};
    int32_t testDateTime = 0;
};

// Walks the file's fields, never past its end.
class Parser {
public:
    Parser(std::span<const unsigned char> bytes, const std::string& legacyCodePage)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()), legacyCodePage_(legacyCodePage)
    {
    }

    Verdict parse(StagedMeasurement& m)
    {
        // A tag of another length cannot be ours, whatever follows.
        bool wide = false;
        std::size_t units = 0;
        if (!length(units, &wide))
            return verdict_;
        if (units != kFormatTag.size())
            return Verdict::Incompatible;
        std::string tag;
        if (!body(tag, units, wide))
            return verdict_;
        if (tag != kFormatTag)
            return Verdict::Incompatible;

        if (!text(m.subject.name) || !int32(m.subject.sex) || !int32(m.subject.height)
            || !int32(m.subject.weight) || !text(m.subject.comment1) || !text(m.subject.comment2)
            || !text(m.subject.comment3) || !float32(m.bodyWeight)
            || !float32(m.calibration.forceOffset) || !float32(m.calibration.forceFactor)
            || !int32(m.calibration.testTime) || !int32(m.calibration.startForce)
            || !float32(m.calibration.speedFactor) || !int32(m.attemptCount))
            return verdict_;
        if (m.attemptCount < -1 || m.attemptCount > core::kMaxAttempts)
            return Verdict::Incompatible;

        for (int32_t a = 0; a < m.attemptCount; ++a) {
            int32_t& n = m.sampleCount[static_cast<std::size_t>(a)];
            if (!int32(n))
                return verdict_;
            if (n < -1 || n > SampleStore::kChannelLength - 1)
                return Verdict::Incompatible;
            const std::size_t pairBytes = 8 * static_cast<std::size_t>(n + 1);
            if (!has(pairBytes))
                return verdict_;
            m.pairs[static_cast<std::size_t>(a)] = p_;
            p_ += pairBytes;
        }
        if (!int32(m.testDateTime))
            return verdict_;
        return Verdict::Accepted;
    }

private:
    bool has(std::size_t count)
    {
        if (static_cast<std::size_t>(end_ - p_) >= count)
            return true;
        verdict_ = Verdict::PastEnd;
        return false;
    }

    bool int32(int32_t& v)
    {
        if (!has(4))
            return false;
        v = core::getInt32(p_);
        p_ += 4;
        return true;
    }

    bool float32(float& v)
    {
        if (!has(4))
            return false;
        v = core::getFloat32(p_);
        p_ += 4;
        return true;
    }

    bool uint16(uint16_t& v)
    {
        if (!has(2))
            return false;
        v = core::getLE16(p_);
        p_ += 2;
        return true;
    }

    // Length in the prefix form; `wide` is set by the 16-bit string mark.
    bool length(std::size_t& length, bool* wide)
    {
        if (!has(1))
            return false;
        const unsigned char first = *p_++;
        if (first < 0xFF) {
            length = first;
            return true;
        }
        uint16_t word = 0;
        if (!uint16(word))
            return false;
        if (word == kWidePrefixMark) {
            if (wide == nullptr) {
                verdict_ = Verdict::Incompatible;
                return false;
            }
            *wide = true;
            return this->length(length, nullptr);
        }
        if (word < 0xFFFF) {
            length = word;
            return true;
        }
        if (!has(4))
            return false;
        length = core::getLE32(p_);
        p_ += 4;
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
        if (!has(size))
            return false;
        if (wide)
            out = decodeUtf16le({p_, size});
        else
            out = decodeLegacyText({reinterpret_cast<const char*>(p_), size}, legacyCodePage_);
        p_ += size;
        return true;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    const std::string& legacyCodePage_;
    Verdict verdict_ = Verdict::PastEnd;
};

void commit(const StagedMeasurement& m, core::Workspace& workspace)
{
    core::SubjectDetails& subject = workspace.subjectDetails;
    const int32_t age = subject.age;
    subject = m.subject;
    subject.age = age;

    core::MeasurementRecord& record = workspace.record;
    record.repetitionCount = 0;
    record.bodyWeight = m.bodyWeight;
    record.testCalibration = m.calibration;
    for (int32_t a = 0; a < m.attemptCount; ++a) {
        const auto slot = static_cast<std::size_t>(a);
        const int32_t n = m.sampleCount[slot];
        record.sampleCount[slot] = n;
        int32_t* force = record.samples.force(a);
        int32_t* speed = record.samples.speed(a);
        const unsigned char* pair = m.pairs[slot];
        for (int32_t j = 0; j <= n; ++j, pair += 8) {
            force[j] = core::getInt32(pair);
            speed[j] = core::getInt32(pair + 4);
        }
    }
    record.attemptCount.store(m.attemptCount);
    record.testDateTime = m.testDateTime;
    record.resultsReady = 1;
    record.dataSaved = 1;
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

bool MeasurementFileReader::load(int fd, const std::string& path, core::Reporter& reporter,
                                 std::size_t& size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reporter.report(std::string(kErrorOpeningFile));
        return false;
    }
    if (static_cast<std::size_t>(info.st_size) > kLargestFile) {
        reporter.report(std::string(kIncompatibleData));
        return false;
    }
    // One byte more than expected shows a file that grew while being read.
    std::size_t wanted = static_cast<std::size_t>(info.st_size) + 1;
    size = 0;
    for (;;) {
        if (stagingCapacity_ < wanted) {
            auto bigger = std::make_unique_for_overwrite<unsigned char[]>(wanted);
            std::memcpy(bigger.get(), staging_.get(), size);
            staging_ = std::move(bigger);
            stagingCapacity_ = wanted;
        }
        const ssize_t got = ::read(fd, staging_.get() + size, stagingCapacity_ - size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reporter.report(fileErrorMessage(errno, path));
            return false;
        }
        if (got == 0)
            return true;
        size += static_cast<std::size_t>(got);
        if (size > kLargestFile) {
            reporter.report(std::string(kIncompatibleData));
            return false;
        }
        if (size == stagingCapacity_)
            wanted = std::min(2 * stagingCapacity_, kLargestFile + 1);
    }
}

bool MeasurementFileReader::read(const std::filesystem::path& path, core::Workspace& workspace,
                                 core::Reporter& reporter)
{
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        reporter.report(std::string(kErrorOpeningFile));
        return false;
    }
    std::size_t size = 0;
    if (!load(file.fd, path.string(), reporter, size))
        return false;
    return readBytes({staging_.get(), size}, path.string(), workspace, reporter);
}

bool MeasurementFileReader::readBytes(std::span<const unsigned char> bytes, const std::string& path,
                                      core::Workspace& workspace, core::Reporter& reporter)
{
    StagedMeasurement staged;
    switch (Parser(bytes, legacyCodePage_).parse(staged)) {
    case Verdict::Accepted:
        commit(staged, workspace);
        return true;
    case Verdict::PastEnd:
        reporter.report(pastEndMessage(path));
        return false;
    case Verdict::Incompatible:
        reporter.report(std::string(kIncompatibleData));
        return false;
    }
    return false;
}

bool readMeasurementFile(const std::filesystem::path& path, core::Workspace& workspace,
                         core::Reporter& reporter, std::string_view legacyCodePage)
{
    MeasurementFileReader reader{std::string(legacyCodePage)};
    return reader.read(path, workspace, reporter);
}

} // namespace qv::results
