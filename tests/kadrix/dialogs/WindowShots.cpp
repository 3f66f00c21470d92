// Pictures of the register's three windows for the documentation:
//   xvfb-run -a kadrix_window_shots OUTPUT_FOLDER
// writes subject_dialog.png, load_dialog.png, splash_window.png and
// splash_screen.png (the shaped splash with its shadow over a plain desktop).
#include "DialogTestSupport.h"

#include "dialogs/CSplashScreenEx.h"
#include "dialogs/KadrixDlg.h"
#include "dialogs/QtRegisterUi.h"
#include "dialogs/nLoadDlg.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cstdio>

using namespace kadrix;
using namespace kadrix::dialogs;
using namespace kadrix::dialogs::test;

namespace {

// Prints one line whether or not the save worked, and returns the result for main to fold into the
// exit code.
bool save(const QPixmap& picture, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Waits 200 ms after exposure so pending paints finish, then grabs only the window's own contents.
// If the window is never exposed it warns on stderr and grabs anyway.
template <typename Dialog> QPixmap shotOf(Dialog& dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        std::fprintf(stderr, "window not exposed\n");
    QTest::qWait(200);
    return dialog.grab();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exactly one argument is required. Exit code 2 means a usage error, kept apart from 1, which
    // means a shot failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kadrix_window_shots OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath on "." creates the output folder and any missing parents.
    folder.mkpath(QStringLiteral("."));

    TestRegister t;
    // The club names include diacritics and an ampersand, so the shots show how both are rendered.
    t.reg.clubNames = { u"Ľadový klub", u"HC Ice", u"Aqua & Ice" };
    t.addSubject({ .Meno = u"Ôsmy",
                     .Priezvisko = u"Skúška",
                     .Rok = 1980,
                     .Mesiac = 5,
                     .Den = 12,
                     .Klub = u"Ľadový klub",
                     .KG = 70,
                     .CM = 180,
                     .Komentar = u"left knee taped",
                     .Pohlavie = 1 },
        true);
    t.addSubject({ .Meno = u"Jana", .Priezvisko = u"Nováková", .Rok = 2004 }, true);
    // A subject without data; the load dialog does not list it.
    t.addSubject({ .Meno = u"Peter", .Priezvisko = u"Horák", .Rok = 1999 }, false);
    // Makes the fully described subject current, so the subject dialog opens with its fields
    // filled.
    t.reg.loadSubject(u"Skúška_Ôsmy_1980");

    bool ok = true;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one opens.
        KadrixDlg dialog(t.reg, t.messages);
        ok &= save(shotOf(dialog), folder, QStringLiteral("subject_dialog.png"));
    }
    {
        nLoadDlg dialog(t.reg, t.messages);
        ok &= save(shotOf(dialog), folder, QStringLiteral("load_dialog.png"));
    }
    {
        // A frameless window covering the whole screen in one plain colour serves as the desktop
        // behind the shaped splash.
        QWidget desktop(nullptr, Qt::FramelessWindowHint);
        desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        QPalette palette = desktop.palette();
        palette.setColor(QPalette::Window, QColor(168, 184, 204));
        desktop.setPalette(palette);
        desktop.setAutoFillBackground(true);
        desktop.show();
        ok &= QTest::qWaitForWindowExposed(&desktop);

        auto* splash = new CSplashScreenEx;
        setUpRegisterSplash(*splash, QStringLiteral("Initialization"));
        splash->showSplash();
        splash->setText(QStringLiteral("Reading subjects ..."));
        QTest::qWait(300);
        ok &= save(splash->grab(), folder, QStringLiteral("splash_window.png"));
        // Adds 40 pixels on every side to take in the shadow. grabWindow with window 0 copies that
        // area from the whole screen.
        const QRect around = QRect(splash->pos(), splash->size()).adjusted(-40, -40, 40, 40);
        ok &= save(QGuiApplication::primaryScreen()->grabWindow(
                       0, around.x(), around.y(), around.width(), around.height()),
            folder, QStringLiteral("splash_screen.png"));
        // hideSplash disposes of the splash created with new.
        splash->hideSplash();
    }
    return ok ? 0 : 1;
}
