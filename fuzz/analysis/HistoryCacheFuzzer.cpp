// Reads arbitrary bytes as a history cache file, as they are and sealed
// with the trailer a cache ends with (entry count and FNV-1a of the bytes
// before it), so the reader of the entries is reached past the checksum. A
// cache that is accepted must write back to bytes that read as the same
// entries; anything else must be refused, never half read.
#include "analysis/HistoryCache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string sealed(std::string_view body)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char ch : body)
        hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    std::size_t entries = body.starts_with("file ") ? 1 : 0;
    for (std::size_t at = body.find("\nfile "); at != std::string_view::npos;
         at = body.find("\nfile ", at + 1))
        ++entries;
    return std::string(body) + "end " + std::to_string(entries) + ' ' + std::to_string(hash) + '\n';
}

void roundTrip(std::string_view bytes)
{
    const qv::analysis::PushDetectionSettings settings;
    const auto entries = qv::analysis::decodeHistoryCache(bytes, settings);
    if (!entries)
        return;
    for (const auto& [path, entry] : *entries)
        check(
            !path.empty() && entry.summary.attempts.size() <= std::size_t(qv::core::kMaxAttempts));
    const std::string encoded = qv::analysis::encodeHistoryCache(*entries, settings);
    const auto again = qv::analysis::decodeHistoryCache(encoded, settings);
    check(again && qv::analysis::encodeHistoryCache(*again, settings) == encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes);
    roundTrip(sealed(bytes.substr(0, bytes.rfind("end "))));
    return 0;
}
