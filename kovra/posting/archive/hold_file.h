#pragma once

// A file that one process at a time holds, on this or any workstation that shares its folder: a lock over the whole of
// it, which the system lets go when the process ends, however it ends. The lock covers the byte by which the engine
// shares a file, so a program that takes the file through the engine alone, as earlier versions did, is shut out too.
//
// It is opened only as a plain file of its own, under its own name: never through a symbolic link, and never when it
// is a hard link too, so that nothing meant for it is written into another file, such as another company's table.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kovra {

// The name is a link, a folder or anything but a plain file of its own. Nothing there was changed.
class NotPlainFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HoldFile {
public:
    // Opens the file, made empty where the name is free. Throws NotPlainFile, or std::system_error when it cannot be
    // opened for writing.
    explicit HoldFile(const std::string& path);
    HoldFile(const HoldFile&) = delete;
    HoldFile& operator=(const HoldFile&) = delete;
    ~HoldFile();  // closing lets the hold go

    // Takes the hold. False when another open of the file has it, or when the name no longer leads to this file: one
    // who lets it go deletes it first, so a waiter must open it anew.
    bool Take();
    // Replaces what the file holds. Only while it is held.
    void Write(std::string_view text);
    // What the file holds now; empty when it cannot be read.
    std::string Read() const;
    // Deletes the file while the name still leads to it. Only while it is held; the hold goes when it closes.
    void Delete();

private:
    bool IsUnderItsName() const;

    std::string path_;
    int descriptor_ = -1;
};

}  // namespace kovra
