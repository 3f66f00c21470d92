#pragma once

#include "kadrix/SubjectDetails.h"
#include "register/FileSystemNames.h"
#include "register/Messages.h"
#include "register/SubjectInfo.h"
#include "xml/XmlDocument.h"
#include "xml/XmlFile.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrix::reg {

// NotAdded: the register could not be locked, said to the operator.
enum class AddClubResult { Added, EmptyName, AlreadyExists, NotAdded };

// KeptTheirs: the subject's file held another station's version, which the
// operator chose to keep; it is now the current subject.
enum class SaveResult { Saved, NotWritten, KeptTheirs };

// How a register file was found: read whole, not there, or there but not
// to be taken whole (cut short, not well-formed, not a regular file, too
// large). A damaged file is never rewritten.
struct FileReading {
    enum State { Read, Missing, Damaged } state = Read;
    // Damaged: the operator's text naming the file, the line and the reason.
    std::u16string damage;
};

// A subject's file as read.
struct SubjectReading {
    FileReading file;
    std::optional<SubjectInfo> subject; // when read (also when damaged: what it holds)
};

// One subject of Register::saveSubjects and how it went.
struct BatchSubject {
    SubjectInfo subject;
    // Why it was not saved, empty when it was. One given beforehand (the
    // caller's own refusal) is only reported in its turn.
    std::u16string refusal;
    bool clubAdded = false; // its club was added to the list with it
};

// The current subject with its folder and flags: what a cancelled step
// goes back to.
struct SubjectState {
    SubjectInfo subject;
    std::u16string loadedDirectory;
    bool subjectValid = false;
    bool fromMeasurement = false;

    bool operator==(const SubjectState&) const = default;
};

// The register's whole state: where it lives, the subjects and clubs found
// there and the current subject. One instance serves the library; tests
// make their own.
class Register {
public:
    explicit Register(Messages& messages);

    // Back to the state at load: empty lists, empty subject, flags false.
    void reset();

    std::u16string dataRoot;
    std::u16string applicationFolder;
    std::vector<std::u16string> subjectNames; // enumeration order
    std::vector<int32_t> applicationDataFlags; // 1: the subject has an application folder
    std::vector<std::u16string> clubNames;
    SubjectInfo currentSubject;
    // The folder the current subject was loaded from, as listed.
    std::u16string loadedDirectory;
    bool subjectValid = false;
    bool fromMeasurement = false;
    // The Windows code page of register files that declare no encoding and
    // are not UTF-8, and of folder names from older installations.
    int ansiCodePage = xml::defaultAnsiCodePage;

    // How long a change waits for another station to finish its own.
    std::chrono::milliseconds lockTimeout { 10000 };

    // The clock the age is computed against.
    std::function<std::time_t()> now = [] { return std::time(nullptr); };

    // Subject storage.
    void listSubjects();
    void loadSubject(std::u16string name);
    // Writes the current subject. A file that another station wrote since
    // this register read it (or one it never read) is replaced only when
    // the operator says so.
    SaveResult saveSubject();
    // Saves many subjects as saveSubject would one by one (an import), a
    // batch at a time: up to batchSize subjects, or as many as batchTime
    // allows, under one hold of the lock and with one pass of flushes to
    // disk; a station waiting for the lock gets it between batches. A club
    // the list lacks is added with the first subject naming it. Where
    // saveSubject would ask, the other station's subject is kept and the
    // refusal says what it holds. `done(i)` runs for each subject in order
    // as soon as it is made or refused. The current subject stays as it is.
    void saveSubjects(
        std::vector<BatchSubject>& subjects, const std::function<void(std::size_t)>& done);
    std::size_t batchSize = 100;
    std::chrono::milliseconds batchTime { 1000 };

    // The subject saved in a folder, empty when its file cannot be read.
    std::optional<SubjectInfo> readSubject(const std::u16string& name) const;
    // The same with how the file was found.
    SubjectReading readSubjectFile(const std::u16string& name) const;

    SubjectState subjectState() const;
    void restoreSubjectState(SubjectState state);

    // Club list. False when the file is missing or damaged; clubListDamage
    // then holds why it is damaged (empty when it is only missing).
    bool readClubs();
    std::u16string clubListDamage;
    void writeClubs();
    // The club list and the subjects as they are on disk now.
    void rescan();
    // A fresh install: makes the root and an empty club list when they are
    // missing, quietly (a read-only root is found out by the first write).
    void createMissingRegister() const;
    AddClubResult addClub(const std::u16string& name);

    // The current subject's folder name: the folder it was loaded from
    // while that reads as its name, else the name its fields make.
    std::u16string subjectDirectory() const;
    // dataRoot/subject directory/applicationFolder of the current subject.
    std::u16string applicationDirectory() const;
    // The dated folder for a measurement made at `timeStamp`, created.
    std::u16string dataName(int32_t timeStamp);
    // Loads the listed subject whose directory holds `path`, a folder name
    // of the same case before one that differs in the letters A-Z only.
    void selectByDataPath(std::u16string_view path);
    // Takes the subject over from a measurement file's record.
    void takeOverRecord(const SubjectDetailsW& record);
    // Writes the current subject into a record (age 0 for a bad birth date).
    void fillRecord(SubjectDetailsW& record) const;

    // Where problems are shown; a scripted step takes them for a while.
    Messages* messages;

private:
    std::u16string join(std::u16string_view name) const;
    // False with errno in `error` (when given) when not written.
    bool saveClubs(const std::vector<std::u16string>& names, int* error = nullptr) const;
    FileReading readClubFile(std::vector<std::u16string>& names) const;
    // How a file loaded into `document` (or failing to) was found.
    FileReading fileReading(const std::u16string& path, const xml::XmlDocument& document) const;
    // Shows why the register could not be locked.
    void showLockFailure(int error) const;
    // Under the lock: the folder `subject` named `name` is saved in, or
    // none when it may not be (said through messages). `theirs` gets
    // another station's subject found there that this register has not
    // seen: replaced only when the operator says so.
    std::optional<std::u16string> placeSubject(
        const std::u16string& name, const SubjectInfo& subject, std::optional<SubjectInfo>& theirs);
    bool saveSubjectFile(const std::u16string& name, const SubjectInfo& subject);
    // Lists a folder made or written by this register with what it holds.
    void savedIn(const std::u16string& name, const SubjectInfo& subject, bool newFolder);
    // The root was changed by this register alone, under the lock, since
    // its listing was read: the listing stays current.
    void listingStaysCurrent();
    // The refusal of a subject another station saved in `name`, kept.
    std::u16string keptTheirs(const std::u16string& name, SubjectInfo theirs);
    // saveSubjects' batch from `first`, under the lock; the index after it.
    std::size_t saveBatch(std::vector<BatchSubject>& subjects, std::size_t first,
        const std::function<void(std::size_t)>& done);
    // subject.xml of `subject`, as written.
    static xml::XmlDocument subjectDocument(const SubjectInfo& subject);
    // A fresh folder beside the subjects, hidden from the lists, to build a
    // new one in before it is renamed into place.
    std::filesystem::path temporaryFolder() const;
    // Under the lock: removes what a save killed while it held the lock
    // left in such folders.
    void removeStaleBuilds() const;
    // "subject.xml is not created: <path>: <reason>".
    void showNotCreated(const std::u16string& path, int error) const;
    void keepTheirs(const std::u16string& name, SubjectInfo theirs);
    // Adds a folder to the subject list when it is not there yet.
    void listed(const std::u16string& name);

    // The folder a subject named `name` goes into: itself, or the folder
    // holding the same name in another normal form. None, said to the
    // operator, when a folder differing only in case holds its place.
    std::optional<std::u16string> subjectFolderFor(const std::u16string& name);
    struct FoldedFolders {
        std::u16string root;
        timespec changed {};
        std::map<std::u16string, std::u16string> byFolded;
    };
    FoldedFolders foldedFolders_;

    // Each subject's record as this register last read or wrote it: what
    // another station's change is told apart from.
    std::map<std::u16string, SubjectInfo> seenOnDisk_;
};

} // namespace kadrix::reg
