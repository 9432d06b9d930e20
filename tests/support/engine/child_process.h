#pragma once

#include <functional>

namespace testing_support {

// Runs a function in a process of its own. Start it before the test opens any table: a forked process shares the
// locks of the files that are open. The function's result is the exit code; an exception gives 255.
class ChildProcess {
public:
    // Lets the two processes take turns.
    class Line {
    public:
        void Signal() const { Send('!'); }
        // False when the other process has ended.
        bool Await() const { return Receive() >= 0; }
        // The same with a word of one letter; -1 when the other process has ended.
        void Send(char word) const;
        int Receive() const;

    private:
        friend class ChildProcess;
        int socket_ = -1;
    };

    explicit ChildProcess(const std::function<int(const Line& parent)>& body);
    // Kills it when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal() const { line_.Signal(); }
    bool Await() const { return line_.Await(); }
    void Send(char word) const { line_.Send(word); }
    int Receive() const { return line_.Receive(); }
    // Waits for its end: the exit code, or the negated number of the signal that ended it.
    int Finish();
    void Kill();

private:
    int processId_;
    Line line_;
};

}  // namespace testing_support
