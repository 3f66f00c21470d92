// Save's and Open's rules without a window: the name proposed, the folder a
// subject's file belongs in, the warning outside it, and which subject an
// opened file belongs to, driven by scripted answers.
#include "app/MeasurementFlows.h"

#include "support/ScriptedPrompts.h"
#include "support/ScriptedSubjectRegister.h"

#include "results/Messages.h"

#include "core/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qv::app::MeasurementFlows;
using qv::app::ScriptedPrompts;
using qv::app::ScriptedSubjectRegister;
using qv::app::SubjectRegister;
using qv::results::OpenCommand;

namespace {

// The warning text save shows when the chosen file lies outside the subject's data folder. The
// tests look for it among the scripted prompt messages.
const QString kOutside
    = QStringLiteral("You are about to store data outside of predefined directory.");

// One fixture per test: a temporary directory serving as the base data folder, a workspace,
// scripted prompts and a scripted subject register. The tests fill their fields before acting.
struct Flows {
    QTemporaryDir temp;
    qv::core::Workspace ws;
    ScriptedPrompts prompts;
    ScriptedSubjectRegister subjects;

    QString path(const QString& name) const { return QDir(temp.path()).filePath(name); }

    // With withRegister false the flows get a null register and act as if there were no subject
    // register. The temporary directory is always the base folder handed in.
    MeasurementFlows make(bool withRegister, std::string initialName = {})
    {
        return MeasurementFlows(ws, prompts, withRegister ? &subjects : nullptr,
            temp.path().toStdString(), std::move(initialName));
    }

    // Parent folders are made first because opening a QFile for writing does not create them. A
    // failed open aborts only this helper, through the gtest assertion.
    void touch(const QString& name)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

} // namespace

// The register's folder already holds test1.qvd and test2.cv2, so the next free number is 3
// whatever the extension. Without a register the folder stays empty and the name falls back to the
// base folder: test1.qvd, or the last file's relative path resolved under it.
TEST(MeasurementFlows, SaveProposesTheDaysNextTestInTheSubjectsFolder)
{
    Flows f;
    f.subjects.dataFolderPath = f.path("Novak_Anna/QUORVALENTA/2026_12_17").toStdString();
    f.touch("Novak_Anna/QUORVALENTA/2026_12_17/test1.qvd");
    f.touch("Novak_Anna/QUORVALENTA/2026_12_17/test2.cv2");
    const QString day = f.path("Novak_Anna/QUORVALENTA/2026_12_17");

    const struct {
        bool withRegister;
        std::string initialName;
        QString lastFile;
        QString folder;
        QString proposed;
    } cases[] = {
        { true, {}, {}, day, day + "/test3.qvd" },
        { true, "sprint.qvd", {}, day, day + "/sprint.qvd" },
        { false, {}, {}, {}, f.path("test1.qvd") },
        { false, {}, "old/anna.qvd", {}, f.path("old/anna.qvd") },
    };
    for (const auto& c : cases) {
        // Labels any failure with the expected path, so the failing row can be told apart.
        SCOPED_TRACE(c.proposed.toStdString());
        const MeasurementFlows::SavePlace place
            = f.make(c.withRegister, c.initialName).savePlace(c.lastFile);
        EXPECT_EQ(place.folder, c.folder);
        EXPECT_EQ(place.proposed, c.proposed);
    }
}

TEST(MeasurementFlows, SaveWritesTheChosenFileAndWarnsOnlyOutsideTheSubjectsFolder)
{
    Flows f;
    f.subjects.dataFolderPath = f.path("anna").toStdString();
    QDir().mkpath(f.path("anna"));
    QDir().mkpath(f.path("elsewhere"));
    MeasurementFlows flows = f.make(true);
    const MeasurementFlows::SavePlace place = flows.savePlace({});

    QString last;
    // An empty scripted answer takes the proposed name unchanged. The file lands in the subject's
    // folder, no outside warning is expected, and the last name becomes that path.
    f.prompts.fileNames = { QString() }; // the proposed name
    EXPECT_EQ(flows.save(place, last), f.path("anna/test1.qvd"));
    EXPECT_EQ(last, f.path("anna/test1.qvd"));
    EXPECT_TRUE(QFile::exists(last));
    EXPECT_FALSE(f.prompts.messages.contains(kOutside));

    // A path in another folder still gets written, but only after the outside warning.
    f.prompts.fileNames = { f.path("elsewhere/anna.qvd") };
    EXPECT_EQ(flows.save(place, last), f.path("elsewhere/anna.qvd"));
    EXPECT_TRUE(f.prompts.messages.contains(kOutside));
    EXPECT_TRUE(QFile::exists(f.path("elsewhere/anna.qvd")));

    // Cancelled: nothing written, the last name kept.
    EXPECT_EQ(flows.save(place, last), std::nullopt);
    EXPECT_EQ(last, f.path("elsewhere/anna.qvd"));
}

// The chosen file's folder does not exist, so the write fails: save gives nullopt and the last
// message is the save-error text.
TEST(MeasurementFlows, SaveIntoAMissingFolderFailsAndSaysSo)
{
    Flows f;
    MeasurementFlows flows = f.make(false);
    QString last;
    f.prompts.fileNames = { f.path("no/such/folder/test1.qvd") };
    EXPECT_EQ(flows.save(flows.savePlace({}), last), std::nullopt);
    ASSERT_FALSE(f.prompts.messages.isEmpty());
    EXPECT_EQ(f.prompts.messages.back().toStdString(), qv::results::kFileSaveError);
}

TEST(MeasurementFlows, OpenStartsInTheChosenSubjectsFolderWithTheCommandsFiles)
{
    Flows f;
    f.subjects.folder = f.path("anna").toStdString();

    // An empty list of load results makes the register's load dialog end cancelled. startOpen must
    // stop there, which shows as no proposed name reaching the prompts.
    f.subjects.loadResults = {}; // cancelled
    const MeasurementFlows::OpenStart cancelled = f.make(true).startOpen(OpenCommand::Open);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(f.prompts.proposedNames.isEmpty()) << "no file dialog after a cancelled load";

    f.subjects.loadResults = { SubjectRegister::kLoadSubjectData };
    f.prompts.fileNames = { f.path("anna/test1.cv2") };
    // Once the load dialog chose a subject, the file dialog starts in that subject's folder. For
    // OpenPower its filter offers *.cv2.
    const MeasurementFlows::OpenStart chosen = f.make(true).startOpen(OpenCommand::OpenPower);
    EXPECT_FALSE(chosen.cancelled);
    EXPECT_TRUE(chosen.subjectChosen);
    EXPECT_EQ(chosen.subjectFolder, f.subjects.folder);
    EXPECT_EQ(chosen.file, f.path("anna/test1.cv2"));
    EXPECT_EQ(f.prompts.proposedNames.back(), f.path("anna"));
    EXPECT_TRUE(f.prompts.fileFilters.back().contains(QStringLiteral("*.cv2")));

    // Without a register nothing is chosen and the dialog starts in the base folder. The scripted
    // file names are used up, so no file comes back.
    const MeasurementFlows::OpenStart noRegister = f.make(false).startOpen(OpenCommand::Open);
    EXPECT_FALSE(noRegister.subjectChosen);
    EXPECT_EQ(noRegister.file, std::nullopt);
    EXPECT_EQ(f.prompts.proposedNames.back(), f.temp.path());
}

// Each row sets whether the register finds a subject for the file. selectedPath shows whether the
// register was asked by the file's path. takenOver shows whether the workspace's details (weight
// 64) were handed to the register instead of the register's (71) filling the workspace.
TEST(MeasurementFlows, AnOpenedFileTakesTheSubjectOfItsFolder)
{
    const struct {
        const char* name;
        const char* file;
        bool valid;
        bool selected; // selected by the file's folder
        bool filled; // the register's details over the file's
    } cases[] = {
        { "in the chosen subject's folder", "anna/test1.qvd", true, false, true },
        { "another subject's file", "boris/test1.qvd", true, true, true },
        { "a file of no subject", "loose/test1.qvd", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per row, so selectedPath and takenOver start empty.
        Flows f;
        f.subjects.valid = c.valid;
        f.subjects.subject.weight = 71;
        f.ws.subjectDetails.weight = 64;
        MeasurementFlows flows = f.make(true);
        EXPECT_EQ(flows.takeSubjectOf(f.path(c.file), f.path("anna").toStdString()), c.valid);
        EXPECT_EQ(f.subjects.selectedPath == f.path(c.file).toStdString(), c.selected);
        EXPECT_EQ(f.ws.subjectDetails.weight, c.filled ? 71 : 64);
        EXPECT_EQ(f.subjects.takenOver.weight, c.filled ? 0 : 64);
    }
}

TEST(MeasurementFlows, AWeighingStaysWithTheSkaterWhoStoodOnThePlate)
{
    Flows f;
    f.ws.subjectDetails.name = "Novak Anna";
    f.ws.subjectDetails.age = 22;
    const qv::core::SubjectDetails anna = f.ws.subjectDetails;
    MeasurementFlows flows = f.make(true);

    // Cancelled: the same subject keeps her weighing.
    f.ws.record.bodyWeight = 640.0f;
    // With no scripted dialog answers the register's dialog counts as cancelled, so chooseSubject
    // gives false.
    EXPECT_FALSE(flows.chooseSubject());
    flows.subjectChanged(anna);
    EXPECT_EQ(f.ws.record.bodyWeight, 640.0f);

    // Only her weight or comment changed: still her.
    f.ws.subjectDetails.weight = 65;
    // Only the weight differs from the details passed in, and that alone does not count as a
    // different subject, so the body weight stays.
    flows.subjectChanged(anna);
    EXPECT_EQ(f.ws.record.bodyWeight, 640.0f);

    // The register's dialog chose another skater: the weighing goes.
    f.subjects.dialogAnswers = { true };
    f.subjects.subject.name = "Kral Boris";
    EXPECT_TRUE(flows.chooseSubject());
    EXPECT_EQ(f.ws.subjectDetails.name, "Kral Boris");
    // The name now differs from the details passed in, so the recorded body weight is cleared to
    // 0.
    flows.subjectChanged(anna);
    EXPECT_EQ(f.ws.record.bodyWeight, 0.0f);

    // An open that read nothing after the load dialog chose a subject.
    f.ws.record.bodyWeight = 700.0f;
    // A default OpenStart has subjectChosen false, and openFailed clears the weighing only when it
    // is true.
    MeasurementFlows::OpenStart open;
    flows.openFailed(open);
    EXPECT_EQ(f.ws.record.bodyWeight, 700.0f);
    open.subjectChosen = true;
    flows.openFailed(open);
    EXPECT_EQ(f.ws.record.bodyWeight, 0.0f);

    EXPECT_FALSE(f.make(false).chooseSubject()) << "no register, no register dialog";
}
