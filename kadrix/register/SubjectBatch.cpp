// Many subjects saved at once (an import). Flushing each subject to disk on
// its own, under a lock taken for each, costs a disk wait per file and
// keeps other stations queuing behind the whole import; a batch takes the
// lock once, builds each new subject in a temporary folder, flushes them
// all in one pass and only then renames them into place, one by one.
#include "register/Register.h"

#include "register/RegisterFiles.h"
#include "register/RegisterLock.h"
#include "register/SubjectNames.h"
#include "register/TakenMessages.h"
#include "register/UnicodeNames.h"
#include "xml/TagNames.h"
#include "xml/XmlProblem.h"

#include "common/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <stdio.h>
#include <utility>

namespace kadrix::reg {

namespace fs = std::filesystem;

namespace {

// A subject of the batch that passed its checks.
struct Placed {
    std::size_t index;
    std::u16string folder;
    fs::path building; // its temporary folder; empty when its folder is there already
    bool needsNewClub = false;
    std::u16string refusal; // found while it was written
};

bool holdsClub(const std::vector<std::u16string>& clubs, std::u16string_view club)
{
    return std::any_of(clubs.begin(), clubs.end(),
        [&](const std::u16string& listed) { return xml::equalIgnoringAsciiCase(listed, club); });
}

} // namespace

void Register::saveSubjects(
    std::vector<BatchSubject>& subjects, const std::function<void(std::size_t)>& done)
{
    for (BatchSubject& entry : subjects)
        toStoredForm(entry.subject);
    std::optional<RegisterLock> lock;
    std::size_t next = 0;
    for (;;) {
        while (next < subjects.size() && !subjects[next].refusal.empty())
            done(next++);
        if (next == subjects.size())
            return;
        const bool first = !lock;
        if (first)
            lock.emplace(fsPath(dataRoot), lockTimeout);
        else
            lock->letOthersIn(lockTimeout);
        if (lock->locked()) {
            if (first)
                removeStaleBuilds();
            next = saveBatch(subjects, next, done);
            continue;
        }
        // A batch's worth is refused; the next batch waits for the lock anew.
        const std::u16string text
            = lockFailureText(readableName(dataRoot, ansiCodePage), lock->error());
        lock.reset();
        for (const std::size_t end = std::min(subjects.size(), next + batchSize); next < end;
             ++next) {
            if (subjects[next].refusal.empty())
                subjects[next].refusal = text;
            done(next);
        }
    }
}

std::size_t Register::saveBatch(std::vector<BatchSubject>& subjects, std::size_t first,
    const std::function<void(std::size_t)>& done)
{
    // The checks, as saveSubject makes them. Nothing is written yet, so the
    // root's listing stays current for the case check of every name.
    const auto deadline = std::chrono::steady_clock::now() + batchTime;
    std::vector<Placed> placed;
    std::set<std::u16string> claimed; // case-folded names of this batch
    bool clubsRead = false;
    std::u16string clubDamage;
    std::size_t end = first;
    for (; end < subjects.size(); ++end) {
        if (end > first
            && (placed.size() >= batchSize || std::chrono::steady_clock::now() >= deadline))
            break;
        BatchSubject& entry = subjects[end];
        if (!entry.refusal.empty())
            continue;
        const std::u16string name = normalForm(subjectDirectoryName(entry.subject));
        if (!isPlainDirectoryName(name)) {
            entry.refusal = u"subject.xml is not created";
            continue;
        }
        // A second subject for one folder goes to the next batch, which
        // finds the first one on disk as a save after it would.
        if (!claimed.insert(caseFolded(name)).second)
            break;
        // A club the list lacks is looked for in the list as it is on disk
        // now; a list that cannot be read whole takes no club.
        const std::u16string& club = entry.subject.Klub;
        bool needsNewClub = !club.empty() && !holdsClub(clubNames, club);
        if (needsNewClub && !clubsRead) {
            clubsRead = true;
            std::vector<std::u16string> onDisk;
            const FileReading reading = readClubFile(onDisk);
            if (reading.state == FileReading::Damaged)
                clubDamage = reading.damage;
            else if (reading.state == FileReading::Read)
                clubNames = std::move(onDisk);
            needsNewClub = !holdsClub(clubNames, club);
        }
        if (needsNewClub && !clubDamage.empty()) {
            entry.refusal = clubDamage;
            continue;
        }
        TakenMessages taken(*this);
        std::optional<SubjectInfo> theirs;
        const std::optional<std::u16string> folder = placeSubject(name, entry.subject, theirs);
        if (!folder)
            entry.refusal = taken.first;
        else if (theirs)
            entry.refusal = keptTheirs(*folder, std::move(*theirs));
        else
            placed.push_back({ end, *folder, {}, needsNewClub, {} });
    }

    // New subjects written whole into folders of one hidden staging folder,
    // then flushed in one pass. A kill leaves no more than that folder.
    const fs::path staging = temporaryFolder();
    std::vector<fs::path> unflushed { staging };
    for (Placed& place : placed) {
        std::error_code error;
        if (fs::is_directory(fsPath(join(place.folder)), error))
            continue;
        TakenMessages taken(*this);
        place.building = staging / std::to_string(place.index);
        const fs::path file = place.building / fsPath(subjectFileName);
        xml::XmlDocument document = subjectDocument(subjects[place.index].subject);
        if (!fs::exists(staging, error) && !fs::create_directory(staging, error)) {
            showNotCreated(join(place.folder), error.value());
        } else if (!fs::create_directory(place.building, error)) {
            showNotCreated(join(place.folder), error.value());
        } else if (!document.saveNewFile(file)) {
            const std::optional<xml::XmlProblem> problem = xml::firstProblem(document);
            showNotCreated(join(place.folder) + u"/" + std::u16string(subjectFileName),
                problem && problem->fileError != 0 ? problem->fileError : EIO);
        } else {
            unflushed.insert(unflushed.end(), { file, place.building });
            continue;
        }
        place.refusal = taken.first;
    }
    int flushError = 0;
    if (unflushed.size() > 1 && !common::syncPaths(unflushed, flushError)) {
        TakenMessages taken(*this);
        showNotCreated(dataRoot, flushError);
        for (Placed& place : placed)
            place.refusal = place.building.empty() ? place.refusal : taken.first;
    }

    // The batch's new clubs in one write, before the subjects naming them
    // appear; a club list that cannot be written takes those subjects back.
    std::vector<std::u16string> clubs = clubNames;
    for (const Placed& place : placed) {
        const std::u16string& club = subjects[place.index].subject.Klub;
        if (place.needsNewClub && place.refusal.empty() && !holdsClub(clubs, club)) {
            clubs.push_back(club);
            subjects[place.index].clubAdded = true;
        }
    }
    std::u16string clubRefusal;
    if (clubs.size() != clubNames.size()) {
        const std::vector<std::u16string> before = std::exchange(clubNames, clubs);
        TakenMessages taken(*this);
        writeClubs();
        clubRefusal = taken.first;
        if (!clubRefusal.empty())
            clubNames = before;
    }

    // Into place in their order, each told as soon as it is there.
    bool renamed = false;
    auto place = placed.begin();
    for (std::size_t i = first; i < end; ++i) {
        BatchSubject& entry = subjects[i];
        if (place != placed.end() && place->index == i) {
            if (place->needsNewClub && !clubRefusal.empty())
                place->refusal = clubRefusal;
            if (!place->refusal.empty()) {
                entry.refusal = place->refusal;
                entry.clubAdded = false;
            } else if (place->building.empty()) {
                TakenMessages taken(*this);
                if (!saveSubjectFile(place->folder, entry.subject))
                    entry.refusal = taken.first;
            } else if (::renameat2(AT_FDCWD, place->building.c_str(), AT_FDCWD,
                           fsPath(join(place->folder)).c_str(), RENAME_NOREPLACE)
                != 0) {
                const int error = errno;
                TakenMessages taken(*this);
                showNotCreated(join(place->folder), error);
                entry.refusal = taken.first;
            } else {
                savedIn(place->folder, entry.subject, true);
                renamed = true;
            }
            ++place;
        }
        done(i);
    }
    std::error_code ignored;
    if (fs::remove_all(staging, ignored) > 0)
        listingStaysCurrent();
    if (renamed)
        common::syncFolder(fsPath(dataRoot));
    return end;
}

} // namespace kadrix::reg
