/*
 * Checks how a path given on the command line is chosen and opened. measurementFileArgument picks
 * the one file argument and a command for it, and prepareStartup shapes the startup names.
 * openCommandLineFile then loads the file into the frame without the Open dialog and reports a
 * file the reader refuses. One test starts the companion recorder as a child process and opens the
 * file it writes.
 */
#include "FrameFixture.h"

#include "app/CommandLineFile.h"
#include "app/Startup.h"
#include "support/ScriptedSubjectRegister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace qv::app;

// A file named on the command line, as a file manager starts the program
// for a double-clicked measurement.
class CommandLineFileTest : public QObject {
    Q_OBJECT

private slots:
    void onlyOneExistingMeasurementFileIsTaken()
    {
        FrameFixture f;
        // Both are written through the fixture, so each exists as a regular file in its temporary
        // folder; the upper-case B.CV2 still yields OpenPower below, with the --unit option before
        // or after it.
        const QString force = f.writeMeasurement(QStringLiteral("a.qvd"));
        const QString power = f.writeMeasurement(QStringLiteral("B.CV2"));
        const QString other = f.writeMeasurement(QStringLiteral("c.txt"));
        // A directory that carries a measurement suffix, so a case can show that only files are
        // taken.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder.qvd")));
        struct Case {
            QStringList arguments;
            QString path; // empty: nothing is opened
            // Defaults to a plain Open, so the cases that give only arguments and a path expect
            // Open.
            qv::results::OpenCommand command = qv::results::OpenCommand::Open;
        };
        // A second plain argument beside the file, a missing path and a directory each yield
        // nothing; a file of another suffix is still taken.
        const Case cases[] = {
            { { "quorvalenta", force }, force },
            { { "quorvalenta", "--unit=simulator", power }, power,
                qv::results::OpenCommand::OpenPower },
            { { "quorvalenta", power, "--unit=simulator" }, power,
                qv::results::OpenCommand::OpenPower },
            { { "quorvalenta" }, {} },
            { { "quorvalenta", "Family_Given_1990", force }, {} },
            { { "quorvalenta", f.dir.filePath("missing.qvd") }, {} },
            { { "quorvalenta", f.dir.filePath("folder.qvd") }, {} },
            // any other file opens too, and the reader says what it is
            { { "quorvalenta", other }, other },
        };
        for (const Case& c : cases) {
            const auto file = measurementFileArgument(c.arguments);
            // The optional is empty exactly when the case expects no path, so one comparison
            // covers both the taken and the refused arguments.
            QCOMPARE(file.has_value(), !c.path.isEmpty());
            if (file) {
                QCOMPARE(file->path, c.path);
                QCOMPARE(file->command, c.command);
            }
        }
    }

    // A double-clicked file is opened; it names no subject and is never
    // the name the next Save proposes.
    void aDoubleClickedFileIsNotTheSaveTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain path") << QStringLiteral("force.qvd");
        QTest::newRow("blank in the path") << QStringLiteral("season two/force.qvd");
        QTest::newRow("power file") << QStringLiteral("season two/power.cv2");
    }

    void aDoubleClickedFileIsNotTheSaveTarget()
    {
        QFETCH(QString, name);
        QTemporaryDir elsewhere;
        // Creates the subfolder part of the row's name, such as "season two", so the final path
        // may contain a blank.
        QVERIFY(QDir(elsewhere.path()).mkpath(QFileInfo(name).path()));
        const QString path = elsewhere.filePath(name);
        {
            // The writer fixture lives only for the copy, so the measurement then exists only
            // under elsewhere, outside the frame's own folder.
            FrameFixture writer;
            QVERIFY(QFile::copy(writer.writeMeasurement(QStringLiteral("m.qvd"), 1, 500), path));
        }
        const QStringList arguments { QStringLiteral("quorvalenta"), path };
        // The double-clicked path must leave both startup names empty; otherwise it would seed the
        // name the frame proposes later.
        const StartupContext startup = prepareStartup(elsewhere.path(), arguments);
        QCOMPARE(startup.commandLine.firstPart, std::string());
        QCOMPARE(startup.commandLine.initialFileName, std::string());

        ScriptedSubjectRegister subjects;
        subjects.valid = true;
        subjects.subject.name = "Family Given";
        FrameContext context;
        context.subjectRegister = &subjects;
        context.initialFileName = startup.commandLine.initialFileName;
        FrameFixture f(context);
        // Set after the frame is built; the proposed save name is taken from this day folder,
        // which gives day/test1 with the opened file's suffix.
        subjects.dataFolderPath = f.dir.filePath(QStringLiteral("day")).toStdString();
        openCommandLineFile(*f.frame, arguments);
        QCOMPARE(f.frame->lastFilePath(), path);
        f.ws->record.dataSaved = 0; // cut, say
        // The single proposed name recorded below shows Save went as far as the name prompt before
        // the cancel made it return false.
        QVERIFY(!f.frame->saveMeasurement()); // the dialog is cancelled
        // the day's next free name, never the opened file
        const QString suffix = QFileInfo(name).suffix();
        // For the row "season two/power.cv2" the suffix is cv2, so the expected proposal is
        // day/test1.cv2 inside the fixture folder.
        QCOMPARE(f.prompts.proposedNames,
            QStringList { f.dir.filePath(QStringLiteral("day/test1.") + suffix) });
    }

    void theFileOpensAsOpenWouldWithoutTheDialog()
    {
        FrameFixture f;
        // Written with 3 attempts and 6000 as its length, which the checks below read back as
        // attemptCount and windowEnd.
        const QString path = f.writeMeasurement(QStringLiteral("season.qvd"), 3, 6000);
        openCommandLineFile(*f.frame, { QStringLiteral("quorvalenta"), path });
        // No file filters and no messages recorded show that no Open dialog and no error prompt
        // were shown.
        QCOMPARE(f.prompts.fileFilters, QStringList {});
        QCOMPARE(f.prompts.messages, QStringList {});
        QCOMPARE(f.frame->lastFilePath(), path);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.ws->record.attemptCount.load(), 3);
        QCOMPARE(f.ws->record.powerTest, 0);
        QCOMPARE(f.view().windowEnd(), 6000);
    }

    void aPowerFileKeepsThePowerFlag()
    {
        FrameFixture f;
        const QString path = f.writeMeasurement(QStringLiteral("power.cv2"));
        openCommandLineFile(*f.frame, { QStringLiteral("quorvalenta"), path });
        QCOMPARE(f.ws->record.powerTest, 1);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
    }

    // The companion's recording on the simulated unit reads back in the window.
    void aFileRecordedByTheCompanionOpens()
    {
        FrameFixture f;
        const QString path = f.dir.filePath(QStringLiteral("recorded.qvd"));
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets QUORVALENTA_HOME pointing into the fixture's folder; the rest of its
        // environment is the test's own.
        env.insert(QStringLiteral("QUORVALENTA_HOME"), f.dir.filePath(QStringLiteral("home")));
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(QV_CLI_PATH),
            { "record", "--unit=simulator", "--attempts", "2", "--time", "1", "--start-force", "0",
                "--time-scale", "20", "--out", path });
        // Waits at most 30 s for the recorder; the test stops here if it has not finished.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);

        openCommandLineFile(*f.frame, { QStringLiteral("quorvalenta"), path });
        QCOMPARE(f.prompts.messages, QStringList {});
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.ws->record.attemptCount.load(), 2);
        // Element 1 of sampleCount must hold 1000 samples after the reader loads the recorded
        // file.
        QCOMPARE(f.ws->record.sampleCount[1], 1000);
    }

    void aRefusedFileIsReportedAndNothingIsShown()
    {
        FrameFixture f;
        const QString bad = f.dir.filePath(QStringLiteral("bad.qvd"));
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Writes the literal's bytes without its terminating zero; the reader must refuse this
            // content.
            file.write("\x0bquorvalenta", 12);
        }
        openCommandLineFile(*f.frame, { QStringLiteral("quorvalenta"), bad });
        QCOMPARE(f.prompts.messages, QStringList { "Incompatible data" });
        // None means the refused file left nothing drawn in the view.
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
    }
};

QTEST_MAIN(CommandLineFileTest)
#include "CommandLineFileTest.moc"
