#pragma once

#include <algorithm>
#include <utility>

namespace dovudu {

// A component that has settings.
class SettingOwner {
public:
    virtual void CheckInactive() const = 0;
    virtual void SettingChanged() {}

protected:
    ~SettingOwner() = default;
};

enum ChangeTime { kAnyTime, kWhileInactive };

// One setting of a component, declared once with its default and its rule. Read it as Name(), write it as Name = value.
// Assigning the value that it has is always accepted and does nothing.
template <typename T>
class Setting {
public:
    // What is kept when `wanted` is assigned.
    using Rule = T (*)(const T& wanted, const T& current);

    Setting(SettingOwner* owner, ChangeTime when, T initial = {}, Rule rule = nullptr)
        : owner_(owner), when_(when), value_(std::move(initial)), rule_(rule) {}
    Setting(const Setting&) = delete;

    const T& operator()() const { return value_; }

    void operator=(const T& wanted) {
        if (wanted == value_)
            return;
        if (when_ == kWhileInactive)
            owner_->CheckInactive();
        value_ = rule_ ? rule_(wanted, value_) : wanted;
        owner_->SettingChanged();
    }

private:
    SettingOwner* owner_;
    ChangeTime when_;
    T value_;
    Rule rule_;
};

// A value outside the bounds becomes the nearest one.
template <int kLeast, int kMost = 0x7FFFFFFF>
int Clamped(const int& wanted, const int&) {
    return std::clamp(wanted, kLeast, kMost);
}

// A value outside the bounds is ignored.
template <int kLeast, int kMost>
int OnlyWithin(const int& wanted, const int& current) {
    return wanted >= kLeast && wanted <= kMost ? wanted : current;
}

}  // namespace dovudu
