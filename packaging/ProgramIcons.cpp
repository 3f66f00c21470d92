// Writes the program's icons for the desktop's hicolor theme from the
// program's own picture: PNGs of the sizes given, and an SVG.
// program_icons OUTPUT_DIR SIZE...
#include "app/ToolbarIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: program_icons OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const QDir out(arguments[1]);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const int size = arguments[i].toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32);
        {
            QPainter painter(&image);
            qv::app::paintProgramPicture(painter, size);
        }
        if (size <= 0 || !out.mkpath(folder)
            || !image.save(out.filePath(folder + QStringLiteral("/quorvalenta.png")))) {
            std::fprintf(stderr, "program_icons: cannot write the %s icon\n", qPrintable(folder));
            return 1;
        }
    }

    constexpr int kSvgSize = 256;
    if (!out.mkpath(QStringLiteral("scalable/apps")))
        return 1;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("scalable/apps/quorvalenta.svg")));
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral("Quorvalenta"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "program_icons: cannot write the scalable icon\n");
        return 1;
    }
    qv::app::paintProgramPicture(painter, kSvgSize);
    return painter.end() ? 0 : 1;
}
