/*
 * Maps command ids to toolbar icons and draws the program's own picture. commandIcon first looks
 * up a resource picture name, and a command without one gets a null icon, so a theme name alone
 * never yields an icon. For the commands that also have a theme name, the resource SVG is passed
 * as the fallback to QIcon::fromTheme; the others use the SVG directly. programPicture renders one
 * SVG onto a white square pixmap.
 */
#include "ToolbarIcons.h"

#include "CommandIds.h"

#include <QPainter>
#include <QSvgRenderer>

namespace qv::app {

namespace {

// Our own picture of a command, in the resources' icons folder.
const char* pictureName(int id)
{
    switch (id) {
    case cmd::Open:
        return "open";
    case cmd::Save:
        return "save";
    case cmd::Print:
        return "print";
    case cmd::SubjectInfo:
        return "subject";
    case cmd::History:
        return "history";
    case cmd::Perform:
        return "perform";
    case cmd::Check:
        return "check";
    case cmd::Digital:
        return "digital";
    case cmd::CurveGraph:
        return "curves";
    case cmd::DiagnoseGraph:
        return "diagnose";
    case cmd::Summary:
        return "summary";
    case cmd::GraphSetup:
        return "graph-setup";
    case cmd::Calibration:
        return "calibration";
    case cmd::About:
        return "about";
    default:
        return nullptr;
    }
}

// Only ids that already have a picture name reach this lookup, because commandIcon returns before
// it otherwise.
const char* themeName(int id)
{
    switch (id) {
    case cmd::Open:
        return "document-open";
    case cmd::Save:
        return "document-save";
    case cmd::Print:
        return "document-print";
    case cmd::About:
        return "help-about";
    default:
        return nullptr;
    }
}

} // namespace

QIcon commandIcon(int id)
{
    const char* picture = pictureName(id);
    if (!picture)
        return {};
    // The picture name is the SVG's base name in the resources: Open gives ":/icons/open.svg".
    const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture)));
    const char* theme = themeName(id);
    // QIcon::fromTheme returns `own` when the current theme has no icon of that name.
    return theme ? QIcon::fromTheme(QString::fromLatin1(theme), own) : own;
}

QPixmap programPicture(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is filled white before the SVG is drawn over
    // the whole square.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QSvgRenderer(QStringLiteral(":/icons/quorvalenta.svg")).render(&painter);
    return pixmap;
}

} // namespace qv::app
