#pragma once

// What the tests of the report views do: a measurement opened on the
// curve graph, the results list, the dialog bar's drop-downs chosen and its
// buttons pressed as the operator would.

#include "FrameFixture.h"

#include "app/CforceList.h"
#include "app/DialogBar.h"

#include <QComboBox>
#include <QTest>

namespace reportHands {

inline void opened(FrameFixture& f, int attempts, int32_t samples)
{
    f.open(f.writeMeasurement(QStringLiteral("r.qvd"), attempts, samples));
    QCOMPARE(f.view().displayMode(), qv::app::DisplayMode::CurveGraph);
}

inline qv::app::CforceList& list(FrameFixture& f)
{
    return *f.view().forceList();
}

inline QComboBox* combo(FrameFixture& f, int id)
{
    return qobject_cast<QComboBox*>(f.frame->dialogBar()->control(id));
}

inline void choose(FrameFixture& f, int id, int index)
{
    combo(f, id)->setCurrentIndex(index);
    emit f.frame->dialogBar()->selectionChanged(id, index);
}

inline void press(FrameFixture& f, int id)
{
    emit f.frame->dialogBar()->commandIssued(id);
}

} // namespace reportHands
