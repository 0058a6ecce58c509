/*
 * Makes and removes a test's temporary folder.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace TestSupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so pattern must be mutable.
    char* made = ::mkdtemp(pattern.data());
    path = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace TestSupport
