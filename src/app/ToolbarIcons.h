#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace qv::app {

// The toolbar image of a command: the desktop theme's icon where one fits,
// else our own drawing on the 19 x 17 grid of the toolbar.
QIcon commandIcon(int id);

// Our own drawing of a command's image.
QPixmap drawnCommandIcon(int id);

// The program's picture (about box, window icon): a force curve on a plate.
QPixmap programPicture(int size);

// The same drawn onto any device (the installed icons, a scalable one
// among them) in a square of `size` units.
void paintProgramPicture(QPainter& painter, int size);

} // namespace qv::app
