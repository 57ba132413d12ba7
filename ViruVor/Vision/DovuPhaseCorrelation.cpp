#include "ViruVor/Vision/DovuPhaseCorrelation.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace dovu {
namespace {

using Complex = std::complex<double>;

// Bigger images are shrunk to this many pixels on the longer side first: enough for the
// offsets of screenshots and camera frames, and it bounds the work.
constexpr int largestSide = 512;

int powerOfTwoAtLeast(int value) {
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// In-place iterative radix-2 transform; `inverse` leaves out the 1/n scale, which the
// normalised cross-power spectrum makes irrelevant.
void transform(std::vector<Complex>& data, bool inverse) {
    const size_t count = data.size();
    for (size_t index = 1, reversed = 0; index < count; ++index) {
        size_t bit = count >> 1;
        for (; reversed & bit; bit >>= 1) {
            reversed ^= bit;
        }
        reversed ^= bit;
        if (index < reversed) {
            std::swap(data[index], data[reversed]);
        }
    }
    for (size_t length = 2; length <= count; length <<= 1) {
        const double angle = 2 * std::numbers::pi / double(length) * (inverse ? 1 : -1);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < count; start += length) {
            Complex twiddle(1);
            for (size_t offset = 0; offset < length / 2; ++offset) {
                const Complex even = data[start + offset];
                const Complex odd = data[start + offset + length / 2] * twiddle;
                data[start + offset] = even + odd;
                data[start + offset + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

struct Grid {
    int width;
    int height;
    std::vector<Complex> cells;
    Complex& at(int x, int y) { return cells[size_t(y) * width + x]; }
};

void transform2D(Grid& grid, bool inverse) {
    std::vector<Complex> line(grid.width);
    for (int y = 0; y < grid.height; ++y) {
        std::copy_n(grid.cells.begin() + size_t(y) * grid.width, grid.width, line.begin());
        transform(line, inverse);
        std::copy(line.begin(), line.end(), grid.cells.begin() + size_t(y) * grid.width);
    }
    line.resize(grid.height);
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            line[y] = grid.at(x, y);
        }
        transform(line, inverse);
        for (int y = 0; y < grid.height; ++y) {
            grid.at(x, y) = line[y];
        }
    }
}

// The plane, less its mean, under a Hann window (so the image edges do not correlate), in a
// grid of the given size.
Grid windowed(const DovuGrayPlane& plane, int width, int height) {
    double mean = 0;
    for (const float value : plane.values) {
        mean += value;
    }
    mean /= std::max<size_t>(1, plane.values.size());
    Grid grid{width, height, std::vector<Complex>(size_t(width) * height)};
    for (int y = 0; y < plane.height; ++y) {
        const double windowY = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (y + 0.5) / plane.height);
        for (int x = 0; x < plane.width; ++x) {
            const double windowX = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (x + 0.5) / plane.width);
            grid.at(x, y) = (plane.at(x, y) - mean) * windowX * windowY;
        }
    }
    return grid;
}

// The peak's position refined by a parabola through it and its two neighbours.
double refined(double before, double peak, double after) {
    const double curvature = before - 2 * peak + after;
    if (curvature >= 0) {
        return 0;
    }
    return std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5);
}

} // namespace

DovuPhaseCorrelation::Shift DovuPhaseCorrelation::shift(const DovuGrayPlane& reference, const DovuGrayPlane& moved) {
    const int widest = std::max(reference.width, moved.width);
    const int tallest = std::max(reference.height, moved.height);
    if (widest <= 0 || tallest <= 0) {
        return {};
    }
    const double scale = std::min(1.0, double(largestSide) / std::max(widest, tallest));
    const auto shrink = [scale](const DovuGrayPlane& plane) {
        return scale < 1 ? plane.resampled(std::max(1, int(std::lround(plane.width * scale))),
                                           std::max(1, int(std::lround(plane.height * scale))))
                         : plane;
    };
    const auto first = shrink(reference);
    const auto second = shrink(moved);
    const int width = powerOfTwoAtLeast(std::max(first.width, second.width));
    const int height = powerOfTwoAtLeast(std::max(first.height, second.height));

    Grid a = windowed(first, width, height);
    Grid b = windowed(second, width, height);
    transform2D(a, false);
    transform2D(b, false);
    for (size_t index = 0; index < a.cells.size(); ++index) {
        const Complex product = b.cells[index] * std::conj(a.cells[index]);
        const double magnitude = std::abs(product);
        a.cells[index] = magnitude > 1e-12 ? product / magnitude : Complex(0);
    }
    transform2D(a, true);

    int peakX = 0;
    int peakY = 0;
    double peak = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (a.at(x, y).real() > peak) {
                peak = a.at(x, y).real();
                peakX = x;
                peakY = y;
            }
        }
    }
    const auto value = [&](int x, int y) { return a.at((x + width) % width, (y + height) % height).real(); };
    double dx = peakX + refined(value(peakX - 1, peakY), peak, value(peakX + 1, peakY));
    double dy = peakY + refined(value(peakX, peakY - 1), peak, value(peakX, peakY + 1));
    // The correlation wraps around: a peak past the middle is a shift the other way.
    if (dx > width / 2.0) {
        dx -= width;
    }
    if (dy > height / 2.0) {
        dy -= height;
    }
    return {dx / scale, dy / scale};
}

} // namespace dovu
