/*
 * Checks the splash window: the shape region built from a bitmap, the logo bitmap itself,
 * repainting as soon as the text changes, the fallback when a font is missing, hiding and
 * self-deletion, and the order of the texts shown during register initialisation. PaintedTexts
 * watches the whole application and records the status text at the moment of each paint.
 * anySplashAlive tells whether any splash widget still exists, hidden or not.
 */
#include "DialogTestSupport.h"

#include "dialogs/CSplashScreenEx.h"
#include "dialogs/LogoBitmap.h"
#include "dialogs/QtRegisterUi.h"
#include "dialogs/SplashRegion.h"
#include "register/RegisterCalls.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QScreen>
#include <QTest>

using namespace kadrix;
using namespace kadrix::dialogs;
using namespace kadrix::dialogs::test;

namespace {

// Notes the status text of every paint of a splash window, as it happens.
class PaintedTexts : public QObject {
public:
    PaintedTexts() { qApp->installEventFilter(this); }
    ~PaintedTexts() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto* splash = qobject_cast<CSplashScreenEx*>(watched)) {
                ++paints;
                // Paints that repeat the last text are counted but not recorded again, so texts
                // holds each change of status once.
                if (texts.isEmpty() || texts.last() != splash->text())
                    texts << splash->text();
            }
        }
        return false;
    }

    int paints = 0;
    QStringList texts;
};

bool anySplashAlive()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CSplashScreenEx*>(widget))
            return true;
    }
    return false;
}

} // namespace

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    void regionFollowsTheOpaquePixels()
    {
        // X marks an opaque pixel. The row "...." checks that a fully transparent row adds
        // nothing, and "XXXX" checks a full row.
        const char* rows[] = { ".XX.", "X..X", "....", "XXXX", "...X" };
        QImage bitmap(4, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                bitmap.setPixel(x, y, rows[y][x] == 'X' ? qRgb(0, 0, 0) : logoTransparentColor);
        const QRegion region = regionFromBitmap(bitmap, logoTransparentColor);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(region.contains(QPoint(x, y)), rows[y][x] == 'X');
        // A null image yields an empty region.
        QCOMPARE(regionFromBitmap(QImage(), logoTransparentColor), QRegion());
    }

    void logoIsA16ColourBitmapWithAShape()
    {
        const QImage logo = logoBitmap();
        // The later centring and size checks depend on this 329 by 269 size.
        QCOMPARE(logo.size(), QSize(329, 269));
        QVERIFY(logo.colorCount() <= 16);
        QCOMPARE(logo.pixel(0, 0), logoTransparentColor);
        QCOMPARE(logo.pixel(328, 268), logoTransparentColor);
        // The status text is drawn here, so the text area must lie inside the shape.
        QVERIFY(logo.pixel(160, 235) != logoTransparentColor); // under the status text
        const QRegion region = regionFromBitmap(logo, logoTransparentColor);
        QVERIFY(!region.contains(QPoint(0, 0)));
        QVERIFY(region.contains(QPoint(164, 10))); // the emblem above the card
        QVERIFY(!region.contains(QPoint(20, 20)));
    }

    void textIsRepaintedAtOnce()
    {
        auto* splash = new CSplashScreenEx;
        setUpRegisterSplash(*splash, QStringLiteral("Initialization"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The splash is centred in the available area with integer division. For a 1920 by 1080
        // area at 0,0 that gives (1591/2, 811/2) = (795, 405).
        QCOMPARE(splash->splashPosition(),
            screen.topLeft() + QPoint((screen.width() - 329) / 2, (screen.height() - 269) / 2));
        splash->showSplash();
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), QSize(329, 269));

        // Installed only after showSplash, so the paints caused by showing are not counted.
        PaintedTexts painted;
        splash->setText(QStringLiteral("Reading clubs ..."));
        // No event was processed in between: the paint happened inside setText.
        QCOMPARE(painted.paints, 1);
        QCOMPARE(painted.texts, QStringList { QStringLiteral("Reading clubs ...") });
        const QImage shown = splash->grab().toImage();
        int red = 0;
        // This band covers the status line; more than 20 pure red pixels show that the new text
        // was drawn there.
        for (int y = 220; y < 250; ++y)
            for (int x = 10; x < 310; ++x)
                red += shown.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red > 20);

        QPointer<CSplashScreenEx> watch(splash);
        splash->hideSplash();
        QVERIFY(!splash->isVisible());
        // hideSplash only schedules deletion; flushing the DeferredDelete events destroys the
        // splash, and the QPointer then reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
    }

    void fontIsNormalOrABoldCondensedStandIn()
    {
        CSplashScreenEx splash;
        // Impact may not be installed. In that case a bold condensed font takes its place at the
        // same point size.
        splash.setTextFont(QStringLiteral("Impact"), 10);
        const QFont font = splash.textFont();
        QCOMPARE(font.pointSize(), 10);
        QVERIFY(!font.italic() && !font.underline());
        if (QFontInfo(font).family() == QStringLiteral("Impact")) {
            QCOMPARE(font.weight(), QFont::Normal);
        } else {
            QCOMPARE(font.weight(), QFont::Bold);
            QCOMPARE(font.stretch(), int(QFont::Condensed));
        }
    }

    void withoutBitmapNothingIsShown()
    {
        CSplashScreenEx splash;
        splash.create(nullptr, QStringLiteral("x"), 0, CSplashScreenEx::CenterOnScreen);
        // With a null bitmap the window stays hidden even after showSplash.
        splash.setBitmap(QImage(), logoTransparentColor);
        splash.showSplash();
        QVERIFY(!splash.isVisible());
    }

    void hidesAtTheFirstKeyWhenAskedTo()
    {
        auto* splash = new CSplashScreenEx;
        splash->create(nullptr, QStringLiteral("x"), 0, CSplashScreenEx::HideOnInput);
        splash->setBitmap(logoBitmap(), logoTransparentColor);
        splash->showSplash();
        QPointer<CSplashScreenEx> watch(splash);
        QWidget other;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The key goes to a different widget: HideOnInput reacts to input anywhere in the
        // application.
        QApplication::sendEvent(&other, &key);
        QVERIFY(!splash->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
    }

    void initialisationShowsItsTextsInOrder()
    {
        TestRegister t; // its messages stay unused: the Qt windows report
        QtRegisterUi ui;
        reg::Register reg(ui);
        PaintedTexts painted;
        QElapsedTimer clock;
        clock.start();
        QFile clubs(t.directory.filePath(QStringLiteral("kluby.xml")));
        QVERIFY(clubs.open(QIODevice::WriteOnly));
        // An unterminated file, so reading the clubs fails and the error appears as a splash step
        // of its own.
        clubs.write("<kluby><klub>"); // unreadable
        clubs.close();
        reg::initialise(reg, ui, t.reg.dataRoot, u"QUORVALENTA", nullptr);
        // Initialisation lasts at least a second even with this little data.
        QVERIFY(clock.elapsed() >= 1000);
        QCOMPARE(painted.texts,
            (QStringList { QStringLiteral("Initialization"), QStringLiteral("Reading clubs ..."),
                QStringLiteral("kluby.xml not found"), QStringLiteral("Reading subjects ...") }));
        // Once initialise returns, the splash has been destroyed.
        QVERIFY(!anySplashAlive());
    }
};

#include "SplashTest.moc"

// Returns the qExec result, which main adds to the other suites' failures.
int runSplashTest(int argc, char** argv)
{
    SplashTest test;
    return QTest::qExec(&test, argc, argv);
}
