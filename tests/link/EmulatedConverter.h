#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A measuring unit's USB converter emulated by umockdev; the test plays the
// unit behind it.
class EmulatedConverter {
public:
    virtual ~EmulatedConverter() = default;

    // Bytes the unit sends to the computer.
    virtual void send(const std::vector<uint8_t>& bytes) = 0;
    // The converter is pulled out.
    virtual void unplug() = 0;
    // What the port that opens it calls itself.
    virtual std::string portName() const = 0;
};
