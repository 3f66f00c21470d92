#pragma once

#include "kadrix/SubjectScript.h"
#include "register/Register.h"

namespace kadrix::reg {

// The subject dialog's steps as calls on a register. The register's
// messages become the steps' answers instead of being shown.
class RegisterScript final : public SubjectScript {
public:
    explicit RegisterScript(Register& reg);

    std::string addClub(const std::string& name) override;
    std::string enterSubject(const SubjectEntry& entry) override;
    std::string pickSubject(const std::string& folder) override;
    std::vector<std::string> clubs() const override;
    std::vector<ListedSubject> subjects() const override;
    std::string readSubject(const std::string& folder, SubjectEntry& entry) const override;
    std::string enterSubjectWithClub(const SubjectEntry& entry, bool& clubAdded) override;
    std::string clubListDamage() const override;
    void enterSubjects(std::vector<ScriptedSubject>& subjects,
        const std::function<void(std::size_t)>& entered) override;

private:
    static SubjectInfo subjectOf(const SubjectEntry& entry);
    // enterSubject with the club check left to the caller.
    std::string save(const SubjectEntry& entry);

    Register& reg_;
};

} // namespace kadrix::reg
