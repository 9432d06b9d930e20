/*
 * Forks a child that runs the body inside the constructor, while the parent returns from it with
 * the other end of a socket pair. Messages are single bytes. Each side closes the end it does not
 * use; otherwise the other's death would not read as end of file.
 */
#include "tests/support/engine/child_process.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>

namespace testing_support {

void ChildProcess::Line::Send(char word) const {
    send(socket_, &word, 1, MSG_NOSIGNAL);
}

int ChildProcess::Line::Receive() const {
    char word;
    // The cast keeps a byte of 0xFF at 255, apart from the -1 of a closed line.
    return recv(socket_, &word, 1, 0) == 1 ? static_cast<unsigned char>(word) : -1;
}

ChildProcess::ChildProcess(const std::function<int(const Line& parent)>& body) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0 || (processId_ = fork()) < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    const bool isChild = processId_ == 0;
    line_.socket_ = sockets[isChild];
    close(sockets[!isChild]);
    if (isChild) {
        try {
            _exit(body(line_));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "In a child process: %s\n", error.what());
            _exit(255);
        }
    }
}

ChildProcess::~ChildProcess() {
    Kill();
    close(line_.socket_);
}

int ChildProcess::Finish() {
    int status = 0;
    // Zeroing the id first lets the destructor's Kill pass over a process already reaped.
    waitpid(std::exchange(processId_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void ChildProcess::Kill() {
    if (processId_ > 0) {
        kill(processId_, SIGKILL);
        Finish();
    }
}

}  // namespace testing_support
