// The toolbar's and the program's pictures come from SVG resources drawn by
// Qt's SVG support: a resource left out of the build or a missing SVG
// plugin leaves a button blank, which only pixels show.
#include "app/ToolbarIcons.h"
#include "app/CommandTable.h"

#include <QImage>
#include <QtTest>

namespace {

int inkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128 && image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

} // namespace

class ToolbarIconsTest : public QObject {
    Q_OBJECT

private slots:
    void everyToolbarButtonHasAPicture()
    {
        for (int id : qv::app::toolbarLayout()) {
            if (id == 0)
                continue; // a separator
            const QIcon icon = qv::app::commandIcon(id);
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(id)));
            const QImage drawn = icon.pixmap(QSize(38, 34)).toImage();
            QVERIFY2(inkedPixels(drawn) > 40, qPrintable(QString::number(id)));
        }
    }

    void programPictureIsTheForceCurveOnItsAxes()
    {
        const QImage picture = qv::app::programPicture(64).toImage();
        QCOMPARE(picture.size(), QSize(64, 64));
        int blue = 0, red = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QColor c = picture.pixelColor(x, y);
                blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
                red += c.red() > 200 && c.blue() < 80 && c.green() < 80;
            }
        }
        QVERIFY(blue > 20); // the force curve
        QVERIFY(red > 20); // the speed line
        QCOMPARE(picture.pixelColor(63, 0), QColor(Qt::white));
    }
};

QTEST_MAIN(ToolbarIconsTest)
#include "ToolbarIconsTest.moc"
