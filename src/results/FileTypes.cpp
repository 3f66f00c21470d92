/*
 * Picks the dialog file type from the power-test flag or the open command, and the flag's value
 * around a read.
 */
#include "FileTypes.h"

namespace qv::results {

const FileType& saveFileType(int32_t powerTest)
{
    return powerTest != 0 ? kPowerFileType : kForceFileType;
}

const FileType& openFileType(OpenCommand command)
{
    return command == OpenCommand::OpenPower ? kPowerFileType : kForceFileType;
}

int32_t powerTestBeforeRead(OpenCommand command)
{
    return command == OpenCommand::OpenPower ? 1 : 0;
}

int32_t powerTestAfterRead(OpenCommand command)
{
    // Gives the same value as powerTestBeforeRead, so a read keeps the flag the command set.
    return command == OpenCommand::OpenPower ? 1 : 0;
}

} // namespace qv::results
