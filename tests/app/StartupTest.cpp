#include "app/MainFrame.h"
#include "app/SignalQuit.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Tells when anyone reads a file: set up before the reader starts.
class ReadWatch {
public:
    explicit ReadWatch(const QString& path)
        : changes_(::inotify_init1(IN_CLOEXEC))
    {
        ::inotify_add_watch(changes_, QFile::encodeName(path).constData(), IN_ACCESS);
    }
    ~ReadWatch() { ::close(changes_); }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // Whether the file has been read, waiting up to `timeoutMs` for it.
    bool waitForRead(int timeoutMs) const
    {
        pollfd read { changes_, POLLIN, 0 };
        return ::poll(&read, 1, timeoutMs) == 1;
    }

private:
    int changes_;
};

} // namespace

// The program started for real: it builds its paths, creates DATA, and on a
// normal end (here SIGTERM) writes the calibration file back byte for byte.
class StartupTest : public QObject {
    Q_OBJECT

private:
    static QByteArray defaultsFile()
    {
        qv::core::Settings settings;
        settings.currentCalibration.forceFactor = 0.981f; // calibrated: no warning box
        const auto image = qv::core::encodeCalibrationFile(settings);
        return QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size()));
    }

    static void runUntilTerminated(const QString& home, const QStringList& args = {})
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORVALENTA_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QUORVALENTA_EXE, args);
        QVERIFY(program.waitForStarted());
        // DATA comes after the signals are caught: the end is a normal one
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(home).filePath("DATA")).isDir(), 30000);
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private slots:
    void frameTitle()
    {
        auto ws = std::make_unique<qv::core::Workspace>();
        qv::app::CMainFrame frame(*ws);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Pendarik - Quorvalenta"));
    }

    void writesCalibrationAtNormalEnd()
    {
        QTemporaryDir home;
        const QString cfg = home.filePath("quorvalenta.cfg");
        {
            QFile f(cfg);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(defaultsFile());
        }
        runUntilTerminated(home.path(), { "--unit=simulator", "Family_Given_1990", "t.qvd" });

        QVERIFY(QFileInfo(home.filePath("DATA")).isDir());
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), defaultsFile());
    }

    // SIGTERM while the question about a recording left by a crash is open:
    // the program ends as usual, and the unanswered question gives nothing up.
    void aSignalEndsTheProgramWhileABoxIsOpen()
    {
        QTemporaryDir home;
        const QString cfg = home.filePath("quorvalenta.cfg");
        const QString userData = home.filePath("user/Quorvalenta");
        QVERIFY(QDir().mkpath(userData));
        const QString recovery = userData + "/recovery.qvd";
        const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1000000000);
        {
            QFile f(cfg);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(defaultsFile());
            QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        {
            qv::core::Workspace unsaved;
            unsaved.record.attemptCount = 1;
            unsaved.record.sampleCount[0] = 100;
            QFile f(recovery);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(
                qv::results::encodeMeasurementFile(unsaved.record, unsaved.subjectDetails)));
        }

        const ReadWatch recoveryRead(recovery);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORVALENTA_HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("user"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QUORVALENTA_EXE, { "--unit=simulator" });
        QVERIFY(program.waitForStarted());
        // DATA is made just before the window opens and asks
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(home.filePath("DATA")).isDir(), 30000);
        // It reads the recording to name it in the question, then asks: the
        // box's event loop is the first to run after that read, so a signal
        // from now on is handled inside the box.
        QVERIFY(recoveryRead.waitForRead(30000));
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // the usual end wrote the settings
        QVERIFY(QFileInfo(cfg).lastModified() > longAgo);
        QFile written(cfg);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), defaultsFile());
        QVERIFY(QFile::exists(recovery));
    }

    // Inside the running program: a signal during a box ends at once (no
    // flow resumes on the box's missing answer); outside one, the event
    // loop ends and the program ends normally.
    void aSignalInsideABoxEndsAtOnce()
    {
        for (const bool box : { true, false }) {
            qv::app::SignalQuit quit;
            int endedAtOnce = 0;
            quit.setEndNow([&endedAtOnce] { ++endedAtOnce; });
            quit.mainLoopStarts();
            QTimer::singleShot(0, [box] {
                QTimer::singleShot(0, [] { std::raise(SIGTERM); });
                if (box)
                    QMessageBox::question(nullptr, "Quorvalenta", "Data not saved. Save?");
            });
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(quit.requested());
            QCOMPARE(endedAtOnce, box ? 1 : 0);
        }
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
