#pragma once

#include <QSize>
#include <QString>

// The window size a shot tool was given as WIDTHxHEIGHT after its output
// folder, or `fallback`.
inline QSize shotSize(int argc, char* argv[], QSize fallback)
{
    if (argc < 3)
        return fallback;
    const QStringList parts = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const QSize size
        = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
    return wide && high && !size.isEmpty() ? size : fallback;
}
