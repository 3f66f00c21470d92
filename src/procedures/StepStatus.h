#pragma once

namespace qv::procedures {

// Progress of one calibration step or of the weighing, as its dialog shows it.
enum class StepStatus { NotDone, InProgress, Done, Error };

inline const char* stepStatusText(StepStatus status)
{
    switch (status) {
    case StepStatus::InProgress:
        return "In progress";
    case StepStatus::Done:
        return "Done";
    case StepStatus::Error:
        return "Error";
    case StepStatus::NotDone:
        break;
    }
    return "Not done";
}

// What one 50 ms tick of a step found.
enum class StepTick { Waiting, Done, Failed };

} // namespace qv::procedures
