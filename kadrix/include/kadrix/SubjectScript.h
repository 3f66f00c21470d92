#pragma once

// The subject register for tools without a screen: the subject dialog's
// steps as calls, on the same register as the functions of Kadrix.h
// (KadrixInicA first). Text is UTF-8; folder names are the file system's
// bytes.

#include "kadrix/KadrixExport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kadrix {

// The subject dialog's fields.
struct SubjectEntry {
    std::string givenName = {};
    std::string familyName = {};
    int32_t day = 0; // 0 when not given
    int32_t month = 0; // 0 when not given
    int32_t year = 0;
    std::string club = {}; // one of the register's clubs, empty for none
    int32_t weight = 0; // kg
    int32_t height = 0; // cm
    std::string comment = {};
    int32_t sex = 0; // 0 female, 1 male
};

// One subject of SubjectScript::enterSubjects: what to enter and how it went.
struct ScriptedSubject {
    SubjectEntry entry = {};
    // Why it was not entered, empty when it was. One given beforehand (the
    // caller's own check) is only reported in its turn.
    std::string refusal = {};
    bool clubAdded = false; // its club was added to the list with it
};

// One subject folder of the register.
struct ListedSubject {
    std::string folder; // its name in the data directory
    std::string name; // as the register's lists show it
    bool hasData = false; // measurements were saved for it
};

// Each step returns the message the subject dialog would have shown when
// it refuses ("Club name already exists"), empty when it was done. A
// refused step changes nothing. Where the dialog would ask whether to
// replace what another station wrote, the step keeps it and answers with
// what that station wrote. Clubs are added to the list as it is on disk,
// and every change holds the register's lock, so any number of processes
// may use one register at once.
class SubjectScript {
public:
    // "Add club": appends the club to the list and writes kluby.xml.
    virtual std::string addClub(const std::string& name) = 0;
    // OK with these fields: checks them, saves the subject into the register
    // and makes it the current subject.
    virtual std::string enterSubject(const SubjectEntry& entry) = 0;
    // "Pick up selected": makes the subject saved in `folder` the current one.
    virtual std::string pickSubject(const std::string& folder) = 0;

    virtual std::vector<std::string> clubs() const = 0; // in the list's order
    virtual std::vector<ListedSubject> subjects() const = 0; // in the list's order

    // The fields of the subject saved in `folder`, without making it the
    // current one; the refusal as for pickSubject.
    virtual std::string readSubject(const std::string& folder, SubjectEntry& entry) const = 0;

    // enterSubject for an entry whose club the list may lack: that club is
    // added only once the subject is saved, so a refused subject adds no
    // club; `clubAdded` says whether it was added.
    virtual std::string enterSubjectWithClub(const SubjectEntry& entry, bool& clubAdded) = 0;
    // Why the club list as last read cannot be taken whole (its file, line
    // and reason), empty when it was read or is not there yet.
    virtual std::string clubListDamage() const = 0;

    // enterSubjectWithClub for each of `subjects` in order, many at once
    // (an import): a batch of them is entered under one hold of the
    // register's lock with one flush to disk, and other stations get their
    // turn between batches. `entered(i)` runs for each as soon as it is
    // made or refused. None becomes the current subject.
    virtual void enterSubjects(
        std::vector<ScriptedSubject>& subjects, const std::function<void(std::size_t)>& entered)
        = 0;

protected:
    ~SubjectScript() = default;
};

} // namespace kadrix

extern "C" {

// The library's register as a SubjectScript, alive to the end of the process.
KADRIX_EXPORT kadrix::SubjectScript& KadrixSubjectScript();

} // extern "C"
