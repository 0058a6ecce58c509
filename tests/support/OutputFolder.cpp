/*
 * Picks the folder named by the environment, else the build's default, and creates it on each
 * call.
 */
#include "tests/support/OutputFolder.h"

#include <cstdlib>
#include <system_error>

namespace TestSupport {

std::filesystem::path OutputFolder() {
    const char* chosen = std::getenv("KORVANE_TEST_OUTPUT");
    // A variable that is set but empty counts as unset.
    std::filesystem::path folder = chosen && *chosen ? std::filesystem::path(chosen)
                                                     : std::filesystem::path(KORVANE_TEST_OUTPUT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path OutputFile(std::string_view name) { return OutputFolder() / name; }

}  // namespace TestSupport
