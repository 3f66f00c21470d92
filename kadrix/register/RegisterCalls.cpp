#include "register/RegisterCalls.h"

#include "register/TextConvert.h"
#include "xml/XmlEncoding.h"

namespace kadrix::reg {

namespace {

// The splash window goes away however the initialisation ends.
class SplashScope {
public:
    SplashScope(RegisterUi& ui, const std::u16string& text)
        : ui_(ui)
    {
        ui_.showSplash(text);
    }
    ~SplashScope() { ui_.hideSplash(); }
    SplashScope(const SplashScope&) = delete;
    SplashScope& operator=(const SplashScope&) = delete;

private:
    RegisterUi& ui_;
};

} // namespace

int32_t loadDialog(Register& reg, RegisterUi& ui)
{
    // Lists what is there now: other stations add subjects and data.
    reg.rescan();
    const int32_t code = ui.runLoadDialog(reg);
    return code == 2 ? 0 : code;
}

bool subjectDialog(Register& reg, RegisterUi& ui)
{
    // Cancel leaves the subject as it was, also after "Pick up selected",
    // so the next save cannot go to a subject the operator turned down.
    SubjectState before = reg.subjectState();
    reg.rescan();
    if (!ui.runSubjectDialog(reg)) {
        reg.restoreSubjectState(std::move(before));
        return false;
    }
    // When the operator kept another station's version of the subject,
    // that version is the current subject now.
    reg.saveSubject();
    return true;
}

void initialise(Register& reg, RegisterUi& ui, std::u16string dataDirectory,
    std::u16string applicationFolder, const char* codePageName)
{
    const SplashScope splash(ui, u"Initialization");
    if (codePageName) {
        const int codePage = xml::codePageForName(xml::fromUtf8(codePageName));
        if (codePage > 0)
            reg.ansiCodePage = codePage;
    }
    reg.dataRoot = std::move(dataDirectory);
    reg.applicationFolder = std::move(applicationFolder);
    reg.createMissingRegister();
    ui.setSplashText(u"Reading clubs ...");
    if (!reg.readClubs()) {
        ui.setSplashText(u"kluby.xml not found");
        ui.hold(std::chrono::milliseconds(1000));
    }
    ui.setSplashText(u"Reading subjects ...");
    reg.listSubjects();
}

SubjectDetailsW toWide(const SubjectDetailsA& r)
{
    return { toWide(r.name), r.sex, r.age, r.height, r.weight, toWide(r.comment1),
        toWide(r.comment2), toWide(r.comment3) };
}

SubjectDetailsA toNarrow(const SubjectDetailsW& r)
{
    return { toNarrow(r.name), r.sex, r.age, r.height, r.weight, toNarrow(r.comment1),
        toNarrow(r.comment2), toNarrow(r.comment3) };
}

} // namespace kadrix::reg
