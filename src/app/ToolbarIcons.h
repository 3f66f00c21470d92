#pragma once

#include <QIcon>
#include <QPixmap>

namespace qv::app {

// The toolbar image of a command: the desktop theme's icon where one fits,
// else our own picture (an SVG among the program's resources) on the
// 19 x 17 grid of the toolbar; a null icon for a command without one.
QIcon commandIcon(int id);

// The program's picture (about box, window icon): a force curve on a plate.
QPixmap programPicture(int size);

} // namespace qv::app
