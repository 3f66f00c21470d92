/*
 * Lays out a subject's folder of measurement files on disk for tests. Both write overloads create
 * the day folder under programFolder() and save through SyntheticMeasurement::write; the shorter
 * one names the day from the test time with dayName(). writeText does the same for arbitrary text.
 * season2026::fill uses these to build three dated folders plus a folder named "old".
 */
#include "support/Season.h"

#include <ctime>
#include <fstream>

namespace fs = std::filesystem;

// root_ is declared before subject_, so it is constructed first and can be used here.
Season::Season(const std::string& subjectFolder)
    : subject_(root_ / subjectFolder)
{
}

std::string Season::dayName(int32_t time)
{
    // The day is taken in the local time zone, so a time near midnight can name a different day
    // than in UTC.
    const std::time_t t = time;
    std::tm local {};
    localtime_r(&t, &local);
    char name[16];
    std::strftime(name, sizeof name, "%Y_%m_%d", &local);
    return name;
}

fs::path Season::write(
    const std::string& name, int32_t time, SyntheticMeasurement measurement) const
{
    return write(dayName(time), name, time, std::move(measurement));
}

fs::path Season::write(const std::string& day, const std::string& name, int32_t time,
    SyntheticMeasurement measurement) const
{
    // create_directories does nothing if the folder already exists, so several files can share a
    // day.
    fs::create_directories(programFolder() / day);
    // The file's test time always follows `time`, replacing whatever the measurement held.
    measurement.testDateTime = time;
    return measurement.write(programFolder() / day / name);
}

fs::path Season::writeText(
    const std::string& day, const std::string& name, const std::string& text) const
{
    fs::create_directories(programFolder() / day);
    const fs::path path = programFolder() / day / name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
}

namespace season2026 {

std::vector<SyntheticAttempt> attempts(int count, double strength)
{
    std::vector<SyntheticAttempt> all;
    for (int a = 0; a < count; ++a) {
        SyntheticAttempt attempt;
        // Each later attempt shifts by its index: attempts(3, 450) gives baselines 650, 660, 670,
        // strengths 450, 475, 500 and second arguments 700, 680, 660.
        attempt.baseline = 650.0 + 10.0 * a;
        attempt.regular(300, 700 - 20 * a, 420, strength + 25.0 * a);
        all.push_back(attempt);
    }
    return all;
}

void fill(const Season& season)
{
    season.write("2026_09_01", "test1.qvd", kFirstDay, syntheticMeasurement(attempts(3, 450)));
    season.write("2026_10_15", "test1.qvd", kSecondDay, syntheticMeasurement(attempts(2, 520)));
    season.write(
        "2026_10_15", "power.CV2", kSecondDay + 3600, syntheticMeasurement(attempts(1, 600)));
    season.write("2026_11_20", "test1.qvd", kThirdDay, syntheticMeasurement(attempts(3, 560)));
    season.writeBroken("2026_11_20", "test2.qvd");
    season.writeText("2026_11_20", "notes.txt", "a note");
    season.write("old", "test1.qvd", kFirstDay, syntheticMeasurement(attempts(1, 300)));
}

} // namespace season2026
