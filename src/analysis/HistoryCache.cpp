/*
 * Keeps analysed measurement summaries on disk between runs, one cache file per measurement
 * folder, named by a hash of that folder's path. encodeHistoryCache and decodeHistoryCache define
 * the text format: a header with the tag, the program version and the detection levels; then, for
 * each entry, a "file" line of stamp numbers, the raw path and one line per attempt; then a
 * trailer "end <entries> <checksum>" whose checksum covers every byte before it. HistoryCache
 * loads a folder's file through groupOf the first time find or store touches a file of that
 * folder. store marks the group changed, and save rewrites only the changed groups.
 */
#include "HistoryCache.h"

#include "common/SafeRead.h"
#include "common/SafeWrite.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>
#include <system_error>

namespace qv::analysis {

namespace fs = std::filesystem;

namespace {

// The format's number follows the name: a cache of an older format (one
// whose stamps lacked the inode and change time) is never taken.
constexpr std::string_view kTag = "Quorvalenta history cache 2\n";

// A day's cache holds some kilobytes per measurement; a larger file is
// no cache of ours and is not read.
constexpr std::uintmax_t kLargestCache = std::uintmax_t { 64 } << 20;
// Marks the trailer. Decoding looks for its last occurrence, so a path that holds these bytes
// earlier in the file cannot be mistaken for it.
constexpr std::string_view kEnd = "end ";

// FNV-1a: a cache is small and its reader must only tell damage from none.
uint64_t checksum(std::string_view bytes)
{
    // Also names the cache files through historyCacheFile, so any change here gives every
    // measurement folder a new, empty cache file.
    uint64_t hash = 14695981039346656037ull;
    for (const char ch : bytes)
        hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return hash;
}

// Made absolute and lexically normal so that "x/./y" and "x/y" share one key. Symbolic links are
// not resolved, and errors are ignored.
fs::path keyOf(const fs::path& file)
{
    std::error_code ignored;
    return fs::absolute(file, ignored).lexically_normal();
}

// Shortest text that reads back to the same value, in any locale.
template <typename T> void appendNumber(std::string& out, T value)
{
    // 64 characters are more than the shortest form of any double or 64-bit integer needs, so
    // to_chars never runs out of room here.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// Each figure begins with its blank separator. A missing figure is written as a lone "-", which
// Reader::figure tells apart from a negative number by the blank or newline right after it.
void appendFigure(std::string& out, const std::optional<double>& value)
{
    out += ' ';
    if (value)
        appendNumber(out, *value);
    else
        out += '-';
}

// The fields go out in exactly the order readAttempt reads them back, and the last figure ends the
// line. Any change here must be mirrored there, or decoding of every cache fails.
void appendAttempt(std::string& out, const AttemptSummary& attempt)
{
    // The result values come first and take no leading blank, since the line starts with them.
    appendNumber(out, attempt.result[0]);
    for (std::size_t i = 1; i < attempt.result.size(); ++i) {
        out += ' ';
        appendNumber(out, attempt.result[i]);
    }
    const AttemptFigures& f = attempt.pushes;
    out += ' ';
    appendNumber(out, f.wholePushes);
    appendFigure(out, f.strokeRate);
    for (const auto& mean : f.mean)
        appendFigure(out, mean);
    for (const auto& variation : f.variation)
        appendFigure(out, variation);
    appendFigure(out, f.peakTrend);
    appendFigure(out, f.peakTrendPer10s);
    appendFigure(out, f.medianCycle);
    for (const auto& variation : f.variationLeft)
        appendFigure(out, variation);
    for (const auto& variation : f.variationRight)
        appendFigure(out, variation);
    appendFigure(out, f.peakBalance);
    appendFigure(out, f.impulseBalance);
    out += '\n';
}

// decodeHistoryCache compares this line byte for byte with the one written here, so changing any
// level, the mains setting or the first leg makes the stored push figures unusable. The enums go
// out as their int32_t values.
std::string levelsLine(const PushDetectionSettings& s)
{
    std::string line = "levels ";
    appendNumber(line, s.enterLevel);
    line += ' ';
    appendNumber(line, s.leaveLevel);
    line += ' ';
    appendNumber(line, s.ripplePeakPercent);
    line += ' ';
    appendNumber(line, s.shortestPushMs);
    line += ' ';
    appendNumber(line, s.shortestGapMs);
    line += ' ';
    appendNumber(line, int32_t(s.mains));
    line += ' ';
    appendNumber(line, int32_t(s.firstLeg));
    return line + '\n';
}

std::string header(const PushDetectionSettings& settings)
{
    // QV_PROGRAM_VERSION is joined by string literal concatenation, so it must expand to a string
    // literal. A cache written under any other version string fails its header check.
    return std::string(kTag) + "version " QV_PROGRAM_VERSION "\n" + levelsLine(settings);
}

// Reads the cache's words one after the other; the first thing out of place
// spoils the whole read.
class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }

    bool ok() const { return ok_; }
    bool atEnd() const { return text_.empty(); }

    // Consumes `expected` only when the text starts with it. Once any step fails, ok_ stays false,
    // and every later call consumes nothing and returns a default value.
    bool literal(std::string_view expected)
    {
        ok_ = ok_ && text_.starts_with(expected);
        if (ok_)
            text_.remove_prefix(expected.size());
        return ok_;
    }

    // A number followed by one blank, or by a newline when it ends the line.
    template <typename T> T number(bool lastOnLine = false)
    {
        T value {};
        if (!ok_)
            return value;
        // from_chars accepts no leading blank or '+', so one separator too many already fails
        // here.
        const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
        ok_ = ec == std::errc() && end != text_.data();
        if (ok_)
            text_.remove_prefix(std::size_t(end - text_.data()));
        // The separator is still checked after a failed parse. ok_ is false by then, so literal
        // only keeps it false.
        literal(lastOnLine ? "\n" : " ");
        return value;
    }

    std::optional<double> figure(bool lastOnLine = false)
    {
        // The size check keeps text_[1] in range. Text such as "-1.5" falls through to
        // number<double> and reads as a negative value.
        if (ok_ && text_.starts_with('-') && text_.size() > 1
            && (text_[1] == ' ' || text_[1] == '\n')) {
            text_.remove_prefix(1);
            literal(lastOnLine ? "\n" : " ");
            return std::nullopt;
        }
        return number<double>(lastOnLine);
    }

    std::string_view bytes(std::size_t count)
    {
        // The path is read as length-prefixed bytes rather than as a word, so a path containing
        // blanks or newlines reads back whole.
        ok_ = ok_ && text_.size() >= count;
        if (!ok_)
            return {};
        const std::string_view taken = text_.substr(0, count);
        text_.remove_prefix(count);
        return taken;
    }

private:
    std::string_view text_;
    bool ok_ = true;
};

// Reads the fields in appendAttempt's order. A malformed field fails the Reader, and readEntry's
// ok check then discards the partly read summary.
AttemptSummary readAttempt(Reader& in)
{
    AttemptSummary attempt;
    for (float& value : attempt.result)
        value = in.number<float>();
    AttemptFigures& f = attempt.pushes;
    f.wholePushes = in.number<int32_t>();
    f.strokeRate = in.figure();
    for (auto& mean : f.mean)
        mean = in.figure();
    for (auto& variation : f.variation)
        variation = in.figure();
    f.peakTrend = in.figure();
    f.peakTrendPer10s = in.figure();
    f.medianCycle = in.figure();
    for (auto& variation : f.variationLeft)
        variation = in.figure();
    for (auto& variation : f.variationRight)
        variation = in.figure();
    f.peakBalance = in.figure();
    f.impulseBalance = in.figure(true);
    return attempt;
}

bool readEntry(Reader& in, CachedMeasurements& entries)
{
    CachedMeasurement entry;
    // The fields come in encodeHistoryCache's order: size, modification time, inode, change time,
    // test date and attempt count, with the path length closing the line and the raw path on the
    // next line.
    entry.stamp.size = in.number<std::uintmax_t>();
    entry.stamp.modified = in.number<int64_t>();
    entry.stamp.inode = in.number<std::uintmax_t>();
    entry.stamp.changed = in.number<int64_t>();
    entry.summary.testDateTime = in.number<int32_t>();
    const auto attempts = in.number<int32_t>();
    const auto pathLength = in.number<std::size_t>(true);
    const std::string_view path = in.bytes(pathLength);
    in.literal("\n");
    // An attempt count outside 0..core::kMaxAttempts, or an empty path, rejects the whole cache,
    // not only this entry.
    if (!in.ok() || attempts < 0 || attempts > core::kMaxAttempts || path.empty())
        return false;
    for (int32_t a = 0; a < attempts && in.ok(); ++a)
        entry.summary.attempts.push_back(readAttempt(in));
    // A path listed twice fails emplace, and with it the whole decode.
    return in.ok() && entries.emplace(fs::path(path), std::move(entry)).second;
}

} // namespace

// stat follows symbolic links, so the stamp is that of the link's target. Both times are folded
// into nanoseconds: 12 s and 345 ns give 12000000345.
std::optional<FileStamp> fileStamp(const fs::path& file)
{
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp { std::uintmax_t(info.st_size),
        int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        std::uintmax_t(info.st_ino),
        int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec };
}

std::string encodeHistoryCache(
    const CachedMeasurements& entries, const PushDetectionSettings& settings)
{
    std::string out = header(settings);
    // The map iterates in path order, so the same entries always encode to the same bytes.
    for (const auto& [path, entry] : entries) {
        const std::string& name = path.native();
        out += "file ";
        appendNumber(out, entry.stamp.size);
        out += ' ';
        appendNumber(out, entry.stamp.modified);
        out += ' ';
        appendNumber(out, entry.stamp.inode);
        out += ' ';
        appendNumber(out, entry.stamp.changed);
        out += ' ';
        appendNumber(out, entry.summary.testDateTime);
        out += ' ';
        appendNumber(out, entry.summary.attempts.size());
        out += ' ';
        // This is the path's byte length in its native encoding; readEntry takes exactly that many
        // bytes after the newline.
        appendNumber(out, name.size());
        out += '\n';
        out += name;
        out += '\n';
        for (const AttemptSummary& attempt : entry.summary.attempts)
            appendAttempt(out, attempt);
    }
    // The checksum is taken before "end " is appended. This matches decodeHistoryCache, which sums
    // everything before the last "end ".
    const uint64_t sum = checksum(out);
    out += kEnd;
    appendNumber(out, entries.size());
    out += ' ';
    appendNumber(out, sum);
    out += '\n';
    return out;
}

std::optional<CachedMeasurements> decodeHistoryCache(
    std::string_view bytes, const PushDetectionSettings& settings)
{
    // The trailer is checked first, so damage anywhere, including a file cut short, is caught
    // before any entry is parsed.
    const std::size_t end = bytes.rfind(kEnd);
    if (end == std::string_view::npos)
        return std::nullopt;
    Reader trailer(bytes.substr(end + kEnd.size()));
    const auto count = trailer.number<std::size_t>();
    const auto sum = trailer.number<uint64_t>(true);
    // atEnd refuses any bytes after the trailer's newline.
    if (!trailer.ok() || !trailer.atEnd() || sum != checksum(bytes.substr(0, end)))
        return std::nullopt;
    Reader in(bytes.substr(0, end));
    if (!in.literal(kTag) || !in.literal("version " QV_PROGRAM_VERSION "\n"))
        return std::nullopt;
    CachedMeasurements entries;
    // Other levels are not treated as damage: the cache reads as empty, and the next save writes
    // the current levels. The trailer's count is not compared in this case.
    if (!in.literal(levelsLine(settings)))
        return entries;
    while (!in.atEnd())
        if (!in.literal("file ") || !readEntry(in, entries))
            return std::nullopt;
    // A mismatch with the trailer's count rejects the cache even when the checksum agreed.
    if (entries.size() != count)
        return std::nullopt;
    return entries;
}

fs::path historyCacheFile(const fs::path& cacheFolder, const fs::path& measurementFolder)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    uint64_t hash = checksum(keyOf(measurementFolder).native());
    std::string name(16, '0');
    // Digits are filled from the right, lowest nibble last, always 16 of them with leading zeros.
    // For example, a hash whose last byte is 0x2f gives a name ending in "2f".
    for (auto digit = name.rbegin(); digit != name.rend(); ++digit, hash >>= 4)
        *digit = kDigits[hash & 15];
    return cacheFolder / name;
}

HistoryCache::HistoryCache(fs::path folder, const PushDetectionSettings& settings)
    : folder_(std::move(folder))
    , settings_(settings)
{
}

// Keys come from keyOf, so a key's parent is its measurement folder. try_emplace means each
// folder's file is read at most once per HistoryCache, even when it was missing or rejected; such
// a group stays empty until store fills it.
HistoryCache::Group& HistoryCache::groupOf(const fs::path& key)
{
    const fs::path measurementFolder = key.parent_path();
    const auto [found, added] = groups_.try_emplace(measurementFolder);
    if (!added)
        return found->second;
    // Only a regular file of ours is read; anything else starts empty.
    std::string bytes;
    // Its result is not checked. decodeHistoryCache rejects whatever is not one whole cache, which
    // leaves the group empty.
    common::readFile(historyCacheFile(folder_, measurementFolder), kLargestCache, bytes, nullptr,
        common::Links::Refuse);
    auto entries = decodeHistoryCache(bytes, settings_);
    // Another folder whose name hashes alike keeps its own results there.
    if (entries && std::all_of(entries->begin(), entries->end(), [&](const auto& entry) {
            return entry.first.parent_path() == measurementFolder;
        }))
        found->second.entries = std::move(*entries);
    return found->second;
}

const MeasurementSummary* HistoryCache::find(const fs::path& file, const FileStamp& stamp)
{
    // Even a lookup reads the folder's cache file the first time that folder is touched.
    const fs::path key = keyOf(file);
    const CachedMeasurements& entries = groupOf(key).entries;
    const auto found = entries.find(key);
    // All four stamp fields must match. The pointer points into the group's map: its contents
    // change when store keeps a new summary for the same file, and it dangles once save erases the
    // entry.
    return found != entries.end() && found->second.stamp == stamp ? &found->second.summary
                                                                  : nullptr;
}

const MeasurementSummary& HistoryCache::store(
    const fs::path& file, const FileStamp& stamp, MeasurementSummary summary)
{
    const fs::path key = keyOf(file);
    Group& group = groupOf(key);
    // operator[] adds the entry, or overwrites the one kept for an older stamp.
    CachedMeasurement& entry = group.entries[key];
    entry = { stamp, std::move(summary) };
    group.changed = true;
    return entry.summary;
}

bool HistoryCache::save(std::string* error)
{
    std::error_code ignored;
    bool saved = true;
    for (auto& [measurementFolder, group] : groups_) {
        if (!group.changed)
            continue;
        // A file whose existence cannot be checked counts as gone, since this overload of exists
        // returns false on error.
        std::erase_if(group.entries,
            [&ignored](const auto& entry) { return !fs::exists(entry.first, ignored); });
        // Errors here are ignored. A folder that cannot be created shows up instead as
        // replaceFile's failure.
        fs::create_directories(folder_, ignored);
        std::string failure;
        if (common::replaceFile(historyCacheFile(folder_, measurementFolder),
                encodeHistoryCache(group.entries, settings_), &failure)) {
            // Only a group that was written is marked clean; a failed one stays changed, so a
            // later save tries it again.
            group.changed = false;
        } else if (saved) {
            saved = false;
            if (error)
                *error = failure;
        }
    }
    return saved;
}

} // namespace qv::analysis
