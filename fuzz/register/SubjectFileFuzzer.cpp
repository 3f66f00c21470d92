// Arbitrary bytes as a subject's "subject.xml": loading never crashes, the
// age of any birth date stays defined, and what the register writes back it
// reads back unchanged.
#include "register/Register.h"
#include "register/SubjectNames.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kadrix::reg;

class Silent : public Messages {
public:
    void show(const std::u16string&) override { }
    bool ask(const std::u16string&, const std::u16string&) override { return false; }
};

// Text the file format carries unchanged: no NUL (dropped when read) and
// no surrogate (UTF-16 that is not text cannot go to UTF-8).
bool carriedUnchanged(const std::u16string& text)
{
    for (char16_t unit : text) {
        if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF))
            return false;
    }
    return true;
}

fs::path& workRoot()
{
    static fs::path root;
    return root;
}

void removeWorkRoot()
{
    std::error_code ignored;
    fs::remove_all(workRoot(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (fs::temp_directory_path() / "fuzz_subject.XXXXXX").string();
    workRoot() = ::mkdtemp(pattern.data());
    std::atexit(removeWorkRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& root = workRoot();
    fs::create_directories(root / "input");
    std::ofstream(root / "input" / "subject.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    Silent messages;
    Register reg(messages);
    reg.dataRoot = root.u16string();
    reg.applicationFolder = u"APP";
    reg.now = [] { return std::time_t(1797422400); };
    reg.loadSubject(u"input");
    if (reg.subjectValid) {
        kadrix::SubjectDetailsW record;
        reg.fillRecord(record);

        const SubjectInfo loaded = reg.currentSubject;
        const std::u16string name = subjectDirectoryName(loaded);
        const bool comparable = isPlainDirectoryName(name) && name != u"input"
            && carriedUnchanged(loaded.Meno) && carriedUnchanged(loaded.Priezvisko)
            && carriedUnchanged(loaded.Klub) && carriedUnchanged(loaded.Komentar);
        if (comparable) {
            reg.saveSubject();
            std::error_code missing; // a name too long for the file system is never written
            if (fs::exists(root / fsPath(name) / "subject.xml", missing)) {
                reg.currentSubject = {};
                reg.loadSubject(name);
                if (!reg.subjectValid || !(reg.currentSubject == loaded))
                    std::abort();
            }
            std::error_code ignored;
            fs::remove_all(root / fsPath(name), ignored);
        }
    }
    fs::remove_all(root / "input");
    return 0;
}
