#pragma once
#include <filesystem>
#include <string_view>

namespace TestSupport {

// Where a test run keeps what it leaves behind for people to look at (screenshots): the folder named by
// KORVANE_TEST_OUTPUT, else test-output in the build folder. Each checkout and build has its own, so runs side
// by side never overwrite each other's files. The folder is made on first use.
std::filesystem::path OutputFolder();
// A file of that name in the output folder.
std::filesystem::path OutputFile(std::string_view name);

}  // namespace TestSupport
