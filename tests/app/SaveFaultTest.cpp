#include "FileSizeLimit.h"
#include "SimulatedFrame.h"

#include "app/TestRunner.h"

#include "results/MeasurementFile.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <utility>

#include <csignal>
#include <sys/resource.h>

using namespace qv::app;

namespace {

// A frame holding one unsaved attempt, recorded on the simulated unit.
struct UnsavedFrame : SimulatedFrame {
    explicit UnsavedFrame(const std::string& recoveryPath = {})
        : SimulatedFrame(recoveryPath)
    {
        perform(QStringLiteral("2"), QStringLiteral("0"));
        recordFullAttempt();
        click(cmd::ExitTest); // the save dialog is cancelled
    }

    QByteArray heldBytes() const
    {
        return QByteArray::fromStdString(
            qv::results::encodeMeasurementFile(ws->record, ws->subjectDetails));
    }

    // Save to `path`; true when it was written.
    bool saveTo(const QString& path)
    {
        prompts.fileNames.push_back(path);
        prompts.messages.clear();
        return frame->saveMeasurement();
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SaveFaultTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedSaveTellsWhyAndChangesNothing()
    {
        UnsavedFrame f;
        const QString path = f.dir.filePath(QStringLiteral("old.qvd"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a measurement saved earlier");
        old.close();
        const QByteArray held = f.heldBytes();
        QVERIFY(held.size() > 16000);

        {
            FileSizeLimit limit(4096);
            QVERIFY(!f.saveTo(path));
        }
        QCOMPARE(f.prompts.messages, QStringList { "Disk full while accessing " + path + "." });
        QCOMPARE(contents(path), QByteArray("a measurement saved earlier"));
        QCOMPARE(f.heldBytes(), held);
        QCOMPARE(f.ws->record.dataSaved, 0);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "old.qvd" }); // no temporary file left

        // the folder removed after the dialog chose it
        const QString gone = f.dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        QVERIFY(QDir(gone).removeRecursively());
        QVERIFY(!f.saveTo(gone + QStringLiteral("/test.qvd")));
        QCOMPARE(f.prompts.messages, QStringList { "File Save Error" });
        QCOMPARE(f.ws->record.dataSaved, 0);

        // the program goes on: the next save works
        QVERIFY(f.saveTo(path));
        QCOMPARE(contents(path), held);
        QCOMPARE(f.ws->record.dataSaved, 1);
    }

    // "Data not saved. Save?" Yes, and the save does not happen: the
    // operation that would replace the data stops, and they stay unsaved
    // and in the recovery file.
    void aSaveThatDidNotHappenStopsTheOperation_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("fails");
        // (Calibration leaves the data alone: it does not ask)
        for (const auto& [name, command] : { std::pair { "perform", cmd::Perform },
                 std::pair { "power perform", cmd::PowerPerform },
                 std::pair { "open", cmd::Open } }) {
            QTest::addRow("%s, save cancelled", name) << int(command) << false;
            QTest::addRow("%s, save failed", name) << int(command) << true;
        }
    }

    void aSaveThatDidNotHappenStopsTheOperation()
    {
        QFETCH(int, command);
        QFETCH(bool, fails);
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        UnsavedFrame f(recovery.toStdString());
        const QByteArray held = f.heldBytes();
        QCOMPARE(contents(recovery), held);
        f.prompts = {};
        f.prompts.answers = { true };
        if (fails)
            f.prompts.fileNames = { f.dir.filePath(QStringLiteral("gone/test.qvd")) };
        // the operation's own dialog, should it open
        bool dialogOpened = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogOpened = true;
                dialog->close();
            }
        });
        guard.start(0);
        QVERIFY(f.frame->runCommand(command));
        QTest::qWait(0);

        QCOMPARE(f.prompts.questions, QStringList { QStringLiteral("Data not saved. Save?") });
        QCOMPARE(f.prompts.messages, fails ? QStringList { "File Save Error" } : QStringList());
        QCOMPARE(f.prompts.fileFilters.size(), 1); // the save dialog only
        QVERIFY(!dialogOpened);
        QVERIFY(!f.frame->testRunner().active());
        QCOMPARE(f.ws->record.dataSaved, 0);
        QCOMPARE(f.heldBytes(), held);
        QCOMPARE(contents(recovery), held);
    }
};

QTEST_MAIN(SaveFaultTest)
#include "SaveFaultTest.moc"
