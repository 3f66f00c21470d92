#include "app/MainFrame.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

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
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
