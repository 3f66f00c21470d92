#pragma once

#include <array>
#include <cstdint>

namespace qv::core {

// Quantities shown on the graphs' Y axes.
enum Quantity : int32_t { Force = 0, Speed = 1, Power = 2 };

inline constexpr int kQuantityCount = 3;

// Axis choice and ranges of the curve graph; eleven int32 in file order.
struct GraphSettings {
    int32_t y1Quantity = Force;
    int32_t y2Quantity = Speed;
    std::array<int32_t, kQuantityCount> axisMin { 0, 0, 0 };
    std::array<int32_t, kQuantityCount> axisMax { 1000, 5, 2000 };
    std::array<int32_t, kQuantityCount> axisStep { 200, 1, 200 };

    bool operator==(const GraphSettings&) const = default;
};

} // namespace qv::core
