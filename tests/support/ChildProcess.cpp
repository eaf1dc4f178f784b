/*
 * Starts programs beside the tests and makes sure that they end. ChildProcess forks and execs,
 * then polls for the exit against a deadline; its destructor goes through Stop, which asks first
 * and kills after. VirtualDisplay builds on it: it starts Xvfb with one end of a pipe and learns
 * the display number from the other. pid_ is above zero just while a child is unreaped, and Wait
 * and Stop rely on that.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pylo::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& outputFile,
                           int keepFd) {
    if (argv.empty())
        return;
    // The pointers refer to the strings in argv, which must outlive the exec; the null pointer
    // ends the list as execvp requires.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        const int out = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0)
            dup2(in, 0);
        // Descriptors inherited from the test would otherwise stay open in the child, and a pipe
        // end held there would keep its reader from seeing the end of the data.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd)
                close(fd);
        }
        execvp(args[0], args.data());
        // Reached when the exec failed. _exit skips the exit handlers and stream buffers copied
        // from the parent; 127 is the shell's code for a command not found.
        _exit(127);
    }
    pid_ = pid;
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Wait(double seconds, int& exitCode) {
    if (pid_ <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the number may go to another process, so it is forgotten before anyone
            // can signal it.
            pid_ = -1;
            // A child ended by SIGKILL (9) gives 137.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::Stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int code = 0;
    if (!Wait(5, code)) {
        kill(pid_, SIGKILL);
        Wait(5, code);
    }
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "no pipe for the X server";
        return;
    }
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, "", fds[1]);
    // Only the child may hold the write end now, so that read returns 0 if Xvfb dies early instead
    // of waiting.
    close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    // Xvfb writes its display number and a line feed once it accepts clients.
    while (number.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not start (is the xvfb package installed?)";
        server_.reset();
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() = default;

} // namespace pylo::test
