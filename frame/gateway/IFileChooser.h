#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Korvane::Gateway {

// Lets the user pick a picture file. The answer arrives later, from a frame: the chosen path, or nothing
// when the user cancelled or no chooser could be shown.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    virtual void ChoosePicture(const std::string& title,
                               std::function<void(std::optional<std::filesystem::path>)> onChosen) = 0;
};

}  // namespace Korvane::Gateway
