#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/RegisterLock.h"
#include "register/SubjectNames.h"
#include "register/TextConvert.h"
#include "xml/TagNames.h"
#include "xml/XmlDocument.h"
#include "xml/XmlProblem.h"

#include <cerrno>
#include <cstring>

namespace kadrix::reg {

bool Register::readClubs()
{
    clubNames.clear();
    const FileReading reading = readClubFile(clubNames);
    clubListDamage = reading.damage;
    return reading.state == FileReading::Read;
}

FileReading Register::readClubFile(std::vector<std::u16string>& names) const
{
    const std::u16string path = join(clubFileName);
    xml::XmlDocument document(ansiCodePage);
    document.loadFile(fsPath(path), maxClubFileBytes);
    const FileReading reading = fileReading(path, document);
    if (reading.state == FileReading::Missing)
        return reading;
    // Without a root named "kluby" nothing is entered and the top level is
    // searched instead. A damaged list still shows what it holds.
    if (document.seekElement(u"kluby"))
        document.enterElement();
    while (document.seekElement(u"klub"))
        names.push_back(document.elementText(document.currentElement()));
    // A list cut short never closes "kluby": the parser lays its clubs
    // beside it, where they are shown from.
    if (names.empty() && reading.state == FileReading::Damaged) {
        document.parse(); // back to the top level
        while (document.seekElement(u"klub"))
            names.push_back(document.elementText(document.currentElement()));
    }
    return reading;
}

void Register::rescan()
{
    readClubs();
    listSubjects();
}

bool Register::saveClubs(const std::vector<std::u16string>& names, int* error) const
{
    xml::XmlDocument document;
    document.setText(std::u16string(xmlDeclarationLine));
    document.appendElement(u"kluby");
    document.enterElement();
    for (const std::u16string& name : names) {
        document.appendElement(u"klub");
        document.setElementText(document.currentElement(), name);
    }
    if (document.saveFile(fsPath(join(clubFileName))))
        return true;
    if (error) {
        const std::optional<xml::XmlProblem> problem = xml::firstProblem(document);
        *error = problem && problem->fileError != 0 ? problem->fileError : EIO;
    }
    return false;
}

void Register::writeClubs()
{
    int error = 0;
    if (!saveClubs(clubNames, &error))
        messages->show(u"kluby.xml is not created: "
            + readableName(join(clubFileName), ansiCodePage) + u": "
            + toWide(std::strerror(error)));
}

void Register::createMissingRegister() const
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directory(fsPath(dataRoot), error);
    const auto missing
        = [&] { return !fs::exists(fs::symlink_status(fsPath(join(clubFileName)), error)); };
    if (!missing())
        return;
    // Another station may be writing its first club meanwhile.
    const RegisterLock lock(fsPath(dataRoot), lockTimeout);
    if (lock.locked() && missing())
        saveClubs({});
}

AddClubResult Register::addClub(const std::u16string& name)
{
    if (name.empty())
        return AddClubResult::EmptyName;
    const RegisterLock lock(fsPath(dataRoot), lockTimeout);
    if (!lock.locked()) {
        showLockFailure(lock.error());
        return AddClubResult::NotAdded;
    }
    // Merged into the list as it is on disk now: clubs other stations added
    // since it was read stay in it. A list that cannot be read whole is
    // never written over: its clubs would be lost.
    std::vector<std::u16string> onDisk;
    const FileReading reading = readClubFile(onDisk);
    if (reading.state == FileReading::Damaged) {
        messages->show(reading.damage);
        return AddClubResult::NotAdded;
    }
    if (reading.state == FileReading::Read)
        clubNames = std::move(onDisk);
    for (const std::u16string& club : clubNames) {
        if (xml::equalIgnoringAsciiCase(club, name))
            return AddClubResult::AlreadyExists;
    }
    clubNames.push_back(name);
    writeClubs();
    return AddClubResult::Added;
}

void Register::showLockFailure(int error) const
{
    messages->show(lockFailureText(readableName(dataRoot, ansiCodePage), error));
}

} // namespace kadrix::reg
