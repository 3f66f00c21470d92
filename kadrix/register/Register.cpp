/*
 * Holds the register's current subject and the paths derived from it: the subject's folder, its
 * application folder and a dated measurement folder under that. It also saves and restores the
 * current-subject state, selects a listed subject from a data path, and copies the subject to and
 * from a measurement record.
 */
#include "register/Register.h"

#include "register/Calendar.h"
#include "register/SubjectNames.h"
#include "register/UnicodeNames.h"
#include "xml/TagNames.h"

namespace kadrix::reg {

namespace fs = std::filesystem;

Register::Register(Messages& messages)
    : messages(&messages)
{
}

void Register::reset()
{
    dataRoot.clear();
    applicationFolder.clear();
    subjectNames.clear();
    applicationDataFlags.clear();
    clubNames.clear();
    currentSubject = {};
    loadedDirectory.clear();
    subjectValid = false;
    fromMeasurement = false;
    seenOnDisk_.clear();
    // The seen-on-disk records and the folded-folder cache are cleared too, so none from an
    // earlier root carries over.
    foldedFolders_ = {};
}

std::u16string Register::join(std::u16string_view name) const
{
    return dataRoot + u"/" + std::u16string(name);
}

std::u16string Register::subjectDirectory() const
{
    const std::u16string name = subjectDirectoryName(currentSubject);
    // The listed folder wins while its readable name, in the same normal form, equals the name the
    // fields make. Otherwise that name in normal form is used, so a folder named in old bytes
    // keeps its bytes.
    return normalForm(readableName(loadedDirectory, ansiCodePage)) == normalForm(name)
        ? loadedDirectory
        : normalForm(name);
}

std::u16string Register::applicationDirectory() const
{
    return join(subjectDirectory()) + u"/" + applicationFolder;
}

std::u16string Register::dataName(int32_t timeStamp)
{
    const std::u16string name = subjectDirectory();
    const std::u16string application = applicationDirectory();
    const std::u16string folder = application + u"/" + dateFolderName(std::time_t(timeStamp));
    // Nothing is made outside the register for a name that is not a plain
    // directory name; the path is returned all the same.
    if (!isPlainDirectoryName(name))
        return folder;
    std::error_code ignored;
    fs::create_directory(fsPath(application), ignored);
    // Only a newly made dated folder marks the subject as having application data, and every
    // listed entry of that name is marked.
    if (fs::create_directory(fsPath(folder), ignored)) {
        for (size_t i = 0; i < subjectNames.size(); ++i) {
            if (subjectNames[i] == name)
                applicationDataFlags[i] = 1;
        }
    }
    return folder;
}

SubjectState Register::subjectState() const
{
    return { currentSubject, loadedDirectory, subjectValid, fromMeasurement };
}

void Register::restoreSubjectState(SubjectState state)
{
    currentSubject = std::move(state.subject);
    loadedDirectory = std::move(state.loadedDirectory);
    subjectValid = state.subjectValid;
    fromMeasurement = state.fromMeasurement;
}

void Register::selectByDataPath(std::u16string_view path)
{
    // Whole folder names: Novak_Jan_1965_old/... is not Novak_Jan_1965's.
    const auto holds = [&](const std::u16string& name, bool sameCase) {
        const std::u16string folder = join(name);
        // The path must equal the folder or continue with '/' right after it.
        if (path.size() < folder.size()
            || (path.size() > folder.size() && path[folder.size()] != u'/'))
            return false;
        const std::u16string_view head = path.substr(0, folder.size());
        return sameCase ? head == folder : xml::equalIgnoringAsciiCase(head, folder);
    };
    // An exact-case match anywhere in the list is taken before any that differs in case; when none
    // matches, the subject is left invalid.
    for (const bool sameCase : { true, false }) {
        for (const std::u16string& name : subjectNames) {
            if (holds(name, sameCase)) {
                loadSubject(name);
                return;
            }
        }
    }
    subjectValid = false;
}

void Register::takeOverRecord(const SubjectDetailsW& record)
{
    // The record's single name is kept whole as the family name, and birth date and club are
    // cleared; the record's age is not used.
    currentSubject.Priezvisko = record.name;
    currentSubject.Meno.clear();
    currentSubject.Rok = 0;
    currentSubject.Mesiac = 0;
    currentSubject.Den = 0;
    currentSubject.Klub.clear();
    currentSubject.Komentar = record.comment1 + record.comment2 + record.comment3;
    currentSubject.KG = record.weight;
    currentSubject.CM = record.height;
    currentSubject.Pohlavie = record.sex;
    fromMeasurement = true;
}

void Register::fillRecord(SubjectDetailsW& record) const
{
    const SubjectInfo& s = currentSubject;
    record.name = s.Priezvisko + u" " + s.Meno;
    record.comment1 = s.Komentar;
    record.comment2.clear();
    record.comment3.clear();
    record.height = s.CM;
    record.weight = s.KG;
    record.sex = s.Pohlavie;
    // A bad or missing birth date gives age 0; the age is computed against the register's own
    // clock.
    record.age = ageInYears(s.Rok, s.Mesiac, s.Den, now()).value_or(0);
}

} // namespace kadrix::reg
