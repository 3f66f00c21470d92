// Writes the program's icons for the desktop's hicolor theme from the
// program's own picture: PNGs of the sizes given, and the SVG itself.
// program_icons PICTURE.svg OUTPUT_DIR SIZE...
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // arguments[0] is the program, so a picture, a folder and at least one size are needed; a
    // short list exits with 2, and every other failure exits with 1.
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: program_icons PICTURE.svg OUTPUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer picture(arguments[1]);
    if (!picture.isValid()) {
        std::fprintf(stderr, "program_icons: %s is no picture\n", qPrintable(arguments[1]));
        return 1;
    }
    const QDir out(arguments[2]);
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const int size = arguments[i].toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32);
        // The white fill gives each PNG an opaque background; render then draws the whole picture
        // scaled to the image.
        image.fill(Qt::white);
        {
            // The painter ends with this block, before the image is saved.
            QPainter painter(&image);
            picture.render(&painter);
        }
        // A size that is not a positive number stops the run; toInt gives 0 for text that is not a
        // number.
        if (size <= 0 || !out.mkpath(folder)
            || !image.save(out.filePath(folder + QStringLiteral("/quorvalenta.png")))) {
            std::fprintf(stderr, "program_icons: cannot write the %s icon\n", qPrintable(folder));
            return 1;
        }
    }

    const QString scalable = out.filePath(QStringLiteral("scalable/apps/quorvalenta.svg"));
    // QFile::copy does not overwrite an existing file, so any existing SVG is removed first.
    QFile::remove(scalable);
    if (!out.mkpath(QStringLiteral("scalable/apps")) || !QFile::copy(arguments[1], scalable)) {
        std::fprintf(stderr, "program_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
