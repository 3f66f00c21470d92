/*
 * Drives View > Compare with... through the frame's menu, with scripted file dialog answers and a
 * modal handler for the attempt chooser. Each test writes measurements with pushMeasurement, opens
 * one and lays another's attempt under it. The view's comparison, its shift against the shown push
 * marks, the menu item's check state and grabbed or printed pixels are checked. These show when a
 * comparison starts, aligns, is cleared or leaves the picture untouched.
 */
#include "FrameFixture.h"
#include "OperatorHands.h"
#include "SimulatedFrame.h"

#include "render/CurveComparison.h"
#include "results/Messages.h"
#include "support/ScriptedSubjectRegister.h"
#include "support/SettingsSandbox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <optional>

using namespace qv::app;

namespace {

// Used as a push time far past the attempts' 6000 ms length, so that attempt has no push inside
// it.
constexpr int32_t kNoPush = 1 << 30;

// Converted to RGB32 so that grabs compare exactly with == and pixelColor reads plain colours.
QImage shown(CMainFrame& frame)
{
    return frame.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts pixels exactly equal to the colour; QRect's bottom and right are inclusive, so every
// pixel of the area is visited once.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The graph with its labels, between the two readout panels.
const QRect kGraphArea(0, 121, 740, 270);
// The plot inside kGraphArea, where compared-colour pixels are counted.
const QRect kPlotArea(61, 150, 618, 200);
// Lies just below kGraphArea, where the compared attempt's readouts appear only while a comparison
// is on.
const QRect kComparedPanel(10, 395, 720, 60);

QAction* compareItem(CMainFrame& frame)
{
    return hands::menuItem(frame, QStringLiteral("View"), QStringLiteral("Compare with..."));
}

// View > Compare with... answered with `path` in the file dialog.
[[nodiscard]] bool compareWith(FrameFixture& f, const QString& path)
{
    // Queued before the menu is chosen, so the scripted file dialog answers with this path; each
    // caller requires the true result of hands::choose.
    f.prompts.fileNames.push_back(path);
    return hands::choose(*f.frame, QStringLiteral("View"), QStringLiteral("Compare with..."));
}

QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    // Null when the dialog has no button box.
    return box ? box->button(which) : nullptr;
}

QImage printed(CThalvimorView& view)
{
    // A4 at 10 pixels a millimetre, 210 by 297 mm, white so that drawn pixels stand out.
    QImage page(2100, 2970, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    view.printPage(painter, 10.0);
    return page;
}

} // namespace

// View > Compare with...: an attempt of another measurement under the curve
// graph, picked with the file dialog and the attempt chooser.
class CompareTest : public QObject {
    Q_OBJECT

private:
    // Held for the test object's whole life, so every test slot runs under the same sandboxed
    // settings.
    SettingsSandbox settings_;

private slots:
    // The same pushes 400 ms later: aligned at the onsets the compared
    // curves lie exactly under the shown ones. Off again, the picture is
    // the one before, pixel for pixel.
    void alignedAtTheFirstPushOnset()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString laterPath = f.dir.filePath(QStringLiteral("later.qvd"));
        // Shown pushes begin at 1000 ms in a 6000 ms attempt, and the later file's at 1400 ms in
        // 6400 ms.
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ 1400 }, 6400).write(laterPath.toStdString(), f.prompts);
        f.open(shownPath);
        const QImage before = shown(*f.frame);
        QVERIFY(!compareItem(*f.frame)->isChecked());

        QVERIFY(compareWith(f, laterPath));
        // one attempt: no chooser; the dialog began in the shown file's folder
        const ComparedAttempt* compared = f.view().comparison();
        QVERIFY(compared);
        QCOMPARE(compared->attempt(), 0);
        QCOMPARE(compared->name(), QStringLiteral("later.qvd of 13.03.2011, Attempt No. 1"));
        // The last proposed name is the folder the file dialog was started in, here the shown
        // file's own folder.
        QCOMPARE(f.prompts.proposedNames.last(), f.dir.path());
        QVERIFY(compareItem(*f.frame)->isChecked());
        const PushMarks& marks = f.view().pushMarks();
        // Aligning onsets at 1000 and 1400 ms gives 1000 − 1400 = −400 as the compared attempt's
        // shift.
        QCOMPARE(compared->shift(marks.of(*f.ws, 0), marks.detection()), -400);
        const QImage with = shown(*f.frame);
        // The graph area stays identical while only the readout panel below changes.
        QCOMPARE(with.copy(kGraphArea), before.copy(kGraphArea));
        QVERIFY(with.copy(kComparedPanel) != before.copy(kComparedPanel));

        // Choosing the checked item again turns the comparison off without asking for a file.
        QVERIFY(hands::choose(*f.frame, QStringLiteral("View"), QStringLiteral("Compare with...")));
        QVERIFY(!f.view().comparison());
        QVERIFY(!compareItem(*f.frame)->isChecked());
        QCOMPARE(shown(*f.frame), before);
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // Without pushes in the chosen attempt the first samples lie on each
    // other; the chooser names every attempt and takes the one selected.
    void alignedAtTheFirstSamplesWithoutPushes()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString otherPath = f.dir.filePath(QStringLiteral("other.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ 1400, kNoPush }, 6000).write(otherPath.toStdString(), f.prompts);
        f.open(shownPath);
        const QImage before = shown(*f.frame);

        QStringList listed;
        QObject scope;
        // Registered before the menu is chosen so it runs once the modal chooser opens; it is tied
        // to scope, which ends with this test.
        hands::whenModal(
            [&](QWidget* window) {
                auto* list = window->findChild<QListWidget*>(QStringLiteral("attempts"));
                QVERIFY(list);
                for (int row = 0; row < list->count(); ++row)
                    listed << list->item(row)->text();
                // Row 1 selects the second attempt, which the comparison must report as attempt 1.
                list->setCurrentRow(1);
                QVERIFY(hands::click(dialogButton(window, QDialogButtonBox::Ok)));
            },
            &scope);
        QVERIFY(compareWith(f, otherPath));
        QCOMPARE(listed,
            (QStringList { QStringLiteral("Attempt No. 1   6.000 s"),
                QStringLiteral("Attempt No. 2   6.000 s") }));
        const ComparedAttempt* compared = f.view().comparison();
        QVERIFY(compared);
        QCOMPARE(compared->attempt(), 1);
        const PushMarks& marks = f.view().pushMarks();
        // Without a push in that attempt its first sample is laid on the shown first sample, so
        // the shift is 0.
        QCOMPARE(compared->shift(marks.of(*f.ws, 0), marks.detection()), 0);
        // the flat 300 N shows under the shown pushes, lighter
        const QImage with = shown(*f.frame);
        // The shown file alone has no pixels of the compared colour, so any counted later come
        // from the comparison.
        QCOMPARE(pixelsOf(before, kPlotArea, qv::render::kY1ComparedColor), 0);
        QVERIFY(pixelsOf(with, kPlotArea, qv::render::kY1ComparedColor) > 100);
    }

    // Off and on again with another file before a repaint: the new
    // measurement may take the old one's place in memory, and the window
    // must still draw the new one.
    void anotherComparisonIsDrawnAfresh()
    {
        FrameFixture f;
        FrameFixture fresh;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString firstPath = f.dir.filePath(QStringLiteral("first.qvd"));
        const QString secondPath = f.dir.filePath(QStringLiteral("second.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ 1400 }, 6000, 650).write(firstPath.toStdString(), f.prompts);
        pushMeasurement({ kNoPush }, 6000).write(secondPath.toStdString(), f.prompts);
        f.open(shownPath);
        QVERIFY(compareWith(f, firstPath));
        // Paints once with the first comparison before it is switched off and replaced, so any
        // drawing kept from that paint is in place.
        shown(*f.frame);
        QVERIFY(hands::choose(*f.frame, QStringLiteral("View"), QStringLiteral("Compare with...")));
        QVERIFY(compareWith(f, secondPath));
        fresh.open(shownPath);
        QVERIFY(compareWith(fresh, secondPath));
        // The result must match a fresh frame that only ever compared with the second file.
        QCOMPARE(shown(*f.frame), shown(*fresh.frame));
    }

    void cancellingTheChooserChangesNothing()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString otherPath = f.dir.filePath(QStringLiteral("other.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ 1400, kNoPush }, 6000).write(otherPath.toStdString(), f.prompts);
        f.open(shownPath);
        QObject scope;
        hands::whenModal(
            [](QWidget* window) {
                QVERIFY(hands::click(dialogButton(window, QDialogButtonBox::Cancel)));
            },
            &scope);
        // The menu action still succeeds; cancelling the chooser leaves no comparison and an
        // unchecked item.
        QVERIFY(compareWith(f, otherPath));
        QVERIFY(!f.view().comparison());
        QVERIFY(!compareItem(*f.frame)->isChecked());
    }

    // The reader's message, and the shown measurement untouched.
    void anUnreadableFileChangesNothing()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        f.open(shownPath);
        const QImage before = shown(*f.frame);
        // Kept to show the shown record is not loaded again when the compared file fails.
        const uint64_t generation = f.ws->record.generation;
        const QString broken = f.dir.filePath(QStringLiteral("broken.qvd"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a measurement");
        file.close();

        QVERIFY(compareWith(f, broken));
        // The expected text is built from the kIncompatibleData view using its size, as its data
        // is not assumed to be zero-terminated.
        QCOMPARE(f.prompts.messages,
            QStringList { QString::fromLatin1(qv::results::kIncompatibleData.data(),
                qsizetype(qv::results::kIncompatibleData.size())) });
        QVERIFY(!f.view().comparison());
        QVERIFY(!compareItem(*f.frame)->isChecked());
        QCOMPARE(f.ws->record.generation, generation);
        QCOMPARE(shown(*f.frame), before);
    }

    // With a register the dialog begins in the subject's folder of test days.
    void theDialogBeginsInTheSubjectsFolder()
    {
        ScriptedSubjectRegister subjects;
        subjects.valid = true;
        subjects.loadResults = { 12 };
        FrameContext context;
        context.subjectRegister = &subjects;
        FrameFixture f(context);
        const QString folder = f.dir.filePath(QStringLiteral("Given_Family/QUORVALENTA"));
        // A day subfolder exists, yet the dialog must begin in the subject folder above it.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/2011_03_13")));
        subjects.folder = folder.toStdString();
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        f.open(shownPath);
        // the dialog cancelled
        QVERIFY(hands::choose(*f.frame, QStringLiteral("View"), QStringLiteral("Compare with...")));
        QVERIFY(!f.view().comparison());
        QCOMPARE(f.prompts.proposedNames.last(), folder);
    }

    void openingAnotherMeasurementClearsIt()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString laterPath = f.dir.filePath(QStringLiteral("later.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ 1400 }, 6400).write(laterPath.toStdString(), f.prompts);
        f.open(shownPath);
        QVERIFY(compareWith(f, laterPath));
        QVERIFY(f.view().comparison());
        // Opening another file drops the comparison and unchecks the menu item.
        f.open(laterPath);
        QVERIFY(!f.view().comparison());
        QVERIFY(!compareItem(*f.frame)->isChecked());
    }

    void startingATestClearsIt()
    {
        SimulatedFrame f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        // One name is taken by Open and the other by CompareWith, so the shown file is compared
        // with itself.
        f.prompts.fileNames = { shownPath, shownPath };
        QVERIFY(f.frame->runCommand(cmd::Open));
        QVERIFY(f.frame->runCommand(cmd::CompareWith));
        QVERIFY(f.view().comparison());
        // Performing a test switches the view to the live force test, which must end the
        // comparison.
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        QCOMPARE(f.view().displayMode(), DisplayMode::LiveForceTest);
        QVERIFY(!f.view().comparison());
        QVERIFY(!f.frame->commandAction(cmd::CompareWith)->isChecked());
    }

    // The printed curve page follows the window: the compared curves and
    // their readouts below the graph while the comparison is on.
    void thePrintedPageFollowsTheWindow()
    {
        FrameFixture f;
        const QString shownPath = f.dir.filePath(QStringLiteral("shown.qvd"));
        const QString otherPath = f.dir.filePath(QStringLiteral("other.qvd"));
        pushMeasurement({ 1000 }, 6000).write(shownPath.toStdString(), f.prompts);
        pushMeasurement({ kNoPush }, 6000).write(otherPath.toStdString(), f.prompts);
        f.open(shownPath);
        // The page printed without a comparison, used as the baseline for both checks and the
        // final equality.
        const QImage alone = printed(f.view());
        QVERIFY(compareWith(f, otherPath));
        const QImage with = printed(f.view());
        // 0.1 mm units at 10 pixels a mm: the panel from 120 mm down
        const QRect panel(0, 1200, 1800, 170);
        // No black pixels in the panel without a comparison; the compared readouts bring some.
        QCOMPARE(pixelsOf(alone, panel, Qt::black), 0);
        QVERIFY(pixelsOf(with, panel, Qt::black) > 0);
        const QRect graph(120, 550, 1580, 500);
        QCOMPARE(pixelsOf(alone, graph, qv::render::kY1ComparedColor), 0);
        QVERIFY(pixelsOf(with, graph, qv::render::kY1ComparedColor) > 0);
        QVERIFY(hands::choose(*f.frame, QStringLiteral("View"), QStringLiteral("Compare with...")));
        // With the comparison off, the page is again identical to the one printed alone.
        QCOMPARE(printed(f.view()), alone);
    }
};

QTEST_MAIN(CompareTest)
#include "CompareTest.moc"
