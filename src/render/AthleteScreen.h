#pragma once

#include "analysis/Targets.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace qv::render {

// One figure the skater reads: its name, its value in large digits and a
// smaller line under it, coloured by its target.
struct AthleteFigure {
    QString title;
    QString value;
    QString detail;
    analysis::TargetRating rating = analysis::TargetRating::Unrated;
};

// What the athlete screen shows, already in words: the drawing decides
// nothing but where and how large.
struct AthleteScreenContent {
    // With no test, the one line of what the screen waits for; nothing else
    // is drawn.
    QString waiting;
    QString heading; // "Attempt 2" and what the test is doing
    QString time; // elapsed and remaining
    // The force in N, one value a millisecond, oldest first; its newest
    // value at the right edge of a trace `traceSamples` wide.
    std::span<const float> trace;
    int32_t traceSamples = 5000;
    double traceTop = 2000.0; // N at the top of the trace
    std::vector<AthleteFigure> figures; // three to a row
    QString footer; // the pushes within target
};

inline constexpr QColor kAthleteBackground { 0, 0, 0 };
inline constexpr QColor kAthleteText { 235, 235, 235 };
inline constexpr QColor kAthleteTrace { 90, 170, 255 };

// Green inside the band, amber near it, red outside; plain text unrated.
QColor targetColor(analysis::TargetRating rating);

// The screen in `rect`, black behind light text, its type sized from the
// rectangle's height so it reads from the treadmill: heading and time along
// the top, the trace under them, then the figures, the footer at the bottom.
void drawAthleteScreen(QPainter& painter, const QRect& rect, const AthleteScreenContent& content);

// Where drawAthleteScreen puts the trace and figure `index` of `count`.
QRect athleteTraceRect(const QRect& rect);
// What every new sample changes: the heading with the times, and the trace;
// the figures under it change only when a push ends.
QRect athleteLiveRect(const QRect& rect);
QRect athleteFigureRect(const QRect& rect, int index, int count);

} // namespace qv::render
