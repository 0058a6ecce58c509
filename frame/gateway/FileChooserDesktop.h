#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Subscription.h"
#include "frame/gateway/IFileChooser.h"

namespace Korvane::Gateway {

// The desktop's own file dialog: the first of zenity and kdialog found on the PATH, started without a shell
// (an argument vector) and watched from the frame update, so nothing blocks. Without either, a path given
// beforehand (KORVANE_PHOTO_PATH, or SetPresetPath) is the answer; without that, the answer is nothing.
class FileChooserDesktop final : public IFileChooser {
public:
    // A chooser program and its arguments; an argument "{title}" becomes the dialog's title. The program
    // prints the chosen path on its standard output and exits with 0, or exits otherwise when cancelled.
    struct Tool {
        std::string program;
        std::vector<std::string> arguments;
    };

    FileChooserDesktop();
    explicit FileChooserDesktop(std::vector<Tool> tools, std::optional<std::filesystem::path> preset = std::nullopt);
    ~FileChooserDesktop() override;
    FileChooserDesktop(const FileChooserDesktop&) = delete;
    FileChooserDesktop& operator=(const FileChooserDesktop&) = delete;

    void ChoosePicture(const std::string& title,
                       std::function<void(std::optional<std::filesystem::path>)> onChosen) override;
    void SetPresetPath(std::optional<std::filesystem::path> path) { preset = std::move(path); }

    static std::vector<Tool> DefaultTools();
    // The program's full path on the PATH, or nothing.
    static std::optional<std::filesystem::path> FindOnPath(const std::string& program);

private:
    void Poll();
    void Finish(std::optional<std::filesystem::path> result);

    std::vector<Tool> tools;
    std::optional<std::filesystem::path> preset;
    pid_t child = -1;
    int outputFd = -1;
    std::string output;
    std::function<void(std::optional<std::filesystem::path>)> pending;
    Engine::Subscription poll;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
