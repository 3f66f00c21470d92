#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/RegisterLock.h"
#include "register/SubjectNames.h"
#include "xml/TagNames.h"
#include "xml/XmlDocument.h"

namespace kadrix::reg {

bool Register::readClubs()
{
    clubNames.clear();
    return readClubFile(clubNames);
}

bool Register::readClubFile(std::vector<std::u16string>& names) const
{
    xml::XmlDocument document(ansiCodePage);
    if (!document.loadFile(fsPath(join(clubFileName))))
        return false;
    // Without a root named "kluby" nothing is entered and the top level is
    // searched instead.
    if (document.seekElement(u"kluby"))
        document.enterElement();
    while (document.seekElement(u"klub"))
        names.push_back(document.elementText(document.currentElement()));
    return true;
}

void Register::rescan()
{
    readClubs();
    listSubjects();
}

bool Register::saveClubs(const std::vector<std::u16string>& names) const
{
    xml::XmlDocument document;
    document.setText(std::u16string(xmlDeclarationLine));
    document.appendElement(u"kluby");
    document.enterElement();
    for (const std::u16string& name : names) {
        document.appendElement(u"klub");
        document.setElementText(document.currentElement(), name);
    }
    return document.saveFile(fsPath(join(clubFileName)));
}

void Register::writeClubs()
{
    if (!saveClubs(clubNames))
        messages->show(u"kluby.xml is not created");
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
    // since it was read stay in it.
    std::vector<std::u16string> onDisk;
    if (readClubFile(onDisk))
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
