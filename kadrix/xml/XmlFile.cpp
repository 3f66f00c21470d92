/*
 * Reads a file into UTF-16 text and writes UTF-16 text back out, logging each step in a result
 * log. Reading takes the whole file and chooses the encoding from a byte-order mark, or else from
 * a declaration found in the first 1024 bytes; it then drops zero units and decodes. It also
 * records the mark found in the options, and writing uses that record to emit the same mark and
 * unit size. Writing either appends through a file descriptor or hands the encoded bytes to
 * common::replaceFile or common::writeNewFile. Both functions clear the log first, so afterwards
 * it holds only the current call's entries.
 */
#include "xml/XmlFile.h"

#include "xml/ResultLog.h"
#include "xml/XmlEncoding.h"
#include "xml/XmlOptions.h"

#include "common/SafeRead.h"
#include "common/SafeWrite.h"
#include "common/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kadrix::xml {

namespace {

// A byte-order mark: its bytes, the encoding name it implies, the option bit that records it, and
// the size of a code unit in bytes.
struct ByteOrderMark {
    std::string_view bytes;
    std::u16string_view encoding;
    std::uint32_t option;
    int unitSize;
};

// Tried in this order when reading; the first whose option is set is written.
constexpr ByteOrderMark byteOrderMarks[] = {
    { "\xEF\xBB\xBF", u"UTF-8", optionUtf8Mark, 1 },
    { "\xFF\xFE", u"UTF-16LE", optionUtf16LittleEndian, 2 },
    { "\xFE\xFF", u"UTF-16BE", optionUtf16BigEndian, 2 },
};
// These bits are cleared before reading, so the options keep only the mark found in this file.
constexpr std::uint32_t markOptions
    = optionUtf8Mark | optionUtf16LittleEndian | optionUtf16BigEndian;
// Marks are compared, and an encoding declaration searched for, only within this many leading
// bytes.
constexpr std::size_t sniffSize = 1024;

void addFileError(std::u16string& log, int error, std::string message)
{
    // Only the first line of the message is kept.
    message = message.substr(0, message.find_first_of("\r\n"));
    addResult(log, "file_error", { { "msg", fromUtf8(message) }, { "n", decimalText(error) } });
}

void addFileError(std::u16string& log, int error)
{
    addFileError(log, error, std::strerror(error));
}

// Drops zero units in place; returns how many were dropped.
template <typename Unit> std::size_t dropZeros(Unit* units, std::size_t& count)
{
    // Compacts in place and keeps the order: {a, 0, b} becomes {a, b}, the count goes from 3 to 2,
    // and 1 is returned.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (units[i] != 0)
            units[kept++] = units[i];
    }
    std::size_t dropped = count - kept;
    count = kept;
    return dropped;
}

std::u16string lengthText(std::size_t length)
{
    return decimalText(static_cast<std::int64_t>(length));
}

// The code page the encoding is converted with; a notice in the log when the
// one it names cannot be converted and another takes its place.
int conversionCodePage(std::u16string_view encoding, int ansiCodePage, std::u16string& log)
{
    // A name not in the table (-1) is clamped to 0, which stands for the ANSI code page.
    const int named = std::max(codePageForName(encoding), 0);
    const int used = convertingCodePage(named, ansiCodePage);
    // A notice is logged only when the code page used differs from the one asked for; with no
    // encoding named, the one asked for is the ANSI code page.
    if (used != (named > 0 ? named : ansiCodePage))
        addResult(log, "conversion_fallback",
            { { "encoding", std::u16string(encoding) }, { "code_page", decimalText(used) } });
    return used;
}

} // namespace

bool readFileText(const std::filesystem::path& path, std::u16string& text,
    std::u16string& resultLog, std::uint32_t& options, int ansiCodePage, std::uintmax_t maxBytes)
{
    resultLog.clear();
    text.clear();
    common::ReadableFile file(path, maxBytes);
    std::string whole;
    if (!file.readAll(whole)) {
        // On failure the reader's error number and reason are logged, and the text stays empty.
        addFileError(resultLog, file.error(), file.reason());
        return false;
    }
    const std::size_t size = whole.size();
    // An empty file is a successful read of length 0; the function returns here before the mark
    // bits in the options are touched.
    if (size == 0) {
        addResult(resultLog, "read", { { "length", lengthText(0) } });
        return true;
    }

    const std::size_t first = std::min(size, sniffSize);
    options &= ~markOptions;
    std::u16string encoding;
    int unitSize = 1;
    std::size_t begin = 0;
    // The first mark matching the start of the file wins; the UTF-8 mark gives 1-byte units, and
    // the two UTF-16 marks give 2-byte units.
    for (const ByteOrderMark& mark : byteOrderMarks) {
        if (first >= mark.bytes.size()
            && std::memcmp(whole.data(), mark.bytes.data(), mark.bytes.size()) == 0) {
            encoding = mark.encoding;
            options |= mark.option;
            unitSize = mark.unitSize;
            begin = mark.bytes.size();
            addResult(resultLog, "bom");
            break;
        }
    }
    // With no mark, the declaration is searched for in the leading bytes decoded as UTF-8.
    if (begin == 0) {
        std::string_view head(whole.data(), first);
        std::u16string headText;
        appendDecoded(codePageUtf8, head, headText, ansiCodePage);
        encoding = encodingFromText(headText);
    }

    char* data = whole.data() + begin;
    std::size_t count = size - begin;
    if (unitSize == 2) {
        // An odd final byte is dropped, so 7 bytes after the mark give 3 units.
        count /= 2;
        addResult(resultLog, "read", { { "encoding", encoding }, { "length", lengthText(count) } });
        text.resize(count);
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i)
            text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        std::size_t kept = count;
        // A zero unit is zero in either byte order, so removing zeros before the swap gives the
        // same result as after it.
        if (std::size_t dropped = dropZeros(text.data(), kept); dropped > 0) {
            text.resize(kept);
            addResult(resultLog, "nulls_removed", { { "count", lengthText(dropped) } });
        }
        if (encoding == u"UTF-16BE") {
            for (char16_t& unit : text)
                unit = static_cast<char16_t>(unit << 8 | unit >> 8);
            addResult(resultLog, "endian_swap");
        }
    } else {
        addResult(resultLog, "read", { { "encoding", encoding }, { "length", lengthText(count) } });
        // Zero bytes are removed in place inside the read buffer, before decoding.
        if (std::memchr(data, 0, count) != nullptr) {
            std::size_t dropped = dropZeros(data, count);
            addResult(resultLog, "nulls_removed", { { "count", lengthText(dropped) } });
        }
        std::string_view bytes(data, count);
        // Older files name no encoding and hold bytes of the ANSI code page.
        if (encoding.empty()) {
            // With no encoding named, valid UTF-8 is taken as UTF-8 and the read entry is updated.
            // Otherwise the empty name makes conversionCodePage fall back to the ANSI code page.
            if (common::isValidUtf8(bytes)) {
                encoding = u"UTF-8";
                updateResult(resultLog, "read", { { "encoding", encoding } });
            }
            addResult(resultLog, "utf8_detection");
        }
        const int codePage = conversionCodePage(encoding, ansiCodePage, resultLog);
        // The decoded length in units is logged next to the byte count logged earlier.
        const std::size_t units = appendDecoded(codePage, bytes, text, ansiCodePage);
        addResult(resultLog, "converted_to",
            { { "encoding", u"UTF-16" }, { "length", lengthText(units) } });
    }
    return true;
}

bool writeFileText(const std::filesystem::path& path, std::u16string_view text,
    std::u16string& resultLog, std::uint32_t& options, int ansiCodePage, FileWrite how)
{
    resultLog.clear();
    const bool append = (options & optionAppend) != 0;
    int fd = -1;
    std::size_t existing = 0;
    if (append) {
        // Append mode creates the file if it is missing and writes at its end; the file's current
        // size decides whether a mark is still needed.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            addFileError(resultLog, errno);
            return false;
        }
        struct stat status { };
        if (::fstat(fd, &status) == 0)
            existing = static_cast<std::size_t>(status.st_size);
    }

    std::string bytes;
    std::u16string encoding;
    int unitSize = 1;
    for (const ByteOrderMark& mark : byteOrderMarks) {
        if ((options & mark.option) != 0) {
            encoding = mark.encoding;
            unitSize = mark.unitSize;
            // The mark goes only at the start of a file, so a non-empty file being appended to
            // gets none; the unit size and encoding still follow the option.
            if (!(append && existing > 0))
                bytes.append(mark.bytes);
            addResult(resultLog, "bom");
            break;
        }
    }
    // Without a mark option, the encoding comes from the text's declaration, or is UTF-8 when the
    // text declares none.
    if (encoding.empty())
        encoding = encodingFromText(text);
    if (encoding.empty())
        encoding = u"UTF-8";

    std::size_t written = 0;
    // Empty text writes no characters, though a mark may still be written.
    if (text.empty()) {
        written = 0;
    } else if (unitSize == 2) {
        const bool bigEndian = encoding == u"UTF-16BE";
        bytes.reserve(bytes.size() + 2 * text.size());
        for (char16_t unit : text) {
            auto low = static_cast<char>(unit & 0xFF);
            auto high = static_cast<char>(unit >> 8);
            // Each unit becomes two bytes, low byte first unless big-endian: 0x0041 gives 41 00,
            // or 00 41 for UTF-16BE.
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        if (bigEndian)
            addResult(resultLog, "endian_swap");
        // For UTF-16 the write entry reports units; for the other encodings it reports the bytes
        // produced.
        written = text.size();
    } else {
        const int codePage = conversionCodePage(encoding, ansiCodePage, resultLog);
        const std::size_t markSize = bytes.size();
        // The counting call sizes the byte buffer behind the mark, and the second call fills it.
        Conversion counted = encodeFromUtf16(codePage, text, nullptr, 0, ansiCodePage);
        bytes.resize(markSize + counted.units);
        Conversion converted
            = encodeFromUtf16(codePage, text, bytes.data() + markSize, counted.units, ansiCodePage);
        addResult(resultLog, "converted_from",
            { { "encoding", u"UTF-16" }, { "length", lengthText(text.size()) } });
        if (converted.loss)
            addResult(resultLog, "conversion_loss");
        written = counted.units;
    }

    if (append) {
        bool ok = common::writeAll(fd, bytes);
        if (!ok)
            addFileError(resultLog, errno);
        // A close error is reported only when the write succeeded, so a failed write's own error
        // stays the one logged.
        if (::close(fd) != 0 && ok) {
            addFileError(resultLog, errno);
            ok = false;
        }
        if (!ok)
            return false;
    } else {
        // Without optionAppend, FileWrite::Replace goes through common::replaceFile, and any other
        // value goes through common::writeNewFile.
        const common::WriteOutcome outcome = how == FileWrite::Replace
            ? common::replaceFile(path, bytes)
            : common::writeNewFile(path, bytes);
        if (outcome.stage == common::WriteOutcome::NotCreated)
            resultLog.clear(); // nothing was written: the error alone, as for a failed open
        // Any outcome short of written logs the error and fails, keeping the entries gathered so
        // far unless the file was never created.
        if (!outcome.written()) {
            addFileError(resultLog, outcome.error);
            return false;
        }
    }
    // The write entry is logged only after the bytes have been written.
    addResult(resultLog, "write", { { "encoding", encoding }, { "length", lengthText(written) } });
    return true;
}

} // namespace kadrix::xml
