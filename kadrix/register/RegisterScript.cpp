/*
 * Runs the subject dialog's steps against a Register without windows. Each step calls the register
 * while a TakenMessages is alive, and returns its first caught message as the answer, empty on
 * success. A step that can fail after changing the register's in-memory state (the club list, the
 * current subject) copies that state first and puts it back on failure. Entries cross between
 * narrow strings and the register's UTF-16 fields through toWide, toNarrow and subjectOf.
 */
#include "register/RegisterScript.h"

#include "register/SubjectNames.h"
#include "register/TakenMessages.h"
#include "register/TextConvert.h"

#include <algorithm>

namespace kadrix::reg {

RegisterScript::RegisterScript(Register& reg)
    : reg_(reg)
{
}

// Empty and duplicate names get fixed texts from the result code. Added and NotAdded fall through,
// so success is judged only by whether a message was caught.
std::string RegisterScript::addClub(const std::string& name)
{
    const std::vector<std::u16string> before = reg_.clubNames;
    TakenMessages taken(reg_);
    switch (reg_.addClub(toWide(name))) {
    case AddClubResult::EmptyName:
        return "Club name is not specified";
    case AddClubResult::AlreadyExists:
        return "Club name already exists";
    case AddClubResult::Added:
    case AddClubResult::NotAdded:
        break;
    }
    if (!taken.first.empty())
        reg_.clubNames = before; // not written: the list stays as the file has it
    return toNarrow(taken.first);
}

// A club outside the list refuses the subject, but a names refusal is reported first, as save
// would report it. An empty club is always accepted.
std::string RegisterScript::enterSubject(const SubjectEntry& entry)
{
    const std::u16string club = toWide(entry.club);
    if (!club.empty()
        && std::find(reg_.clubNames.begin(), reg_.clubNames.end(), club) == reg_.clubNames.end()) {
        const std::string refusal
            = toNarrow(namesRefusal(toWide(entry.givenName), toWide(entry.familyName)));
        return refusal.empty() ? "Club is not in the club list" : refusal;
    }
    return save(entry);
}

// Saves the subject first and adds its club after; clubAdded is true only when this call wrote the
// club into the list.
std::string RegisterScript::enterSubjectWithClub(const SubjectEntry& entry, bool& clubAdded)
{
    clubAdded = false;
    const std::u16string club = toWide(entry.club);
    const auto isListed = [&] {
        return club.empty()
            || std::find(reg_.clubNames.begin(), reg_.clubNames.end(), club)
            != reg_.clubNames.end();
    };
    if (!isListed()) {
        // The list as it is now; one that cannot take the club refuses the
        // subject before it is made.
        std::vector<std::u16string> names = reg_.clubNames;
        // A damaged club file puts the older list back, and its damage text becomes the refusal.
        if (!reg_.readClubs() && !reg_.clubListDamage.empty()) {
            reg_.clubNames = std::move(names);
            return toNarrow(reg_.clubListDamage);
        }
    }
    // Judged again after the reread, so a club another station wrote to the file needs no add.
    const bool listed = isListed();
    const std::string refusal = save(entry);
    if (!refusal.empty() || listed)
        return refusal;
    const std::string clubRefusal = addClub(entry.club);
    clubAdded = clubRefusal.empty();
    // Another station may have added it meanwhile; any other refusal leaves
    // the subject made and says why its club is not in the list.
    return clubAdded || clubRefusal == "Club name already exists" ? std::string() : clubRefusal;
}

std::string RegisterScript::clubListDamage() const
{
    return toNarrow(reg_.clubListDamage);
}

// Subjects refused by the script or by namesRefusal enter the batch already refused. saveSubjects
// skips them but still reports them, and the callback copies each outcome into subjects[i] before
// entered(i).
void RegisterScript::enterSubjects(
    std::vector<ScriptedSubject>& subjects, const std::function<void(std::size_t)>& entered)
{
    std::vector<BatchSubject> batch;
    batch.reserve(subjects.size());
    for (const ScriptedSubject& subject : subjects) {
        const std::u16string refusal = subject.refusal.empty()
            ? namesRefusal(toWide(subject.entry.givenName), toWide(subject.entry.familyName))
            : toWide(subject.refusal);
        batch.push_back({ subjectOf(subject.entry), refusal, false });
    }
    reg_.saveSubjects(batch, [&](std::size_t i) {
        subjects[i].refusal = toNarrow(batch[i].refusal);
        subjects[i].clubAdded = batch[i].clubAdded;
        entered(i);
    });
}

// Designated initialisers must follow SubjectInfo's declaration order (Rok, Mesiac, Den), not
// SubjectEntry's.
SubjectInfo RegisterScript::subjectOf(const SubjectEntry& entry)
{
    return { .Meno = toWide(entry.givenName),
        .Priezvisko = toWide(entry.familyName),
        .Rok = entry.year,
        .Mesiac = entry.month,
        .Den = entry.day,
        .Klub = toWide(entry.club),
        .KG = entry.weight,
        .CM = entry.height,
        .Komentar = toWide(entry.comment),
        .Pohlavie = entry.sex };
}

// On any result but Saved, KeptTheirs included, the snapshot restores the current subject and its
// state.
std::string RegisterScript::save(const SubjectEntry& entry)
{
    const std::u16string given = toWide(entry.givenName);
    const std::u16string family = toWide(entry.familyName);
    const std::u16string refusal = namesRefusal(given, family);
    if (!refusal.empty())
        return toNarrow(refusal);

    SubjectState before = reg_.subjectState();
    reg_.currentSubject = subjectOf(entry);
    TakenMessages taken(reg_);
    if (reg_.saveSubject() == SaveResult::Saved)
        return {};
    reg_.restoreSubjectState(std::move(before));
    // A failure that showed no message, such as NotWritten for a name that is not a plain folder
    // name, gets this fixed text.
    return taken.first.empty() ? "subject.xml is not created" : toNarrow(taken.first);
}

// The folder arrives as file-system bytes; an empty conversion means nothing was picked, and only
// listed folders may be loaded.
std::string RegisterScript::pickSubject(const std::string& folder)
{
    const std::u16string name = fileSystemName(folder);
    if (name.empty())
        return "Subject is not selected";
    if (std::find(reg_.subjectNames.begin(), reg_.subjectNames.end(), name)
        == reg_.subjectNames.end())
        return "Subject is not in the register";
    SubjectState before = reg_.subjectState();
    TakenMessages taken(reg_);
    reg_.loadSubject(name);
    // A failed load marks the subject invalid and shows a message; the snapshot undoes that.
    if (!taken.first.empty())
        reg_.restoreSubjectState(std::move(before));
    return toNarrow(taken.first);
}

std::vector<std::string> RegisterScript::clubs() const
{
    std::vector<std::string> names;
    for (const std::u16string& club : reg_.clubNames)
        names.push_back(toNarrow(club));
    return names;
}

// subjectNames and applicationDataFlags grow side by side, so index i matches in both.
std::vector<ListedSubject> RegisterScript::subjects() const
{
    std::vector<ListedSubject> listed;
    for (size_t i = 0; i < reg_.subjectNames.size(); ++i) {
        const std::u16string& folder = reg_.subjectNames[i];
        listed.push_back({ fileSystemBytes(folder),
            toNarrow(readableName(displayTextFor(folder), reg_.ansiCodePage)),
            reg_.applicationDataFlags[i] != 0 });
    }
    return listed;
}

// readSubjectFile fills subject for every state but Missing, so read holds a value past the two
// checks.
std::string RegisterScript::readSubject(const std::string& folder, SubjectEntry& entry) const
{
    const std::u16string name = fileSystemName(folder);
    if (name.empty())
        return "Subject is not selected";
    const SubjectReading reading = reg_.readSubjectFile(name);
    if (reading.file.state == FileReading::Damaged)
        return toNarrow(reading.file.damage);
    if (reading.file.state == FileReading::Missing)
        return "Cannot open file: subject.xml";
    const std::optional<SubjectInfo>& read = reading.subject;
    entry = { .givenName = toNarrow(read->Meno),
        .familyName = toNarrow(read->Priezvisko),
        .day = read->Den,
        .month = read->Mesiac,
        .year = read->Rok,
        .club = toNarrow(read->Klub),
        .weight = read->KG,
        .height = read->CM,
        .comment = toNarrow(read->Komentar),
        .sex = read->Pohlavie };
    return {};
}

} // namespace kadrix::reg
