#pragma once

// What the operator's hands and eyes do in a lab's day beyond the common
// hands: typing into fields, the dialog bar's buttons, the header strip as
// shown, the clipboard and the companion's output.
#include "OperatorHands.h"

#include "support/ScriptedPrompts.h"

#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/SimulatorPanel.h"
#include "app/ThalvimorView.h"

#include "core/Workspace.h"
#include "render/Geometry.h"
#include "render/HeaderStrip.h"
#include "render/Surface.h"
#include "results/MeasurementFile.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace qv::app::labday {

// A field's text replaced by typing.
inline void typeInto(QWidget* field, const QString& value)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QCOMPARE(edit->text(), value);
}

inline QPushButton* okOf(QWidget* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

// A spin box of the simulated unit's panel, typed into; also while a
// dialog blocks the main window.
inline void typeNumber(CMainFrame& frame, const QString& name, int value)
{
    QVERIFY2(hands::typeIntoPanel(frame, name, value), qPrintable(name));
}

inline void setPushing(CMainFrame& frame, bool on)
{
    SimulatorPanel* panel = frame.simulatorPanel();
    QVERIFY(panel);
    auto* box = panel->findChild<QCheckBox*>(QStringLiteral("pushing"));
    QVERIFY(box);
    if (box->isChecked() != on)
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {},
            box->mapTo(panel, QPoint(4, box->height() / 2)));
    QCOMPARE(box->isChecked(), on);
}

// An entry of a drop-down list chosen in its open list with Enter.
inline void pick(QComboBox* combo, const QString& entry)
{
    QVERIFY(combo);
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Enter);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo->currentText(), entry);
}

inline QPushButton* barButton(CMainFrame& frame, int id)
{
    return frame.dialogBar() ? qobject_cast<QPushButton*>(frame.dialogBar()->control(id)) : nullptr;
}

// The shown test-bar buttons, in the order START STOP EXIT IGNORE.
inline QList<int> shownButtons(CMainFrame& frame)
{
    QList<int> shown;
    if (!frame.dialogBar() || frame.dialogBar()->templateId() != bar::Test)
        return shown;
    for (int id : { cmd::Start, cmd::Stop, cmd::ExitTest, cmd::Ignore })
        if (!frame.dialogBar()->control(id)->isHidden())
            shown << id;
    return shown;
}

inline void clickBar(CMainFrame& frame, int id)
{
    QPushButton* button = barButton(frame, id);
    QVERIFY(button);
    // the bar's strip is laid out once the window is idle again
    QTRY_VERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

inline const QList<int> kWaiting { cmd::Start, cmd::ExitTest };
inline const QList<int> kAfterAttempt { cmd::Start, cmd::ExitTest, cmd::Ignore };

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
}

// Whether the window's header strip names `name`: the strip as the view
// shows it against the strip drawn for that name, the file's first attempt
// and its date.
inline bool stripNames(CMainFrame& frame, const std::string& name, int32_t testDateTime)
{
    const auto picture = [&frame](const std::function<void(QPainter&)>& draw) {
        QImage image(frame.view()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        const qv::render::Rect& r = qv::render::kHeaderStripRect;
        return image.copy(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
    };
    const QImage shown = picture([&frame](QPainter& painter) { frame.view()->render(&painter); });
    const QImage expected = picture([&](QPainter& painter) {
        auto surface = qv::render::Surface::screen(painter);
        qv::render::drawHeaderStrip(
            surface, qv::render::kHeaderStripRect, { 0, name, testDateTime });
    });
    return shown == expected;
}

// What the status bar says the program did, with a decimal point.
inline QString statusText(CMainFrame& frame)
{
    return frame.findChild<QLabel*>(QStringLiteral("messagePane"))
        ->text()
        .replace(QLatin1Char(','), QLatin1Char('.'));
}

inline QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

inline std::unique_ptr<qv::core::Workspace> readMeasurement(const QString& path)
{
    auto read = std::make_unique<qv::core::Workspace>();
    ScriptedPrompts quiet;
    qv::results::MeasurementFileReader().read(path.toStdString(), *read, quiet);
    return read;
}

} // namespace qv::app::labday
