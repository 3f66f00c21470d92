#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/SubjectNames.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

namespace kadrix::reg {

namespace fs = std::filesystem;

namespace {

// Each element is searched for among the siblings after the one found
// before it; a missing element leaves that one current, and its text is
// taken again.
class SubjectReader {
public:
    explicit SubjectReader(xml::XmlDocument& document)
        : document_(document)
    {
    }
    std::u16string text(std::u16string_view element)
    {
        document_.seekElement(element);
        const xml::ElementIndex current = document_.currentElement();
        return current == 0 ? std::u16string() : document_.elementText(current);
    }
    int32_t number(std::u16string_view element) { return leadingInteger(text(element)); }

private:
    xml::XmlDocument& document_;
};

void appendField(xml::XmlDocument& document, std::u16string_view element, std::u16string_view value)
{
    document.appendElement(element);
    document.setElementText(document.currentElement(), value);
}

} // namespace

void Register::listSubjects()
{
    subjectNames.clear();
    applicationDataFlags.clear();
    std::error_code error;
    fs::directory_iterator entries(fsPath(dataRoot), error);
    if (error)
        return;
    const fs::path application = fsPath(applicationFolder);
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            break;
        if (!entries->is_directory(error))
            continue;
        subjectNames.push_back(fileSystemName(entries->path().filename().native()));
        const bool hasData = fs::exists(fs::symlink_status(entries->path() / application, error));
        applicationDataFlags.push_back(hasData ? 1 : 0);
    }
}

void Register::loadSubject(std::u16string name)
{
    const std::u16string directory = join(name);
    xml::XmlDocument document(ansiCodePage);
    if (!document.loadFile(fsPath(directory + u"/" + std::u16string(subjectFileName)))) {
        subjectValid = false;
        messages->show(u"Cannot open file: subject.xml");
        return;
    }
    std::error_code ignored;
    fs::create_directory(fsPath(directory + u"/" + applicationFolder), ignored);

    if (document.seekElement(u"SubjectInfo"))
        document.enterElement();
    SubjectReader read(document);
    SubjectInfo subject;
    subject.Meno = read.text(u"Meno");
    subject.Priezvisko = read.text(u"Priezvisko");
    subject.Rok = read.number(u"Rok");
    subject.Mesiac = read.number(u"Mesiac");
    subject.Den = read.number(u"Den");
    subject.Klub = read.text(u"Klub");
    subject.KG = read.number(u"KG");
    subject.CM = read.number(u"CM");
    subject.Pohlavie = read.number(u"Pohlavie");
    subject.Komentar = read.text(u"Komentar");
    currentSubject = std::move(subject);
    loadedDirectory = name;
    subjectValid = true;
    fromMeasurement = false;
}

bool Register::saveSubject()
{
    const SubjectInfo& s = currentSubject;
    xml::XmlDocument document;
    document.setText(std::u16string(xmlDeclarationLine));
    document.appendElement(u"SubjectInfo");
    document.enterElement();
    appendField(document, u"Meno", s.Meno);
    appendField(document, u"Priezvisko", s.Priezvisko);
    appendField(document, u"Rok", xml::decimalText(s.Rok));
    appendField(document, u"Mesiac", xml::decimalText(s.Mesiac));
    appendField(document, u"Den", xml::decimalText(s.Den));
    appendField(document, u"Klub", s.Klub);
    appendField(document, u"KG", xml::decimalText(s.KG));
    appendField(document, u"CM", xml::decimalText(s.CM));
    appendField(document, u"Pohlavie", xml::decimalText(s.Pohlavie));
    appendField(document, u"Komentar", s.Komentar);

    // A name holding a path separator would place the subject outside the
    // register; such a subject is not written (the dialog refuses it).
    const std::u16string name = subjectDirectory();
    bool saved = false;
    if (isPlainDirectoryName(name)) {
        const fs::path directory = fsPath(join(name));
        std::error_code error;
        if (!fs::exists(fs::symlink_status(directory, error))
            && fs::create_directory(directory, error)) {
            subjectNames.push_back(name);
            applicationDataFlags.push_back(0);
        }
        saved = document.saveFile(directory / fsPath(subjectFileName));
    }
    subjectValid = true;
    fromMeasurement = false;
    return saved;
}

} // namespace kadrix::reg
