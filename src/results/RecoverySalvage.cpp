/*
 * Rebuilds a cut-off measurement file from its raw bytes. A private Cursor walks the bytes and
 * refuses any read that would pass their end, so the salvage stops at the first field that is not
 * whole. The header up to the attempt count is copied unchanged. The count is replaced by the
 * number of complete attempts found. The file's own time stamp is kept only when every stored
 * attempt was whole.
 */
#include "RecoverySalvage.h"

#include "CountedString.h"
#include "MeasurementFile.h"

#include "core/ByteOrder.h"
#include "core/MeasurementRecord.h"

#include <cstddef>

namespace qv::results {

namespace {

// Walks the bytes; every step says whether they held it.
class Cursor {
public:
    explicit Cursor(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    std::size_t offset() const { return offset_; }
    // Never underflows: offset_ only advances after a check against left().
    std::size_t left() const { return bytes_.size() - offset_; }

    bool skip(std::size_t n)
    {
        if (left() < n)
            return false;
        offset_ += n;
        return true;
    }

    bool int32(int32_t& v)
    {
        if (left() < 4)
            return false;
        v = core::getInt32(data());
        offset_ += 4;
        return true;
    }

    // A counted string, 8-bit or 16-bit.
    bool text(std::string_view* out = nullptr)
    {
        bool wide = false;
        std::size_t units = 0;
        if (!length(units, wide))
            return false;
        // Wide strings count 16-bit units, so the byte size doubles.
        const std::size_t size = wide ? 2 * units : units;
        if (left() < size)
            return false;
        if (out)
            *out = bytes_.substr(offset_, size);
        offset_ += size;
        return true;
    }

private:
    const unsigned char* data() const
    {
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + offset_;
    }

    // A first byte below 0xFF is the length itself. 0xFF leads to a 16-bit word, and a word of
    // 0xFFFF leads to a 32-bit length. The kWidePrefixMark word switches to 16-bit units and is
    // followed by a second length, read by recursion. The wide flag lets that switch happen only
    // once.
    bool length(std::size_t& units, bool& wide)
    {
        if (left() < 1)
            return false;
        const unsigned char first = *data();
        ++offset_;
        if (first < 0xFF) {
            units = first;
            return true;
        }
        if (left() < 2)
            return false;
        const uint16_t word = core::getLE16(data());
        offset_ += 2;
        if (word == kWidePrefixMark && !wide) {
            wide = true;
            return length(units, wide);
        }
        if (word < 0xFFFF) {
            units = word;
            return true;
        }
        if (left() < 4)
            return false;
        units = core::getLE32(data());
        offset_ += 4;
        return true;
    }

    std::string_view bytes_;
    std::size_t offset_ = 0;
};

std::string int32Bytes(int32_t v)
{
    std::string out(4, '\0');
    core::putInt32(reinterpret_cast<unsigned char*>(out.data()), v);
    return out;
}

} // namespace

std::string salvageMeasurementFile(std::string_view bytes, int32_t lostTimeStamp)
{
    Cursor in(bytes);
    std::string_view tag;
    if (!in.text(&tag) || tag != kFormatTag)
        return {};
    int32_t number = 0;
    // name, sex, height, weight, three comments, body weight, calibration
    if (!in.text() || !in.int32(number) || !in.int32(number) || !in.int32(number) || !in.text()
        || !in.text() || !in.text() || !in.skip(4 + 20))
        return {};
    // Where the attempt count sits, kept so the new count can be spliced into its place.
    const std::size_t countAt = in.offset();
    int32_t count = 0;
    if (!in.int32(count) || count < 0)
        return {};

    int32_t whole = 0;
    std::size_t wholeEnd = in.offset();
    // Each attempt is a sample count n, from -1 to kChannelLength - 1, followed by n + 1
    // eight-byte pairs. The walk stops at the first attempt that is out of range or runs past the
    // end, and at kMaxAttempts.
    while (whole < count && whole < core::kMaxAttempts) {
        int32_t n = 0;
        if (!in.int32(n) || n < -1 || n > core::SampleStore::kChannelLength - 1
            || !in.skip(8 * static_cast<std::size_t>(n + 1)))
            break;
        ++whole;
        // wholeEnd marks the end of the last complete attempt; any bytes after it are dropped.
        wholeEnd = in.offset();
    }
    int32_t timeStamp = lostTimeStamp;
    // A file stored with more attempts than kMaxAttempts also gets lostTimeStamp, since whole then
    // stops short of count.
    if (whole != count || !in.int32(timeStamp))
        timeStamp = lostTimeStamp;

    // For example, count 5 with three whole attempts gives the header bytes, then 3 in place of 5,
    // then the three attempts' bytes, then the time stamp.
    return std::string(bytes.substr(0, countAt)) + int32Bytes(whole)
        + std::string(bytes.substr(countAt + 4, wholeEnd - countAt - 4)) + int32Bytes(timeStamp);
}

} // namespace qv::results
