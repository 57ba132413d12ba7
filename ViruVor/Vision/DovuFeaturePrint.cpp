#include "ViruVor/Vision/DovuFeaturePrint.hpp"

#include <cmath>

namespace dovu {

platform::Result<float> DovuFeaturePrint::distance(const DovuFeaturePrint& other) const {
    if (values.size() != other.values.size()) {
        return platform::makeError("featurePrintMismatch", "the two feature prints are of different kinds");
    }
    double sum = 0;
    for (size_t index = 0; index < values.size(); ++index) {
        const double difference = double(values[index]) - other.values[index];
        sum += difference * difference;
    }
    return float(std::sqrt(sum));
}

} // namespace dovu
