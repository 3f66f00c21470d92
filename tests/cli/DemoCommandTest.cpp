/*
 * Runs the program's demo command into a temporary folder and checks every file it lists under
 * "Files written:". Each file must exist, lie inside that folder and open with the program's own
 * reader for its kind. listedFiles pulls the paths out of standard output, pdfText extracts PDF
 * text through the external pdftotext tool, and expectReadable chooses a check by extension or
 * file name. The subject folder is taken from subject.xml's parent and handed to expectReadable,
 * which needs it for the dated-folder check and for the Kadrix read. The single test also checks
 * that the closing sections of the output appear in order: pushes, then history, then the file
 * list.
 */
#include "support/CliProcess.h"

#include "core/CalibrationFile.h"
#include "core/CollectingReporter.h"
#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "results/MeasurementFile.h"

#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Every reader check compares the name it reads back against this one.
constexpr const char* kSubjectName = "Skater Demo";

// The paths under "Files written:", one an indented line.
std::vector<std::filesystem::path> listedFiles(const std::string& out)
{
    std::vector<std::filesystem::path> files;
    // If the marker is missing, find gives npos and min clamps it to out.size(), so substr yields
    // an empty string and no paths are returned instead of an exception. Otherwise the text starts
    // at the marker line, which the first getline below discards.
    std::istringstream lines(out.substr(std::min(out.find("Files written:\n"), out.size())));
    std::string line;
    std::getline(lines, line);
    // rfind(..., 0) == 0 is a prefix test, so "  /tmp/t/day/force.qvd" yields
    // "/tmp/t/day/force.qvd". The first line without the two-space indent, such as a blank line or
    // the next section, ends the list.
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
        files.emplace_back(line.substr(2));
    return files;
}

// The text of a PDF page, through poppler's pdftotext.
std::string pdfText(const std::filesystem::path& pdf)
{
    // The path is wrapped in single quotes for the shell, "-" sends the text to stdout so it can
    // be read from the pipe, and stderr is discarded.
    const std::string command = "pdftotext '" + pdf.string() + "' - 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen gives empty text, so the caller's search for the subject name fails as an
    // expectation rather than crashing; a missing pdftotext also ends this way.
    if (!pipe)
        return {};
    std::string text;
    char buffer[4096];
    // Reads 4096-byte chunks until fread returns 0 at the end of the pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

// Checks one listed file with the program's own reader for its kind.
void expectReadable(const std::filesystem::path& file, const std::filesystem::path& subjectFolder)
{
    SCOPED_TRACE(file.string());
    const std::string name = file.filename().string();
    const std::string extension = file.extension().string();
    if (extension == ".qvd" || extension == ".cv2") {
        // Three parent_path steps mean the file must sit exactly three levels below the subject
        // folder, as in subject/<program folder>/<day>/force.qvd.
        EXPECT_EQ(file.parent_path().parent_path().parent_path(), subjectFolder)
            << "not in the subject's dated folder";
        // A fresh workspace, so every value checked below comes only from this file.
        auto workspace = std::make_unique<qv::core::Workspace>();
        CollectingReporter reporter;
        ASSERT_TRUE(qv::results::readMeasurementFile(file, *workspace, reporter));
        EXPECT_EQ(workspace->subjectDetails.name, kSubjectName);
        // These values match the run's --attempts 2 and --seconds 1. Index 1 is the second
        // attempt, which must hold 1000 samples.
        EXPECT_EQ(workspace->record.attemptCount.load(), 2);
        EXPECT_EQ(workspace->record.sampleCount[1], 1000);
        if (extension == ".cv2") {
            // Only the .cv2 file is checked for body weight: 78 within 0.5, the same weight that
            // subject.xml yields through KadrixNaplnSDA.
            EXPECT_NEAR(workspace->record.bodyWeight, 78.0, 0.5);
        }
    } else if (extension == ".pdf") {
        // A PDF must begin with the "%PDF-" signature at offset 0.
        EXPECT_EQ(slurp(file).rfind("%PDF-", 0), 0u);
        EXPECT_NE(pdfText(file).find(kSubjectName), std::string::npos);
    } else if (name == "quorvalenta.cfg") {
        qv::core::Settings settings;
        CollectingReporter reporter;
        ASSERT_TRUE(qv::core::ReadCalibrationFile(file, settings, reporter));
        // A default-constructed TrueCalibration is the reference. Each tolerance is 0.5 percent of
        // the reference value, so a reference of zero would demand an exact match.
        const qv::link::TrueCalibration truth;
        const qv::core::CalibrationSet& found = settings.currentCalibration;
        EXPECT_NEAR(found.forceOffset, truth.forceOffset, truth.forceOffset * 0.005);
        EXPECT_NEAR(found.forceFactor, truth.newtonsPerUnit, truth.newtonsPerUnit * 0.005);
        EXPECT_NEAR(found.speedFactor, truth.speedFactor, truth.speedFactor * 0.005);
    } else if (name == "kluby.xml" || name == "subject.xml") {
        // Both kluby.xml and subject.xml go through the same Kadrix read, started at the folder
        // that holds the subject folder. The calls run in this order: init, script, pick by folder
        // name, check, then fill the record.
        KadrixInicA(subjectFolder.parent_path().string(), "QUORVALENTA");
        kadrix::SubjectScript& entry = KadrixSubjectScript();
        EXPECT_EQ(entry.clubs(), std::vector<std::string> { "Demo Skating Club" });
        EXPECT_EQ(entry.pickSubject(subjectFolder.filename().string()), "");
        EXPECT_TRUE(KadrixPlatny());
        kadrix::SubjectDetailsA record;
        KadrixNaplnSDA(&record);
        EXPECT_EQ(record.name, kSubjectName);
        EXPECT_EQ(record.weight, 78);
    } else {
        // Any name not handled above must be force-export.xml, so an unexpected file fails here.
        EXPECT_EQ(name, "force-export.xml");
        EXPECT_NE(slurp(file).find(kSubjectName), std::string::npos);
    }
}

} // namespace

TEST(DemoCommand, PlaysTheDayIntoFilesTheProgramReads)
{
    TempDir dir;
    const auto folder = dir / "day";
    // The run asks for 50 times real time, which the output must echo back.
    const CliResult r = runCli(dir,
        { "demo", "--folder", folder.string(), "--time-scale", "50", "--attempts", "2", "--seconds",
            "1" });
    // On failure, the program's stderr is shown.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("at 50 times real time"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The day took "), std::string::npos) << r.out;

    const auto files = listedFiles(r.out);
    std::set<std::string> names;
    std::filesystem::path subjectFolder;
    for (const auto& file : files) {
        // A set collapses duplicates, so two files with the same name in different folders would
        // count once in the comparison below.
        names.insert(file.filename().string());
        if (file.filename() == "subject.xml")
            subjectFolder = file.parent_path();
    }
    EXPECT_EQ(names,
        (std::set<std::string> { "quorvalenta.cfg", "kluby.xml", "subject.xml", "force.qvd",
            "force-digital.pdf", "force-summary.pdf", "force-diagnose.pdf", "force-export.xml",
            "power.cv2", "force-pushes.pdf" }))
        << r.out;
    // Without subject.xml, the folder checks in expectReadable would compare against an empty
    // path.
    ASSERT_FALSE(subjectFolder.empty());

    // the day ends with the force test's pushes and the subject's history
    const std::size_t pushes = r.out.find("Pushes of the force test\n");
    const std::size_t history = r.out.find("History of the subject\n");
    const std::size_t listed = r.out.find("Files written:\n");
    ASSERT_NE(pushes, std::string::npos) << r.out;
    ASSERT_NE(history, std::string::npos) << r.out;
    // The two substr calls below take lengths from these differences, which are only meaningful
    // when the markers appear in this order.
    EXPECT_LT(pushes, history);
    EXPECT_LT(history, listed);
    const std::string pushText = r.out.substr(pushes, history - pushes);
    for (const char* figure : { "Mean", "CV (%)" })
        EXPECT_NE(pushText.find(figure), std::string::npos) << figure << "\n" << pushText;
    const std::string historyText = r.out.substr(history, listed - history);
    for (const char* file : { "force.qvd", "power.cv2" })
        EXPECT_NE(historyText.find(file), std::string::npos) << file << "\n" << historyText;
    for (const auto& file : files) {
        EXPECT_EQ(file.string().rfind(folder.string(), 0), 0u) << file << " outside the folder";
        // ASSERT stops at the first listed path that is not a regular file, before any reader is
        // pointed at it.
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        expectReadable(file, subjectFolder);
    }
}
