/*
 * Runs an external picker program as a child process and turns the path it prints into the answer
 * for a callback. ChoosePicture starts the first tool that spawns and keeps the child, the read
 * end of its pipe and the callback. Poll then gathers output on each frame until the child has
 * ended, clears that state and passes the result to Finish. A positive child marks a dialog as
 * open, and a second request meanwhile is answered with nothing.
 */
#include "frame/gateway/FileChooserDesktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/CallbackGuard.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"

extern char** environ;

namespace Korvane::Gateway {
namespace {

constexpr Engine::TaggedLog ClassLog{"FileChooser"};

// Checked before each append, so the text can pass it by less than one 4096-byte read. Later
// output is still read but dropped, which keeps the program from blocking on a full pipe.
constexpr size_t MaxOutput = 64 * 1024;
}  // namespace

std::vector<FileChooserDesktop::Tool> FileChooserDesktop::DefaultTools() {
    return {
        {"zenity",
         {"--file-selection", "--title={title}", "--file-filter=Pictures | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG"}},
        {"kdialog", {"--title", "{title}", "--getopenfilename", ".", "image/png image/jpeg"}},
    };
}

FileChooserDesktop::FileChooserDesktop() : tools(DefaultTools()) {
    if (const char* path = std::getenv("KORVANE_PHOTO_PATH"); path && *path) preset = std::filesystem::path(path);
}

FileChooserDesktop::FileChooserDesktop(std::vector<Tool> tools, std::optional<std::filesystem::path> preset)
    : tools(std::move(tools)), preset(std::move(preset)) {}

// Polling stops first. The wait then collects the ended child so that no zombie process remains; a
// pending callback is dropped uncalled.
FileChooserDesktop::~FileChooserDesktop() {
    poll.Dispose();
    if (child > 0) {
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    if (outputFd >= 0) ::close(outputFd);
}

std::optional<std::filesystem::path> FileChooserDesktop::FindOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        if (::access(program.c_str(), X_OK) == 0) return std::filesystem::path(program);
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" start goes 0, 3, 6 and the loop ends, as 6 exceeds the length 5. Empty entries
    // are skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / program;
            std::error_code ec;
            // Directories can pass the X_OK test too, hence the regular file check.
            if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

void FileChooserDesktop::ChoosePicture(const std::string& title,
                                       std::function<void(std::optional<std::filesystem::path>)> onChosen) {
    auto& scheduler = Engine::MainLoop::Current().GetScheduler();
    // The inner lambda copies the callback and result, because it runs after ChoosePicture has
    // returned.
    auto answerLater = [&](std::optional<std::filesystem::path> result) {
        scheduler.NextFrame([onChosen, result] { onChosen(result); }, &life);
    };
    if (child > 0) {
        ClassLog.Warning("A file dialog is already open");
        answerLater(std::nullopt);
        return;
    }
    for (const auto& tool : tools) {
        auto program = FindOnPath(tool.program);
        if (!program) continue;

        std::vector<std::string> args{tool.program};
        for (const auto& a : tool.arguments) {
            std::string arg = a;
            if (auto at = arg.find("{title}"); at != std::string::npos) arg.replace(at, 7, title);
            args.push_back(std::move(arg));
        }
        // These pointers refer into args, which must stay unchanged until the spawn.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        // O_CLOEXEC closes both pipe ends in the started program; only the duplicate on its
        // standard output stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0) break;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        pid_t pid = -1;
        int rc = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            ClassLog.Warning("Could not start " + tool.program);
            continue;
        }
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        child = pid;
        outputFd = fds[0];
        output.clear();
        // Moved only once a tool has started, since the fallbacks after the loop still need
        // onChosen.
        pending = std::move(onChosen);
        poll = scheduler.EveryFrame([this] { Poll(); }, &life);
        return;
    }
    // Reached only when no tool started, so a cancelled dialog never falls back to the preset.
    if (preset) {
        answerLater(preset);
        return;
    }
    ClassLog.Warning("No file dialog (zenity or kdialog) found; pass a picture with KORVANE_PHOTO_PATH");
    answerLater(std::nullopt);
}

void FileChooserDesktop::Poll() {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(outputFd, buffer, sizeof buffer);
        if (n > 0) {
            if (output.size() < MaxOutput) output.append(buffer, size_t(n));
            continue;
        }
        break;  // 0: the program closed its output; -1 with EAGAIN: nothing more for now
    }
    int status = 0;
    pid_t done = ::waitpid(child, &status, WNOHANG);
    // Zero means the child is still running; the next frame tries again.
    if (done == 0) return;
    // Whatever the program wrote just before it ended.
    for (;;) {
        ssize_t n = ::read(outputFd, buffer, sizeof buffer);
        if (n <= 0) break;
        if (output.size() < MaxOutput) output.append(buffer, size_t(n));
    }
    // Cleared before Finish, so the callback may itself call ChoosePicture.
    child = -1;
    ::close(outputFd);
    outputFd = -1;
    poll.Dispose();

    std::optional<std::filesystem::path> result;
    // Only a normal exit with 0 counts. "/tmp/a.png\n" becomes "/tmp/a.png"; of several lines the
    // first is kept, and text not starting with "/" gives nothing.
    if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        if (auto nl = output.find('\n'); nl != std::string::npos) output.resize(nl);
        if (!output.empty() && output.front() == '/') result = std::filesystem::path(output);
    }
    Finish(std::move(result));
}

void FileChooserDesktop::Finish(std::optional<std::filesystem::path> result) {
    // Taken out before the call, as the callback may open another dialog and set pending anew.
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) Engine::RunGuarded("FileChooser", [&] { callback(std::move(result)); });
}

}  // namespace Korvane::Gateway
