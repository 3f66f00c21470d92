#include "FrameFixture.h"
#include "ReportHands.h"

#include "support/SettingsSandbox.h"

#include "app/CommandIds.h"
#include "app/SpreadsheetLaunch.h"
#include "app/TestHost.h"

#include "results/SpreadsheetExport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

using namespace qv::app;
using namespace reportHands;

namespace {

// Whether a process runs `program` now (a script as its shell's argument).
bool runs(const QString& program)
{
    const QByteArray wanted = QFile::encodeName(program);
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
        if (commandLine.open(QIODevice::ReadOnly)
            && commandLine.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

} // namespace

// A report leaving the program: Export xml opened in the spreadsheet
// program, Export PDF's proposed names and the failures it tells.
class ReportExportTest : public QObject {
    Q_OBJECT

private:
    // the launch setting of these tests stays out of the user's settings
    SettingsSandbox settings_;

private slots:
    void exportXmlWritesNonameXmlAndOpensIt()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        choose(f, cmd::IntervalSelector, 999);
        // a program that notes the file it was asked to open
        const QString noted = f.dir.filePath(QStringLiteral("opened.txt"));
        const QString program = f.dir.filePath(QStringLiteral("spreadsheet.sh"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(noted).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings().setValue(QString::fromLatin1(kSpreadsheetProgramKey), program);

        press(f, cmd::ExportXml);
        const QString xml = f.dir.filePath(QStringLiteral("noname.xml"));
        QFile written(xml);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toStdString(),
            qv::results::spreadsheetDocument("Family Given", 1300000000, list(f).rows()));
        auto openedPath = [&] {
            QFile opened(noted);
            return opened.open(QIODevice::ReadOnly) ? QString::fromUtf8(opened.readAll())
                                                    : QString();
        };
        QTRY_COMPARE(openedPath(), xml);
        QVERIFY(f.frame->statusBar()->currentMessage().isEmpty());

        // a program that cannot start is told with the path
        QSettings().setValue(
            QString::fromLatin1(kSpreadsheetProgramKey), f.dir.filePath(QStringLiteral("none")));
        press(f, cmd::ExportXml);
        QVERIFY(f.frame->statusBar()->currentMessage().startsWith(QStringLiteral("Cannot start ")));
        QVERIFY(f.frame->statusBar()->currentMessage().contains(xml));

        // a file that cannot be written is told, and nothing is opened
        QVERIFY(QFile::remove(xml));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("noname.xml")));
        QVERIFY(QFile::remove(noted));
        const QString unopened = f.dir.filePath(QStringLiteral("unopened.sh"));
        QVERIFY(QFile::copy(program, unopened));
        QSettings().setValue(QString::fromLatin1(kSpreadsheetProgramKey), unopened);
        press(f, cmd::ExportXml);
        QVERIFY(f.frame->statusBar()->currentMessage().startsWith(
            QStringLiteral("Cannot write ") + xml));
        // a start is done when the command returns: the program would run
        // now, or would have ended and noted the file
        QVERIFY(!runs(unopened));
        QVERIFY(!QFile::exists(noted));
        QSettings().remove(QString::fromLatin1(kSpreadsheetProgramKey));
    }

    void exportPdfTellsAFileItCannotWrite()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Summary);
        const QString path = f.dir.filePath(QStringLiteral("missing/summary.pdf"));
        f.prompts.fileNames.push_back(path);
        f.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        QVERIFY(f.frame->statusBar()->currentMessage().startsWith(
            QStringLiteral("Cannot write ") + path));
        QVERIFY(!QFile::exists(path));
        // the dialog proposes the measurement's name with the report's
        QCOMPARE(f.prompts.proposedNames.last(), f.dir.filePath(QStringLiteral("r-summary.pdf")));
    }

    void exportPdfProposesTheMeasurementsOwnName()
    {
        FrameFixture f;
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("day")));
        f.open(f.writeMeasurement(QStringLiteral("day/test1.qvd"), 3, 2500));
        f.frame->runCommand(cmd::DiagnoseGraph);
        auto* exportPdf = f.frame->findChild<QAction*>(QStringLiteral("exportPdf"));
        f.prompts.fileNames.push_back(QString()); // saved as proposed
        exportPdf->trigger();
        const QString beside = f.dir.filePath(QStringLiteral("day/test1-diagnose.pdf"));
        QCOMPARE(f.prompts.proposedNames.last(), beside);
        QVERIFY(QFile::exists(beside));

        // a recording held in no file, as a new test leaves it: the report's
        // name in the data folder
        static_cast<TestHost&>(*f.frame).forgetLastFilePath();
        f.frame->runCommand(cmd::Digital);
        exportPdf->trigger();
        QCOMPARE(f.prompts.proposedNames.last(), f.dir.filePath(QStringLiteral("digital.pdf")));
    }

    void libreOfficeOpensTheExport()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("soffice (libreoffice-calc-nogui) not installed");
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        choose(f, cmd::IntervalSelector, 999);
        // the spreadsheet program, headless: it converts what it opens
        const QString program = f.dir.filePath(QStringLiteral("calc.sh"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncd '%1' && exec soffice "
                                    "-env:UserInstallation=file://%1/profile --headless "
                                    "--convert-to csv --outdir '%1' \"$1\" >soffice.log 2>&1\n")
                         .arg(f.dir.path())
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings().setValue(QString::fromLatin1(kSpreadsheetProgramKey), program);
        press(f, cmd::ExportXml);
        QSettings().remove(QString::fromLatin1(kSpreadsheetProgramKey));

        const QString csvPath = f.dir.filePath(QStringLiteral("noname.csv"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csvPath), 180000);
        QFile csv(csvPath);
        QTRY_VERIFY_WITH_TIMEOUT(csv.size() > 0, 10000);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // name, date, the two header rows and the three data rows
        const QString text = QString::fromUtf8(csv.readAll());
        for (const char* expected : { "Name: Family Given", "Date: ", " Time interval ",
                 "1 -    1000,", "1001 -    2000,", "2001 -    2500," })
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    }
};

QTEST_MAIN(ReportExportTest)
#include "ReportExportTest.moc"
