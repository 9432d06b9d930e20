/*
 * Wraps the system services the engine needs: error numbers, thread and GUID identifiers, folders,
 * and a delay for signals that end the process. The delay rests on one atomic word shared by the
 * signal handler and all holds. A signal that finds no hold ends the process at once; otherwise it
 * is recorded, and the destructor of the last hold ends the process. The first hold installs the
 * handlers, so until then signals act as usual.
 */
#include "engine/base/os.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

#include "engine/base/paths.h"

namespace dovudu {
namespace {

// One word, so that the signal handler sees both at once: the number of holds, and above it the waiting signal.
constexpr int kSignalShift = 24;
constexpr int kHoldMask = (1 << kSignalShift) - 1;
std::atomic<int> holdState = 0;

// Sends the signal again under its default action, so the parent process sees a death by that
// signal and not an ordinary exit.
void EndProcess(int signal) {
    std::signal(signal, SIG_DFL);
    kill(getpid(), signal);
}

void OnTerminationSignal(int signal) {
    int state = holdState;
    // A failed exchange reloads `state`, so a hold taken or released meanwhile is not lost. A
    // later signal replaces one already waiting.
    while (!holdState.compare_exchange_weak(state, (state & kHoldMask) | signal << kSignalShift)) {
    }
    if ((state & kHoldMask) == 0) {
        EndProcess(signal);
    }
}

void HandleUnlessHandled(int signal, void (*handler)(int)) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) {
        action.sa_handler = handler;
        // System calls that the handler interrupts are resumed where the system allows it, instead
        // of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

bool IsOwnFolder(const std::string& path) {
    struct stat status;
    // lstat does not follow links, so a symbolic link is refused even if it leads to a folder of
    // the user's.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

}  // namespace

ErrorCode OSNativeError(int systemError) {
    switch (systemError) {
        case ENOENT:
        case ENOTDIR: return DOVUDU_OSENOENT;
        case EMFILE:
        case ENFILE: return DOVUDU_OSEMFILE;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case EEXIST:
        case EISDIR: return DOVUDU_OSEACCES;
        case EBADF: return DOVUDU_OSEBADF;
        case ENOMEM: return DOVUDU_OSENOMEM;
        case ENODEV:
        case ENXIO: return DOVUDU_OSENODEV;
        case EXDEV: return DOVUDU_OSENOTSAM;
        default: return DOVUDU_OSUNKNOWN;
    }
}

int OSGetThreadID() {
    return gettid();
}

std::string OSCreateGUIDString() {
    std::random_device random;
    const auto word = [&] { return random() & 0xFFFF; };
    // Version 4, variant 1.
    return fmt::format("{{{:08X}-{:04X}-{:04X}-{:04X}-{:04X}{:08X}}}", random(), word(), (word() & 0x0FFF) | 0x4000,
                       (word() & 0x3FFF) | 0x8000, word(), random());
}

std::string OSGetCurrentDirectory() {
    return AddBS(std::filesystem::current_path().native());
}

std::string OSGetTempDirectory() {
    const char* const machineFolder = std::getenv("TMPDIR");
    std::string folder = fmt::format("{}dovudu-{}", AddBS(machineFolder ? machineFolder : "/tmp"), geteuid());
    // The result is not needed: the folder usually exists already, and the check that follows
    // decides.
    mkdir(folder.c_str(), S_IRWXU);
    if (!IsOwnFolder(folder)) {
        std::string unique = folder + "-XXXXXX";
        folder = mkdtemp(unique.data()) ? unique : folder + "-unusable";
    }
    return AddBS(folder);
}

TerminationHold::TerminationHold() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
            HandleUnlessHandled(signal, OnTerminationSignal);
        }
        HandleUnlessHandled(SIGXFSZ, [](int) {});
    });
    int state = holdState;
    do {
        // The process is about to end: start nothing new.
        while (state > kHoldMask) {
            // `state` is not read again, so a thread that gets here stays until the process ends.
            // A thread that already has a hold must not take another, or its first would never be
            // released.
            pause();
        }
    } while (!holdState.compare_exchange_weak(state, state + 1));
}

TerminationHold::~TerminationHold() {
    const int state = --holdState;
    if (state != 0 && (state & kHoldMask) == 0) {
        EndProcess(state >> kSignalShift);
    }
}

}  // namespace dovudu
