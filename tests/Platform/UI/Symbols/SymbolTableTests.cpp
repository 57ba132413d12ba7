#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    return fs::path(DOVU_TEST_FIXTURES).parent_path().parent_path();
}

// Every symbol name written as a literal in the sources that build views: `Symbol("...")`
// and `symbolName = "..."` (names that arrive in data fall back at run time instead).
std::set<std::string> literalSymbolNames() {
    const std::regex pattern(R"re((?:Symbol\(\s*|symbolName\s*=\s*)"([a-z0-9][a-z0-9.]*)")re");
    std::set<std::string> names;
    for (const char* folder : {"Platform", "ViruVor", "DovuNotchApp", "DovuNotchCore"}) {
        const fs::path root = sourceRoot() / folder;
        if (!fs::exists(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) {
                continue;
            }
            std::ifstream file(entry.path());
            std::stringstream contents;
            contents << file.rdbuf();
            const std::string text = contents.str();
            for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
                names.insert((*match)[1].str());
            }
        }
    }
    return names;
}

TEST(SymbolTable, everyLiteralSymbolNameInTheSourcesHasAnEntry) {
    for (const std::string& name : literalSymbolNames()) {
        EXPECT_TRUE(lookupSymbol(name)) << "no Material Icons entry for the symbol \"" << name << "\"";
    }
}

TEST(SymbolTable, entriesAreSortedAndUniqueSoLookupFindsThem) {
    const auto entries = symbolEntries();
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_LT(entries[i - 1].name, entries[i].name);
    }
    EXPECT_EQ(lookupSymbol("tray.and.arrow.down.fill")->materialName, "move_to_inbox");
    EXPECT_FALSE(lookupSymbol("no.such.symbol"));
}

TEST(SymbolTable, everyEntryIsAGlyphOfTheIconFont) {
    const QFont font = symbolFont(24);
    const QFontMetricsF metrics(font);
    for (const SymbolEntry& entry : symbolEntries()) {
        const char32_t codepoint = entry.codepoint;
        EXPECT_TRUE(metrics.inFontUcs4(codepoint)) << entry.name << " -> " << entry.materialName;
    }
}

} // namespace
} // namespace platform::ui
