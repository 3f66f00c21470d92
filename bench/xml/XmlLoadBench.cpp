// Load plus parse throughput on a large register-like document, beside the
// XML libraries of the distribution on the same bytes.
#include "xml/XmlDocument.h"
#include "xml/XmlEncoding.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <libxml/parser.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using kadrix::xml::XmlDocument;

// The document grows record by record until it reaches 50u << 20 = 52,428,800 bytes. It ends a
// little past that, by the last record and the closing tag, for which reserve leaves 1024 bytes.
constexpr std::size_t documentSize = 50u << 20;

// Subjects as the register writes them, with Slovak letters and references.
const std::string& registerDocument()
{
    // Built once per process on first use, which each benchmark makes before its timed loop, and
    // then shared read-only by all of them.
    static const std::string document = [] {
        const char* given[] = { "\xC3\x94smy", "J\xC3\xA1n",
            "\xC4\xBD"
            "ubo\xC5\xA1",
            "Zuzana", "Mari\xC3\xA1n" };
        const char* family[] = { "Sk\xC3\xBA\xC5\xA1ka", "Nov\xC3\xA1k", "\xC4\x8Cierny",
            "Horv\xC3\xA1th", "Kr\xC3\xA1\xC4\xBE" };
        const char* clubs[] = { "\xC4\xBD"
                                "adov\xC3\xBD klub",
            "HK &amp; spol.", "&#x10E;ukla", "Slovan &lt;BA&gt;" };
        // Lines end in CR LF, so every parser meets carriage returns between the elements.
        std::string out = "<?xml version=\"1.0\"?>\n<kadrix>\r\n";
        out.reserve(documentSize + 1024);
        // Each record takes its given name by i % 5, its family name by (i / 5) % 5 and its club
        // by i % 4, so name pairs repeat every 25 records. The club texts carry entity references
        // and, in one case, a character reference.
        for (unsigned i = 0; out.size() < documentSize; ++i) {
            out += "<SubjectInfo id=\"" + std::to_string(i) + "\">\r\n";
            out += "<Meno>" + std::string(given[i % 5]) + "</Meno>\r\n";
            out += "<Priezvisko>" + std::string(family[(i / 5) % 5]) + "</Priezvisko>\r\n";
            out += "<Rok>" + std::to_string(1950 + i % 60) + "</Rok>\r\n<Mesiac>"
                + std::to_string(1 + i % 12) + "</Mesiac>\r\n<Den>" + std::to_string(1 + i % 28)
                + "</Den>\r\n";
            out += "<Klub>" + std::string(clubs[i % 4]) + "</Klub>\r\n";
            out += "<KG>" + std::to_string(50 + i % 50) + "</KG>\r\n<CM>"
                + std::to_string(150 + i % 50) + "</CM>\r\n";
            out += "<Pohlavie>" + std::to_string(i % 2) + "</Pohlavie>\r\n";
            // Only records whose index is a multiple of 3 get comment text, with entity and
            // character references. The others have an empty element: i = 3 is filled, while i = 4
            // and i = 5 are empty.
            out += "<Komentar>" + std::string(i % 3 ? "" : "Pozn\xC3\xA1mka &quot;&#269;&quot;")
                + "</Komentar>\r\n";
            out += "</SubjectInfo>\r\n";
        }
        out += "</kadrix>\r\n";
        return out;
    }();
    return document;
}

const std::filesystem::path& registerFile()
{
    // Written once, with the process id in the name so two runs at the same time use different
    // files; main removes it after the benchmarks.
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path()
            / ("xml_load_bench_" + std::to_string(::getpid()) + ".xml");
        std::ofstream(p, std::ios::binary)
            .write(
                registerDocument().data(), static_cast<std::streamsize>(registerDocument().size()));
        return p;
    }();
    return path;
}

void KadrixFromMemory(benchmark::State& state)
{
    const std::string& bytes = registerDocument();
    for (auto _ : state) {
        std::u16string text;
        // The timed work includes decoding the UTF-8 bytes into UTF-16 as well as the parse whose
        // outcome setText's result reports.
        kadrix::xml::appendDecoded(
            kadrix::xml::codePageUtf8, bytes, text, kadrix::xml::defaultAnsiCodePage);
        XmlDocument doc;
        if (!doc.setText(std::move(text)))
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.entryCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void KadrixLoadFile(benchmark::State& state)
{
    const auto& path = registerFile();
    std::size_t entries = 0;
    for (auto _ : state) {
        XmlDocument doc;
        // Reading the file from disk is inside the timed loop here, unlike in the benchmarks that
        // work from memory.
        if (!doc.loadFile(path))
            state.SkipWithError("not loaded");
        entries = doc.entryCount();
        benchmark::DoNotOptimize(entries);
    }
    // Reported as entryCount less one, the same element count KadrixIndexMemory uses.
    state.counters["elements"] = static_cast<double>(entries - 1);
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * registerDocument().size()));
}

void KadrixParseOnly(benchmark::State& state)
{
    const std::string& bytes = registerDocument();
    // Two passes: with a null buffer and no room the call reports the UTF-16 units needed, and the
    // second call fills a string of exactly that length.
    std::u16string text(kadrix::xml::utf8ToUtf16(bytes, nullptr, 0).units, u'\0');
    kadrix::xml::utf8ToUtf16(bytes, text.data(), text.size());
    XmlDocument doc;
    doc.setText(text);
    // The text is set once, so each iteration parses the same document again and only the parse is
    // timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.parse());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void KadrixIndexMemory(benchmark::State& state)
{
    // Memory the index takes per element after a parse sized from the text.
    const std::string& bytes = registerDocument();
    std::u16string text(kadrix::xml::utf8ToUtf16(bytes, nullptr, 0).units, u'\0');
    kadrix::xml::utf8ToUtf16(bytes, text.data(), text.size());
    XmlDocument doc;
    doc.setText(std::move(text));
    // Registered for a single iteration; the loop does no real work, and the counters below are
    // the result.
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.entryCount());
    const double elements = static_cast<double>(doc.entryCount() - 1);
    state.counters["elements"] = elements;
    state.counters["entry_bytes"] = static_cast<double>(sizeof(kadrix::xml::ElementEntry));
    // Uses the index's capacity, not its count, so memory reserved but not used is included.
    state.counters["index_bytes_per_element"]
        = static_cast<double>(doc.indexCapacity() * sizeof(kadrix::xml::ElementEntry)) / elements;
    // Each UTF-16 unit takes two bytes; with mostly ASCII input this ratio comes out near 2.
    state.counters["text_bytes_per_input_byte"]
        = static_cast<double>(doc.text().size() * 2) / static_cast<double>(bytes.size());
}

void OwnUtf8ToUtf16(benchmark::State& state)
{
    // Into a buffer that exists already, as iconv below.
    const std::string& bytes = registerDocument();
    // One UTF-16 unit per input byte is enough room, because UTF-8 never uses fewer bytes than the
    // UTF-16 units it becomes.
    std::u16string text(bytes.size(), u'\0');
    for (auto _ : state) {
        kadrix::xml::utf8ToUtf16(bytes, text.data(), text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void IconvUtf8ToUtf16(benchmark::State& state)
{
    const std::string& bytes = registerDocument();
    std::u16string text(bytes.size(), u'\0');
    for (auto _ : state) {
        // The converter is opened and closed in each iteration, so its setup is part of the time
        // being compared.
        iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* out = reinterpret_cast<char*>(text.data());
        // iconv counts room in bytes, hence two per char16_t.
        std::size_t outLeft = text.size() * 2;
        iconv(cd, &in, &inLeft, &out, &outLeft);
        iconv_close(cd);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Pugixml(benchmark::State& state)
{
    // The three libraries below receive the UTF-8 bytes directly, so their times include no
    // separate UTF-16 conversion.
    const std::string& bytes = registerDocument();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.data(), bytes.size()))
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Tinyxml2(benchmark::State& state)
{
    const std::string& bytes = registerDocument();
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Libxml2(benchmark::State& state)
{
    const std::string& bytes = registerDocument();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "register.xml",
            nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        if (doc == nullptr)
            state.SkipWithError("not parsed");
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Wall-clock time is used, so the time KadrixLoadFile spends waiting on the file is counted.
BENCHMARK(KadrixFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KadrixLoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KadrixParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KadrixIndexMemory)->Iterations(1);
BENCHMARK(OwnUtf8ToUtf16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IconvUtf8ToUtf16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pugixml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Tinyxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Libxml2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(registerFile());
    return 0;
}
