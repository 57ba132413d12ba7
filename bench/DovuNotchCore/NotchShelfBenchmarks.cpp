#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "Platform/Core/Files/FileUrl.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

const platform::SystemTime now = *platform::IsoDate::parse("2026-03-01T12:00:00Z");

// A shelf of `count` staged files that exist, in a fresh temporary folder.
class ThousandItemShelf {
public:
    explicit ThousandItemShelf(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovu-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        std::vector<std::string> urls;
        for (int index = 0; index < count; ++index) {
            const auto file = m_folder / ("file-" + std::to_string(index) + ".txt");
            std::ofstream(file) << "staged";
            urls.push_back(platform::FileUrl::fromPath(file));
        }
        m_store = std::make_unique<notch::NotchRuriDazevStore>(m_folder / "shelf.json");
        (void)m_store->add(urls, now);
    }
    ~ThousandItemShelf() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    notch::NotchRuriDazevStore& store() { return *m_store; }
    std::string url(int index) const {
        return platform::FileUrl::fromPath(m_folder / ("file-" + std::to_string(index) + ".txt"));
    }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<notch::NotchRuriDazevStore> m_store;
};

// Re-staging one file: lock, read 1,000 records, move one to the front, write them all.
void shelfAddOneToAThousand(benchmark::State& state) {
    ThousandItemShelf shelf(1000);
    const std::string url = shelf.url(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shelf.store().add({url}, now));
    }
}
BENCHMARK(shelfAddOneToAThousand)->Unit(benchmark::kMillisecond);

// Pruning 1,000 items that are all fresh and present: every file is checked, nothing is written.
void shelfPruneAThousand(benchmark::State& state) {
    ThousandItemShelf shelf(1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shelf.store().prune(now, 24, true));
    }
}
BENCHMARK(shelfPruneAThousand)->Unit(benchmark::kMillisecond);

} // namespace
