/*
 * Long-running checks on one simulated window. One records and saves 200 short tests, measuring
 * the process's memory, descriptors and threads at round 10 and at the end. The other records ten
 * 60-second attempts while the event loop is frozen for 2 s at random times, then checks that
 * every frame sent was decoded and none was damaged.
 */
#include "SimulatedFrame.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

using namespace qv::app;

namespace {

// What the process holds: resident memory, open descriptors, threads.
struct ProcessUse {
    long long residentKb = 0;
    int descriptors = 0;
    int threads = 0;

    static ProcessUse now()
    {
        ProcessUse use;
        // Reads Linux's /proc; when the file cannot be opened, residentKb and threads stay 0.
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n')) {
                // A line such as "VmRSS:   51234 kB" becomes "51234 kB" after the prefix and
                // trimming, and the first space-separated token gives 51234.
                if (line.startsWith("VmRSS:"))
                    use.residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                else if (line.startsWith("Threads:"))
                    use.threads = line.mid(8).trimmed().toInt();
            }
        // Any fixed offset in this count appears in both measurements and cancels in the
        // comparison.
        use.descriptors = int(QDir(QStringLiteral("/proc/self/fd"))
                                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                                  .size());
        return use;
    }
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void twoHundredTestsLeaveNothingBehind()
    {
        SimulatedFrame f;
        // At 100 times real time each 1-second attempt takes about 10 ms.
        f.unit->setTimeScale(100.0);
        const QString path = f.dir.filePath(QStringLiteral("round.qvd"));
        ProcessUse atTen;
        for (int round = 1; round <= 200; ++round) {
            f.perform(QStringLiteral("1"), QStringLiteral("0"));
            f.recordFullAttempt();
            // Queued before EXIT so the save dialog answers with it; the same file is written
            // again every round.
            f.prompts.fileNames.push_back(path);
            f.click(cmd::ExitTest);
            QCOMPARE(f.ws->record.dataSaved, 1);
            // Measured at round 10, so the limits cover rounds 11 to 200.
            if (round == 10)
                atTen = ProcessUse::now();
        }
        const ProcessUse atEnd = ProcessUse::now();
        qInfo("round 10: %lld kB resident, %d descriptors, %d threads; round 200: %lld kB, %d, %d",
            atTen.residentKb, atTen.descriptors, atTen.threads, atEnd.residentKb, atEnd.descriptors,
            atEnd.threads);
#if !defined(__SANITIZE_ADDRESS__)
        // (AddressSanitizer holds freed memory in quarantine: no measure there.)
        QVERIFY(atEnd.residentKb <= atTen.residentKb * 105 / 100);
#endif
        // With 100000 kB at round 10, the check above allows up to 105000 kB; descriptors and
        // threads must match exactly.
        QCOMPARE(atEnd.descriptors, atTen.descriptors);
        QCOMPARE(atEnd.threads, atTen.threads);
        QCOMPARE(f.prompts.messages, QStringList {});
    }

    void noPairIsLostWhileTheWindowStalls()
    {
        SimulatedFrame f;
        f.unit->setTimeScale(60.0);
        // Opening the unit drops what it sent before: count from a silent start.
        f.unit->setSilent(true);
        f.perform(QStringLiteral("60"), QStringLiteral("0"));
        QTest::qWait(50);
        // Frames sent but not decoded before recording starts; the final check needs the same
        // difference, so nothing sent later went missing.
        const int64_t before = f.unit->framesSent() - f.link->framesDecoded();
        f.unit->setSilent(false);
        // The window freezes for 2 s now and then; the reader must not care.
        auto* random = QRandomGenerator::global();
        QTimer stall;
        connect(&stall, &QTimer::timeout, [&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            // Re-arms itself after each stall, 1.5 to 4 s later.
            stall.start(int(random->bounded(1500, 4000)));
        });
        stall.setSingleShot(true);
        stall.start(int(random->bounded(200, 1500)));
        for (int attempt = 0; attempt < 10; ++attempt) {
            f.recordFullAttempt();
            // A 60-second attempt must yield exactly 60000 samples despite the stalls.
            QCOMPARE(f.ws->record.sampleCount[std::size_t(attempt)], 60000);
        }
        stall.stop();
        // the unit falls silent; what it sent so far reaches the reader
        f.unit->setSilent(true);
        // Gives frames still in transit 100 ms to be decoded.
        QTest::qWait(100);
        QCOMPARE(f.unit->framesSent() - f.link->framesDecoded(), before);
        f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("ten.qvd")));
        f.click(cmd::ExitTest);
        QCOMPARE(f.ws->record.attemptCount.load(), 10);
        QCOMPARE(f.link->framingErrors(), 0); // nor damaged on the way
        QCOMPARE(f.prompts.messages, QStringList {});
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
