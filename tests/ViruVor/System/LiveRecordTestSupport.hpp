#pragma once

#include "Platform/Core/Files/AtomicFile.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

inline nlohmann::json telemetryFixture(const std::string& name) {
    const auto text = platform::AtomicFile::read(std::filesystem::path(DOVU_TEST_FIXTURES) / "telemetry" / name);
    EXPECT_TRUE(text.hasValue()) << name;
    return nlohmann::json::parse(text.valueOr(std::string("{}")));
}

inline dovu::DovuDate dateAt(const char* text) {
    return dovu::DovuInternetDate::parse(text).value();
}

// One row of a coding table: a change to a good record's JSON and whether it still decodes.
struct CodingCase {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    bool decodes;
};

template <typename Record>
void expectCodingTable(const nlohmann::json& good, const std::vector<CodingCase>& cases) {
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto json = good;
        row.change(json);
        const auto decoded = Record::fromJson(json);
        EXPECT_EQ(decoded.hasValue(), row.decodes) << (decoded ? std::string() : decoded.error().message);
    }
}

inline std::function<void(nlohmann::json&)> without(const char* key) {
    return [key](nlohmann::json& json) { json.erase(key); };
}

inline std::function<void(nlohmann::json&)> with(const char* key, nlohmann::json value) {
    return [key, value](nlohmann::json& json) { json[key] = value; };
}

} // namespace testing_support
