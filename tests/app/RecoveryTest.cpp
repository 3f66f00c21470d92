/*
 * Tests for the recovery file that keeps an unsaved measurement. The file must follow each STOP
 * and Ignore, and it is deleted after Save or after No at the close prompt. A damaged file is
 * copied aside under a dated name, and its complete attempts are offered back. The recovery
 * question must name the measurement, and the attempts read before asking are the ones restored. A
 * killed recording process must leave every finished attempt restorable. AttemptSums compares
 * attempts by sample count and by the sums of force and speed, and attemptsIn reads a file's
 * attempt count.
 */
#include "SimulatedFrame.h"

#include "app/RecoveryKeeper.h"

#include "results/MeasurementFile.h"
#include "results/RecoveryFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace qv::app;

namespace {

struct AttemptSums {
    int32_t count = 0;
    long long force = 0;
    long long speed = 0;
    // The defaulted comparison compares the count and both sums, so QCOMPARE can check a whole
    // attempt at once.
    bool operator==(const AttemptSums&) const = default;
};

AttemptSums sums(const qv::core::MeasurementRecord& record, int attempt)
{
    AttemptSums s { record.sampleCount[std::size_t(attempt)] };
    // Indices run from 0 to count inclusive, so count + 1 samples are summed, matching how the
    // measurements here fill their samples.
    for (int32_t i = 0; i <= s.count; ++i) {
        s.force += record.samples.force(attempt)[i];
        s.speed += record.samples.speed(attempt)[i];
    }
    return s;
}

int32_t attemptsIn(const QString& path)
{
    qv::core::Workspace read;
    ScriptedPrompts quiet;
    if (!qv::results::MeasurementFileReader().read(path.toStdString(), read, quiet))
        return -2;
    return read.record.attemptCount.load();
}

// Answers the restore question after the file went away, as a second
// program or a cleaner might take it in the meantime.
struct FileGoneAtTheQuestion : ScriptedPrompts {
    QString file;
    // Deletes the file before answering, so the restore can only use what was read before the
    // question was asked.
    bool askYesNo(const QString& text) override
    {
        QFile::remove(file);
        return ScriptedPrompts::askYesNo(text);
    }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void theRecordingIsKeptUntilSavedOrGivenUp()
    {
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        {
            SimulatedFrame f(recovery.toStdString());
            f.perform(QStringLiteral("1"), QStringLiteral("0"));
            f.recordFullAttempt();
            // The file is written after STOP rather than within the click, hence QTRY_COMPARE.
            QTRY_COMPARE(attemptsIn(recovery), 1); // after STOP
            f.recordFullAttempt();
            QTRY_COMPARE(attemptsIn(recovery), 2);
            f.click(cmd::Ignore);
            // Ignore drops the last attempt, and the file is rewritten with the single attempt
            // left.
            QTRY_COMPARE(attemptsIn(recovery), 1);
            f.click(cmd::ExitTest); // the save dialog is cancelled
            QCOMPARE(attemptsIn(recovery), 1);

            f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("saved.qvd")));
            QVERIFY(f.frame->runCommand(cmd::Save));
            // A successful Save leaves nothing to recover, so the file is deleted.
            QVERIFY(!QFile::exists(recovery));
        }
        {
            SimulatedFrame f(recovery.toStdString());
            f.perform(QStringLiteral("1"), QStringLiteral("0"));
            f.recordFullAttempt();
            f.click(cmd::ExitTest);
            QVERIFY(QFile::exists(recovery));
            f.prompts.answers.push_back(false); // "Data not saved. Save?" No
            // close() succeeds after No, and the recovery file goes with the unsaved data.
            QVERIFY(f.frame->close());
            QVERIFY(!QFile::exists(recovery));
        }
    }

    // A recovery file that cannot be read whole is never deleted: it is kept
    // aside under a dated name, the operator is told where, and every
    // attempt it holds complete is offered back.
    void aDamagedRecoveryFileIsKeptAndItsWholeAttemptsRestored_data()
    {
        QTest::addColumn<int>("cut"); // bytes taken off the end; -1: not a measurement
        QTest::addColumn<int>("restored");
        // Each row pairs a number of bytes cut from the end with the attempts expected back.
        // Cutting 2 bytes keeps all 3 attempts, and cutting 4 + 800 leaves 2.
        const int attempt = 4 + 8 * 201;
        QTest::newRow("cut inside the third attempt") << 4 + 800 << 2;
        QTest::newRow("cut inside the time stamp") << 2 << 3;
        QTest::newRow("cut inside the first attempt") << 4 + 3 * attempt - 3 << 0;
        QTest::newRow("cut in the subject's details") << 4 + 3 * attempt + 4 + 24 + 20 << 0;
        QTest::newRow("not a measurement") << -1 << 0;
    }

    void aDamagedRecoveryFileIsKeptAndItsWholeAttemptsRestored()
    {
        QFETCH(int, cut);
        QFETCH(int, restored);
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        qv::core::Workspace source;
        source.subjectDetails.name = "Novak Jan";
        source.record.bodyWeight = 72.0f;
        source.record.testDateTime = 1300000000;
        source.record.attemptCount = 3;
        for (int a = 0; a < 3; ++a) {
            source.record.sampleCount[std::size_t(a)] = 200;
            for (int32_t i = 0; i <= 200; ++i) {
                source.record.samples.force(a)[i] = 1000 * a + i;
                source.record.samples.speed(a)[i] = 7 * i;
            }
        }
        QByteArray bytes = QByteArray::fromStdString(
            qv::results::encodeMeasurementFile(source.record, source.subjectDetails));
        // A negative cut replaces the whole file with text that is not a measurement.
        bytes = cut < 0 ? QByteArray("not a measurement at all") : bytes.left(bytes.size() - cut);
        {
            QFile file(recovery);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // A fixed modification time, so the test can check the time stamp rebuilt from the file
        // time.
        const QDateTime written = QDateTime::fromSecsSinceEpoch(1400000000);
        {
            QFile file(recovery);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }

        SimulatedFrame f(recovery.toStdString());
        f.prompts.answers.push_back(true); // restore; the save dialog is then cancelled
        f.frame->offerRecovery();

        const QStringList aside
            = QDir(user.path())
                  .entryList({ QStringLiteral("recovery-damaged-*.qvd") }, QDir::Files);
        // Exactly one copy is kept aside, and its bytes equal the damaged file's bytes.
        QCOMPARE(aside.size(), 1);
        const QString kept = user.filePath(aside[0]);
        QFile keptFile(kept);
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), bytes);
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(f.prompts.messages[0].contains(kept), qPrintable(f.prompts.messages[0]));
        // The restore question is asked only when at least one whole attempt survives.
        QCOMPARE(f.prompts.questions.size(), restored > 0 ? 1 : 0);
        if (restored == 0) {
            // With nothing to restore, the damaged file is deleted; only its copy aside remains.
            QVERIFY(!QFile::exists(recovery));
            return;
        }
        QCOMPARE(f.ws->record.attemptCount.load(), restored);
        for (int a = 0; a < restored; ++a)
            QCOMPARE(sums(f.ws->record, a), sums(source.record, a));
        QCOMPARE(f.ws->subjectDetails.name, std::string("Novak Jan"));
        QCOMPARE(f.ws->record.bodyWeight, 72.0f);
        // the lost time stamp: when the file was last written
        QCOMPARE(f.ws->record.testDateTime, int32_t(written.toSecsSinceEpoch()));
        // The restored measurement counts as unsaved, so the frame will still ask to save it.
        QCOMPARE(f.ws->record.dataSaved, 0);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        // The recovery file has been rewritten whole from the restored attempts.
        QCOMPARE(attemptsIn(recovery), restored); // still unsaved, now whole
    }

    void theQuestionNamesTheMeasurement()
    {
        qv::core::Workspace ws;
        ws.record.attemptCount = 3;
        ws.record.testDateTime = 0;
        ws.subjectDetails.name = "Novak Jan";
        // The question shows the date and time as day.month.year hours:minutes:seconds, followed
        // by the subject's name and the attempt count.
        QCOMPARE(QString::fromStdString(qv::results::recoveryQuestion(ws)),
            QStringLiteral("The measurement of 01.01.1970 00:00:00, Novak Jan, 3 attempts, was "
                           "not saved when the program last ended. Restore it?"));
    }

    void theMeasurementRestoredIsTheOneTheQuestionNamed()
    {
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        {
            qv::core::Workspace kept;
            kept.record.attemptCount = 2;
            kept.record.testDateTime = 1300000000;
            kept.record.sampleCount = { 1500, 700 };
            // Index 700 is the last sample of the second attempt, because sample indices include
            // the count.
            kept.record.samples.force(1)[700] = 4321;
            kept.subjectDetails.name = "Novak Jan";
            QVERIFY(qv::results::writeRecoveryFile(recovery.toStdString(), kept, 2));
        }
        qv::core::Workspace ws;
        ws.subjectDetails.age = 31;
        FileGoneAtTheQuestion prompts;
        prompts.file = recovery;
        prompts.answers.push_back(true);
        RecoveryKeeper keeper(ws, recovery.toStdString());
        qv::results::MeasurementFileReader reader;
        QVERIFY(keeper.offer(prompts, reader));
        QCOMPARE(prompts.questions.size(), 1);
        QCOMPARE(ws.record.attemptCount.load(), 2);
        QCOMPARE(ws.record.sampleCount[1], 700);
        QCOMPARE(ws.record.samples.force(1)[700], 4321);
        QCOMPARE(ws.record.testDateTime, 1300000000);
        QCOMPARE(ws.subjectDetails.name, std::string("Novak Jan"));
        // The age set before the offer is still there, while the name and the samples come from
        // the file.
        QCOMPARE(ws.subjectDetails.age, 31);
        QCOMPARE(ws.record.resultsReady, 1);
        QCOMPARE(prompts.messages, QStringList {});
    }

    void aKilledProgramLeavesEveryFinishedAttemptToRestore()
    {
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        const QString expectedPath = user.filePath(QStringLiteral("expected.txt"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child run its frame without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(RECORDING_CHILD), { recovery, expectedPath });
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Output is collected until "ready", which the child prints only once its third attempt
        // holds samples.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("ready"), 30000);
        child.kill(); // SIGKILL, into the third attempt: nothing runs after it
        QVERIFY(child.waitForFinished());

        QFile expectedFile(expectedPath);
        QVERIFY(expectedFile.open(QIODevice::ReadOnly));
        QList<AttemptSums> expected;
        for (const QByteArray& line : expectedFile.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // Only lines with three fields count, which skips the empty piece after the final
            // newline.
            if (fields.size() == 3)
                expected.append(
                    { fields[0].toInt(), fields[1].toLongLong(), fields[2].toLongLong() });
        }
        QCOMPARE(expected.size(), 2);

        SimulatedFrame f(recovery.toStdString());
        f.prompts.answers.push_back(true); // restore; the save dialog is then cancelled
        f.frame->offerRecovery();
        QCOMPARE(f.prompts.questions.size(), 1);
        QVERIFY(f.prompts.questions[0].startsWith(QStringLiteral("The measurement of ")));
        // The question counts 2 attempts, because the third attempt, still running when the child
        // was killed, is not in the file.
        QVERIFY2(f.prompts.questions[0].contains(QStringLiteral(", 2 attempts, was not saved")),
            qPrintable(f.prompts.questions[0]));
        QCOMPARE(f.ws->record.attemptCount.load(), 2);
        for (int a = 0; a < 2; ++a)
            QCOMPARE(sums(f.ws->record, a), expected[a]);
        QCOMPARE(f.ws->record.dataSaved, 0);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QVERIFY(QFile::exists(recovery)); // still unsaved

        SimulatedFrame next(recovery.toStdString());
        next.prompts.answers.push_back(false);
        next.frame->offerRecovery();
        // A new frame whose restore question is answered No removes the file and starts with no
        // attempts.
        QVERIFY(!QFile::exists(recovery)); // No deletes it
        QCOMPARE(next.ws->record.attemptCount.load(), 0);
    }
};

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
