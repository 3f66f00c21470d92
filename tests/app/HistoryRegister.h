#pragma once

// A subject's folder in a temporary register with measurements of known
// results in its dated folders, for the history's tests and its picture.

#include "OperatorHands.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace qv::app {

struct HistoryRegister {
    // Three test days of a season.
    static constexpr int32_t kSeptember = 1694512800; // 2023-09-12 10:00 UTC
    static constexpr int32_t kNovember = 1699787400; // 2023-11-12 11:10 UTC
    static constexpr int32_t kJanuary = 1705060800; // 2024-01-12 12:00 UTC

    QTemporaryDir root;

    // The subject's folder of this program, as the register names it.
    QString programFolder() const
    {
        return root.filePath(QStringLiteral("Family_Given_1990/QUORVALENTA"));
    }

    QString dayFolder(int32_t time) const
    {
        const QString folder = programFolder() + QLatin1Char('/') + hands::dateFolder(time);
        QDir().mkpath(folder);
        return folder;
    }

    // `attempts` attempts of strokes at 3 km/h whose force rises with
    // `level` and with the attempt; returns the file's path.
    QString write(const QString& name, int32_t time, int attempts, int level) const
    {
        auto source = std::make_unique<core::Workspace>();
        auto& r = source->record;
        r.testCalibration.speedFactor = 360.0f;
        r.attemptCount = attempts;
        r.testDateTime = time;
        source->subjectDetails.name = "Family Given";
        constexpr int32_t samples = 6000;
        for (int a = 0; a < attempts; ++a) {
            r.sampleCount[std::size_t(a)] = samples;
            for (int32_t i = 0; i <= samples; ++i) {
                const double stroke = std::sin(i * 3.14159 / 500.0);
                r.samples.force(a)[i]
                    = int32_t(100 + (400 + 40 * level + 10 * a) * std::max(0.0, stroke));
                r.samples.speed(a)[i] = 120;
            }
        }
        const QString path = dayFolder(time) + QLatin1Char('/') + name;
        Silent silent;
        results::writeMeasurementFile(path.toStdString(), *source, silent);
        return path;
    }

    // A file the reader refuses.
    QString writeBroken(const QString& name, int32_t time) const
    {
        const QString path = dayFolder(time) + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a measurement");
        return path;
    }

private:
    struct Silent : core::Reporter {
        void report(const std::string&) override { }
    };
};

} // namespace qv::app
