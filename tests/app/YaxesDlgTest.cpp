/*
 * Checks the Y-axes dialog, which edits a GraphSettings in place. Its nine fields, a minimum, a
 * maximum and a step for each of three axes, are addressed by control id. Accepting writes the
 * values back only when every field holds an integer, and ScriptedPrompts collects any message
 * instead of showing it. The last test opens the dialog through the frame's GraphSetup command and
 * reads the calibration file back.
 */
#include "FrameFixture.h"
#include "OperatorHands.h"

#include "support/ScriptedPrompts.h"

#include "app/YaxesDlg.h"

#include "core/CalibrationFile.h"
#include "core/GraphSettings.h"

#include <QLineEdit>
#include <QTest>

using namespace qv::app;

class YaxesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Field ids map to values as follows: 1002 is axisMin[0], 1003 is axisMax[0], 1017 is
    // axisMin[1] and 1022 is axisStep[2]. A fresh GraphSettings shows 1000 in field 1003 and 1 in
    // field 1019.
    void showsAndStoresTheNineValues()
    {
        qv::core::GraphSettings settings;
        ScriptedPrompts prompts;
        CYaxesDlg dialog(settings, prompts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Y-axes settings & Graph options"));
        QCOMPARE(dialog.field(1003)->text(), QStringLiteral("1000"));
        QCOMPARE(dialog.field(1019)->text(), QStringLiteral("1"));
        dialog.field(1002)->setText(QStringLiteral("-200"));
        dialog.field(1022)->setText(QStringLiteral("0"));
        dialog.field(1017)->setText(QStringLiteral("9")); // MIN above MAX is accepted
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.axisMin[0], -200);
        QCOMPARE(settings.axisStep[2], 0);
        QCOMPARE(settings.axisMin[1], 9);
        QCOMPARE(prompts.messages, QStringList {});
    }

    // One bad field stops the whole accept. Even the valid 50 in field 1018 is not stored, the
    // dialog stays shown, and the settings still equal the copy taken before.
    void aFieldWithoutAnIntegerKeepsTheDialogOpen()
    {
        qv::core::GraphSettings settings;
        const qv::core::GraphSettings before = settings;
        ScriptedPrompts prompts;
        CYaxesDlg dialog(settings, prompts);
        dialog.show();
        dialog.field(1018)->setText(QStringLiteral("50"));
        dialog.field(1020)->setText(QStringLiteral("-"));
        dialog.accept();
        QCOMPARE(prompts.messages, QStringList { "Please enter an integer." });
        QVERIFY(dialog.isVisible());
        QCOMPARE(settings, before);
    }

    // Maximum fields filter keystrokes to digits, so typing -12a3 leaves 123. The minimum field
    // 1002 keeps its minus sign.
    void maxAndStepTakeDigitsOnly()
    {
        qv::core::GraphSettings settings;
        ScriptedPrompts prompts;
        CYaxesDlg dialog(settings, prompts);
        dialog.field(1003)->clear();
        QTest::keyClicks(dialog.field(1003), QStringLiteral("-12a3"));
        QCOMPARE(dialog.field(1003)->text(), QStringLiteral("123"));
        dialog.field(1002)->clear();
        QTest::keyClicks(dialog.field(1002), QStringLiteral("-12"));
        QCOMPARE(dialog.field(1002)->text(), QStringLiteral("-12"));
    }

    void cancelChangesNothing()
    {
        qv::core::GraphSettings settings;
        const qv::core::GraphSettings before = settings;
        ScriptedPrompts prompts;
        CYaxesDlg dialog(settings, prompts);
        // The edited text never reaches the settings when the dialog is rejected.
        dialog.field(1003)->setText(QStringLiteral("5"));
        dialog.reject();
        QCOMPARE(settings, before);
    }

    // The calibration file keeps the graph settings: OK writes it at once,
    // so a crash cannot lose them; Cancel leaves it alone.
    void graphSetupOkWritesTheCalibrationFile()
    {
        QTemporaryDir folder;
        // The calibration path points into a temporary folder, so the file exists only if OK wrote
        // it.
        const QString path = folder.filePath(QStringLiteral("quorvalenta.cfg"));
        FrameContext context;
        context.calibrationPath = path.toStdString();
        FrameFixture f(context);
        const auto setUp = [&f](const QString& forceMax, bool ok) {
            // The lambda runs while the GraphSetup dialog is open. A QVERIFY that fails inside it
            // returns only from the lambda.
            return hands::runWithDialog(*f.frame, cmd::GraphSetup, [&] {
                auto* d = hands::activeDialog<CYaxesDlg>();
                QVERIFY(d);
                d->field(1003)->setText(forceMax);
                if (ok)
                    d->accept();
                else
                    d->reject();
            });
        };
        QVERIFY(setUp(QStringLiteral("1500"), false));
        // Cancel must not create the file at all.
        QVERIFY(!QFile::exists(path));
        QVERIFY(setUp(QStringLiteral("1500"), true));
        qv::core::Settings stored;
        ScriptedPrompts quiet;
        QVERIFY(qv::core::ReadCalibrationFile(path.toStdString(), stored, quiet));
        QCOMPARE(stored.graphSettings.axisMax[0], 1500);
        // All of the settings read back must equal the workspace's, not only the edited maximum.
        QCOMPARE(stored, f.ws->settings);
    }
};

QTEST_MAIN(YaxesDlgTest)
#include "YaxesDlgTest.moc"
