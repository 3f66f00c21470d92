#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/SubjectNames.h"
#include "xml/XmlDocument.h"

namespace kadrix::reg {

bool Register::readClubs()
{
    clubNames.clear();
    xml::XmlDocument document;
    if (!document.loadFile(fsPath(join(clubFileName))))
        return false;
    // Without a root named "kluby" nothing is entered and the top level is
    // searched instead.
    if (document.seekElement(u"kluby"))
        document.enterElement();
    while (document.seekElement(u"klub"))
        clubNames.push_back(document.elementText(document.currentElement()));
    return true;
}

void Register::writeClubs()
{
    xml::XmlDocument document;
    document.setText(std::u16string(xmlDeclarationLine));
    document.appendElement(u"kluby");
    document.enterElement();
    for (const std::u16string& name : clubNames) {
        document.appendElement(u"klub");
        document.setElementText(document.currentElement(), name);
    }
    if (!document.saveFile(fsPath(join(clubFileName))))
        messages.show(u"kluby.xml is not created");
}

AddClubResult Register::addClub(const std::u16string& name)
{
    if (name.empty())
        return AddClubResult::EmptyName;
    for (const std::u16string& club : clubNames) {
        if (equalIgnoringAsciiCase(club, name))
            return AddClubResult::AlreadyExists;
    }
    clubNames.push_back(name);
    writeClubs();
    return AddClubResult::Added;
}

} // namespace kadrix::reg
