/*
 * Lists, reads and writes the subject folders under the register's root, each holding a
 * subject.xml. saveSubject takes the lock and calls placeSubject. placeSubject finds the folder
 * and compares the file with seenOnDisk_, the version this station last saw. The save then writes
 * through saveSubjectFile, or leaves the lock to ask the operator about another station's version.
 * Loads, saves and kept conflicts all update seenOnDisk_. A cache of the root's folders by folded
 * name, stamped with the root's modification time, keeps the case check cheap across a batch.
 */
#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/RegisterLock.h"
#include "register/SubjectNames.h"
#include "register/TextConvert.h"
#include "register/UnicodeNames.h"
#include "xml/XmlDocument.h"
#include "xml/XmlProblem.h"
#include "xml/XmlText.h"

#include "common/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // currentElement 0 means no element is current, read as empty text.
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

// The leading dot hides it, and listSubjects and the folded cache skip it, so a folder being built
// never appears as a subject.
constexpr std::string_view temporaryPrefix = ".kadrix-new-";

bool isTemporarySubjectFolder(std::string_view name)
{
    return name.starts_with(temporaryPrefix);
}

void appendField(xml::XmlDocument& document, std::u16string_view element, std::u16string_view value)
{
    document.appendElement(element);
    document.setElementText(document.currentElement(), value);
}

} // namespace

// A root that cannot be opened leaves both lists empty; an error mid-way keeps the folders listed
// so far.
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
        if (!entries->is_directory(error)
            || isTemporarySubjectFolder(entries->path().filename().native()))
            continue;
        subjectNames.push_back(fileSystemName(entries->path().filename().native()));
        // symlink_status counts a symbolic link as present even when its target is gone.
        const bool hasData = fs::exists(fs::symlink_status(entries->path() / application, error));
        applicationDataFlags.push_back(hasData ? 1 : 0);
    }
}

SubjectReading Register::readSubjectFile(const std::u16string& name) const
{
    const std::u16string path = join(name) + u"/" + std::u16string(subjectFileName);
    xml::XmlDocument document(ansiCodePage);
    document.loadFile(fsPath(path), maxSubjectFileBytes);
    SubjectReading reading { fileReading(path, document), std::nullopt };
    // Only a missing file gives no subject; a damaged one is still read field by field, so callers
    // check the state.
    if (reading.file.state == FileReading::Missing)
        return reading;
    if (document.seekElement(u"SubjectInfo"))
        document.enterElement();
    SubjectReader read(document);
    // Read in the order subjectDocument writes them, which the forward search needs.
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
    reading.subject = std::move(subject);
    return reading;
}

std::optional<SubjectInfo> Register::readSubject(const std::u16string& name) const
{
    SubjectReading reading = readSubjectFile(name);
    if (reading.file.state != FileReading::Read)
        return std::nullopt;
    return std::move(reading.subject);
}

void Register::loadSubject(std::u16string name)
{
    SubjectReading reading = readSubjectFile(name);
    if (reading.file.state != FileReading::Read) {
        subjectValid = false;
        messages->show(reading.file.state == FileReading::Damaged
                ? reading.file.damage
                : u"Cannot open file: subject.xml");
        return;
    }
    std::optional<SubjectInfo>& subject = reading.subject;
    std::error_code ignored;
    // The application folder is made on load; failing to make it does not fail the load.
    fs::create_directory(fsPath(join(name) + u"/" + applicationFolder), ignored);
    // The loaded version becomes the baseline: a later save overwrites it without asking unless
    // another station changes the file meanwhile.
    seenOnDisk_[name] = *subject;
    currentSubject = std::move(*subject);
    loadedDirectory = std::move(name);
    subjectValid = true;
    fromMeasurement = false;
}

SaveResult Register::saveSubject()
{
    // A name holding a path separator would place the subject outside the
    // register; such a subject is not written (the dialog refuses it).
    toStoredForm(currentSubject);
    std::u16string name = subjectDirectory();
    subjectValid = true;
    fromMeasurement = false;
    if (!isPlainDirectoryName(name))
        return SaveResult::NotWritten;
    // Each pass takes the lock anew, so the file is read again under it after the operator
    // answers.
    for (;;) {
        std::optional<SubjectInfo> theirs;
        {
            const RegisterLock lock(fsPath(dataRoot), lockTimeout);
            if (!lock.locked()) {
                showLockFailure(lock.error());
                return SaveResult::NotWritten;
            }
            const std::optional<std::u16string> folder = placeSubject(name, currentSubject, theirs);
            if (!folder)
                return SaveResult::NotWritten;
            // The folder may be the on-disk spelling in another normal form; the write goes there.
            name = *folder;
            if (!theirs)
                return saveSubjectFile(name, currentSubject) ? SaveResult::Saved
                                                             : SaveResult::NotWritten;
        }
        // Asked without the lock: the operator may take his time.
        const bool changed = seenOnDisk_.count(name) != 0;
        const std::u16string shown = readableName(displayTextFor(name), ansiCodePage);
        // Declining makes the other station's version the current subject and the baseline.
        if (!messages->ask(
                subjectConflictText(shown, *theirs, changed), u"Replace it with this entry?")) {
            keepTheirs(name, std::move(*theirs));
            return SaveResult::KeptTheirs;
        }
        // Replaced unless it changes once more before the lock comes.
        seenOnDisk_[name] = std::move(*theirs);
    }
}

// theirs is set only when the file reads whole and differs both from the entry and from this
// station's baseline. Example: this station loaded X, the entry is Y. If the file still holds X, Y
// is written without asking; if another station wrote Z, theirs is Z. A missing file gives no
// conflict.
std::optional<std::u16string> Register::placeSubject(
    const std::u16string& name, const SubjectInfo& subject, std::optional<SubjectInfo>& theirs)
{
    theirs.reset();
    const std::optional<std::u16string> folder = subjectFolderFor(name);
    // subjectFolderFor has shown why.
    if (!folder)
        return std::nullopt;
    SubjectReading reading = readSubjectFile(*folder);
    // A file that cannot be read whole is never written over.
    if (reading.file.state == FileReading::Damaged) {
        messages->show(reading.file.damage);
        return std::nullopt;
    }
    const auto seen = seenOnDisk_.find(*folder);
    if (reading.file.state == FileReading::Read && *reading.subject != subject
        && (seen == seenOnDisk_.end() || seen->second != *reading.subject))
        theirs = std::move(reading.subject);
    return folder;
}

xml::XmlDocument Register::subjectDocument(const SubjectInfo& s)
{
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
    return document;
}

// The process id and a random number keep builds by different stations or saves from sharing a
// folder name.
fs::path Register::temporaryFolder() const
{
    std::random_device random;
    return fsPath(dataRoot)
        / (std::string(temporaryPrefix) + std::to_string(::getpid()) + "-"
            + std::to_string(random()));
}

void Register::removeStaleBuilds() const
{
    // Each is made and emptied again under one hold of the lock: one there
    // now was left by a process that ended holding it.
    std::error_code error;
    // Collected first and removed after, so the iterator never walks entries removed under it.
    std::vector<fs::path> stale;
    for (fs::directory_iterator entries(fsPath(dataRoot), error);
         !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (isTemporarySubjectFolder(entries->path().filename().native()))
            stale.push_back(entries->path());
    }
    for (const fs::path& folder : stale)
        fs::remove_all(folder, error);
}

bool Register::saveSubjectFile(const std::u16string& name, const SubjectInfo& subject)
{
    xml::XmlDocument document = subjectDocument(subject);
    // A folder that is there (also one an interrupted save left without
    // its file) takes the file in place; a new one is built whole under a
    // temporary name and renamed into place, so no subject is ever seen
    // half made.
    const fs::path directory = fsPath(join(name));
    std::error_code error;
    const bool exists = fs::is_directory(directory, error);
    const fs::path building = exists ? directory : temporaryFolder();
    if (!exists && !fs::create_directory(building, error)) {
        showNotCreated(join(name), error.value());
        return false;
    }
    if (!document.saveFile(building / fsPath(subjectFileName))) {
        const std::optional<xml::XmlProblem> problem = xml::firstProblem(document);
        showNotCreated(join(name) + u"/" + std::u16string(subjectFileName),
            problem && problem->fileError != 0 ? problem->fileError : EIO);
        if (!exists)
            fs::remove_all(building, error);
        return false;
    }
    if (!exists) {
        // RENAME_NOREPLACE fails rather than replace a folder another station made after the check
        // above.
        const int moved = ::renameat2(
            AT_FDCWD, building.c_str(), AT_FDCWD, directory.c_str(), RENAME_NOREPLACE);
        // Saved before remove_all, which may change errno.
        const int movedError = errno;
        if (moved != 0) {
            fs::remove_all(building, error);
            showNotCreated(join(name), movedError);
            return false;
        }
        common::syncFolder(fsPath(dataRoot));
    }
    savedIn(name, subject, !exists);
    return true;
}

// A new folder is put into the folded cache directly and the stamp renewed, so this station's own
// folder does not force the root to be listed again. This happens only when the cache is for the
// current root.
void Register::savedIn(const std::u16string& name, const SubjectInfo& subject, bool newFolder)
{
    listed(name);
    seenOnDisk_[name] = subject;
    if (newFolder && foldedFolders_.root == dataRoot) {
        foldedFolders_.byFolded.emplace(caseFolded(readableName(name, ansiCodePage)), name);
        listingStaysCurrent();
    }
}

// Takes the root's modification time as the cache's stamp after a change this station already
// entered into the cache; a failed stat leaves the stamp.
void Register::listingStaysCurrent()
{
    struct stat root { };
    if (foldedFolders_.root == dataRoot && ::stat(fsPath(dataRoot).c_str(), &root) == 0)
        foldedFolders_.changed = root.st_mtim;
}

std::optional<std::u16string> Register::subjectFolderFor(const std::u16string& name)
{
    std::error_code error;
    if (fs::is_directory(fsPath(join(name)), error))
        return name;
    // The root's listing by folded name, read again only when the root
    // changed: an import checks thousands of names against it.
    struct stat root { };
    // Rebuilt when the root's modification time or the root itself differs; when stat fails, the
    // cache is used as it stands.
    if (::stat(fsPath(dataRoot).c_str(), &root) == 0
        && (root.st_mtim.tv_sec != foldedFolders_.changed.tv_sec
            || root.st_mtim.tv_nsec != foldedFolders_.changed.tv_nsec
            || foldedFolders_.root != dataRoot)) {
        foldedFolders_ = { dataRoot, root.st_mtim, {} };
        for (fs::directory_iterator entries(fsPath(dataRoot), error);
             !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const std::string bytes = entries->path().filename().native();
            if (!isTemporarySubjectFolder(bytes) && entries->is_directory(error))
                foldedFolders_.byFolded.emplace(
                    caseFolded(readableName(fileSystemName(bytes), ansiCodePage)),
                    fileSystemName(bytes));
        }
    }
    const auto found = foldedFolders_.byFolded.find(caseFolded(name));
    // No folder folds to this name, so the subject gets a new folder under its own name.
    if (found == foldedFolders_.byFolded.end())
        return name;
    const std::u16string& other = found->second;
    if (normalForm(readableName(other, ansiCodePage)) == name)
        return other; // the same name written in another normal form
    // Here the two differ in case, as Novak_Jan_1990 against NOVAK_Jan_1990, and the save is
    // refused.
    messages->show(u"The register holds the folder " + readableName(other, ansiCodePage)
        + u", which differs from " + name
        + u" only in upper and lower case; a shared folder may not tell the two apart, so "
          u"nothing was changed. Pick that subject, or enter the name as it is written there.");
    return std::nullopt;
}

void Register::showNotCreated(const std::u16string& path, int error) const
{
    messages->show(u"subject.xml is not created: " + readableName(path, ansiCodePage) + u": "
        + toWide(std::strerror(error)));
}

// After the operator keeps the other station's version, that version becomes the current subject
// and the baseline.
void Register::keepTheirs(const std::u16string& name, SubjectInfo theirs)
{
    seenOnDisk_[name] = theirs;
    currentSubject = std::move(theirs);
    loadedDirectory = name;
    listed(name);
}

// The batch form of keepTheirs: the conflict text becomes the subject's refusal and the current
// subject is untouched. changed is read before the baseline is replaced, else it would always be
// true.
std::u16string Register::keptTheirs(const std::u16string& name, SubjectInfo theirs)
{
    const bool changed = seenOnDisk_.count(name) != 0;
    const std::u16string text
        = subjectConflictText(readableName(displayTextFor(name), ansiCodePage), theirs, changed);
    seenOnDisk_[name] = std::move(theirs);
    listed(name);
    return text;
}

// Pushes one flag for each added name, keeping applicationDataFlags aligned with subjectNames.
void Register::listed(const std::u16string& name)
{
    // Also a folder another station made since the list was read.
    if (std::find(subjectNames.begin(), subjectNames.end(), name) != subjectNames.end())
        return;
    subjectNames.push_back(name);
    std::error_code error;
    const bool hasData
        = fs::exists(fs::symlink_status(fsPath(join(name) + u"/" + applicationFolder), error));
    applicationDataFlags.push_back(hasData ? 1 : 0);
}

} // namespace kadrix::reg
