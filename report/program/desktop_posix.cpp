#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "desktop.h"
#include "output_file.h"

extern char** environ;

namespace strivan {

const bool ChartsCanBeDrawn = true;

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool ConsoleIsItsOwn() { return false; }

void LeaveOwnConsole() {}

namespace {

std::string WithSlash(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// A folder in the shared temporary folder is private only when made so: anyone can put a file or
// a link of a foreseen name there first, so the name alone is never trusted.
std::string PageFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    if (runtime && *runtime == '/' && stat(runtime, &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return WithSlash(runtime);
    const char* temporary = std::getenv("TMPDIR");
    const std::string parent = WithSlash(temporary && *temporary == '/' ? temporary : "/tmp");
    // The user's own folder, used again so that the pages do not leave a folder each: used only
    // where it is a folder (not a link), the user's, and open to no one else. Whoever made it first
    // under that name, it is checked here, after the attempt to make it.
    const std::string own = parent + "strivan-report-" + std::to_string(geteuid());
    mkdir(own.c_str(), S_IRWXU);
    if (lstat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
        (status.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return own + '/';
    std::string folder = parent + "strivan-report-XXXXXX";
    if (!mkdtemp(folder.data())) {
        throw OutputError("Cannot make a folder for the page in " + parent + ": " +
                          std::strerror(errno));
    }
    return folder + '/';
}

void RunChartProgram(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    for (const char* place : {"strivan-report-chart", "../libexec/strivan/strivan-report-chart"}) {
        const std::string program = (self.parent_path() / place).lexically_normal().string();
        if (access(program.c_str(), X_OK) != 0) continue;
        execv(program.c_str(), argv);
        return;
    }
}

// The desktop's opener, xdg-open, started without a shell and waited for: it returns once it has
// handed the file to the browser (which runs on), and only its exit status tells whether it could.
std::string OpenInBrowser(const std::string& path) {
    std::string program = "xdg-open", file = path;
    char* arguments[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0) return program + " cannot be started: " + std::strerror(error);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return program + " was lost: " + std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return WIFEXITED(status)
               ? program + " ended with exit status " + std::to_string(WEXITSTATUS(status))
               : program + " was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace strivan
