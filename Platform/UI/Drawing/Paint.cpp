#include "Platform/UI/Drawing/Paint.hpp"

namespace platform::ui {

Gradient Gradient::evenlySpaced(const std::vector<Color>& colors) {
    std::vector<GradientStop> stops;
    const double count = static_cast<double>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        stops.push_back({colors[i], count > 1 ? static_cast<double>(i) / (count - 1) : 0});
    }
    return Gradient(std::move(stops));
}

} // namespace platform::ui
