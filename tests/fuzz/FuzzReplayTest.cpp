#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every committed seed and every kept finding of every fuzz target runs through the target's body in the
// ordinary build, so a fault that fuzzing found once stays fixed whatever compiler builds the client.
class FuzzReplay : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override {
        Fuzz::FuzzCheck::SetFailureHandler([](const std::string& what) { throw std::runtime_error(what); });
    }
    void TearDown() override { Fuzz::FuzzCheck::SetFailureHandler({}); }
};

TEST_P(FuzzReplay, EveryKeptInputHoldsItsProperties) {
    const auto* target = Fuzz::FuzzTargets::Find(GetParam());
    ASSERT_NE(target, nullptr);
    const fs::path root = fs::path(KORVANE_SOURCE_DIR) / "fuzz";
    size_t replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = root / folder / std::string(GetParam());
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            const auto bytes = ReadAll(entry.path());
            EXPECT_NO_THROW(target->run(bytes)) << entry.path();
            ++replayed;
        }
    }
    // Every target has seeds: a folder renamed away from its target would otherwise replay nothing.
    EXPECT_GT(replayed, 0u);
}

std::vector<std::string_view> TargetNames() {
    std::vector<std::string_view> names;
    for (const auto& target : Fuzz::FuzzTargets::All()) names.push_back(target.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return std::string(info.param); });

// The oracle itself: a broken property reaches the handler with its text, a kept one does not.
TEST(FuzzCheck, ReportsOnlyBrokenProperties) {
    std::vector<std::string> broken;
    Fuzz::FuzzCheck::SetFailureHandler([&](const std::string& what) { broken.push_back(what); });
    Fuzz::FuzzCheck::That(true, "kept");
    Fuzz::FuzzCheck::That(false, "broken");
    Fuzz::FuzzCheck::SetFailureHandler({});
    EXPECT_EQ(broken, std::vector<std::string>{"broken"});
}

}  // namespace
