#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/IWebAddressOpener.h"

namespace Engine {

// Opens web addresses with xdg-open, started with an argument vector (never through a shell). Only a whole
// absolute http or https address with a host opens: no whitespace or control characters, at most MaxBytes
// bytes. Anything else (another scheme, an address inside other text) logs a warning and opens nothing, so
// that text from a server or a notification can never start another program or open a local file.
class WebAddressOpener final : public IWebAddressOpener {
public:
    // Starts the program named by argv[0] with these arguments, without waiting; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    WebAddressOpener();
    explicit WebAddressOpener(Launcher launcher);

    bool Open(const std::string& address) override;

    static bool IsOpenableAddress(std::string_view address);
    // The mail composer for a prepared "mailto:" address; only one already escaped (no whitespace or control
    // characters, nothing that reads as an option) and at most MaxBytes long opens.
    bool OpenMailComposer(const std::string& mailto);
    static bool IsOpenableMailAddress(std::string_view mailto);
    static constexpr size_t MaxBytes = 2048;
    static constexpr const char* Program = "xdg-open";

    // posix_spawnp with the standard streams on /dev/null; finished children are reaped on later calls.
    static bool Spawn(const std::vector<std::string>& argv);

private:
    Launcher launcher;
};

}  // namespace Engine
