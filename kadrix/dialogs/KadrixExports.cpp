// The exported functions of libkadrix.so: the fifteen of Kadrix.h and the
// scripted subject entry. Each works on the one register of the process and
// lets no exception escape to the caller.
// Paths cross as the file system's bytes, whatever their encoding.
#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include "dialogs/QtRegisterUi.h"
#include "register/FileSystemNames.h"
#include "register/Register.h"
#include "register/RegisterCalls.h"
#include "register/RegisterScript.h"

#include <cstdlib>

namespace {

using namespace kadrix;

// The library's application object: the register and its windows, alive
// from the first call to the end of the process.
struct CkadrixApp {
    dialogs::QtRegisterUi ui;
    reg::Register reg { ui };
    reg::RegisterScript script { reg };
};

CkadrixApp& app()
{
    static CkadrixApp instance;
    return instance;
}

template <typename Result, typename Body> Result guarded(Result failed, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

template <typename Body> void guarded(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        // Nothing crosses the boundary; the state is what the call reached.
    }
}

} // namespace

extern "C" {

int32_t NLoadDialog()
{
    return guarded(int32_t(0), [] { return reg::loadDialog(app().reg, app().ui); });
}

bool KadrixectDialog()
{
    return guarded(false, [] { return reg::subjectDialog(app().reg, app().ui); });
}

void KadrixDataNameW(int32_t timeStamp, std::u16string& folder)
{
    guarded([&] { folder = app().reg.dataName(timeStamp); });
}

void KadrixDataNameA(int32_t timeStamp, std::string& folder)
{
    guarded([&] {
        std::u16string wide;
        KadrixDataNameW(timeStamp, wide);
        folder = reg::fileSystemBytes(wide);
    });
}

void KadrixDirW(std::u16string& folder)
{
    guarded([&] { folder = app().reg.applicationDirectory(); });
}

void KadrixDirA(std::string& folder)
{
    guarded([&] {
        std::u16string wide;
        KadrixDirW(wide);
        folder = reg::fileSystemBytes(wide);
    });
}

void KadrixInicW(std::u16string dataDirectory, std::u16string applicationFolder)
{
    guarded([&] {
        reg::initialise(app().reg, app().ui, std::move(dataDirectory), std::move(applicationFolder),
            std::getenv("QUORVALENTA_CODE_PAGE"));
    });
}

void KadrixInicA(std::string dataDirectory, std::string applicationFolder)
{
    guarded([&] {
        KadrixInicW(reg::fileSystemName(dataDirectory), reg::fileSystemName(applicationFolder));
    });
}

void KadrixKonvertSDW(const SubjectDetailsW* record)
{
    if (record)
        guarded([&] { app().reg.takeOverRecord(*record); });
}

void KadrixKonvertSDA(const SubjectDetailsA* record)
{
    if (record)
        guarded([&] {
            const SubjectDetailsW wide = reg::toWide(*record);
            KadrixKonvertSDW(&wide);
        });
}

void KadrixNaplnSDW(SubjectDetailsW* record)
{
    if (record)
        guarded([&] { app().reg.fillRecord(*record); });
}

void KadrixNaplnSDA(SubjectDetailsA* record)
{
    if (record)
        guarded([&] {
            SubjectDetailsW wide = reg::toWide(*record);
            KadrixNaplnSDW(&wide);
            *record = reg::toNarrow(wide);
        });
}

bool KadrixPlatny()
{
    return guarded(false, [] { return app().reg.subjectValid; });
}

void KadrixPodlaDatW(std::u16string path)
{
    guarded([&] { app().reg.selectByDataPath(path); });
}

void KadrixPodlaDatA(std::string path)
{
    guarded([&] { KadrixPodlaDatW(reg::fileSystemName(path)); });
}

SubjectScript& KadrixSubjectScript()
{
    return app().script;
}

} // extern "C"
