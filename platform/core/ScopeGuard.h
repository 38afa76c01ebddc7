#pragma once
// Runs a callable when the scope it was made in is left, by return or by an
// exception, unless dismissed first:
//
//     auto restore = core::onScopeExit([&] { busy = false; });
//
// The callable runs from a destructor and so must not throw; one that does
// ends the program (std::terminate), as any throwing destructor would.
#include <type_traits>
#include <utility>

namespace core {

template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F action) noexcept(std::is_nothrow_move_constructible_v<F>) : action_(std::move(action)) {}
    ScopeGuard(ScopeGuard&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : action_(std::move(other.action_)),
          armed_(std::exchange(other.armed_, false)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ScopeGuard& operator=(ScopeGuard&&) = delete;
    ~ScopeGuard() {
        if (armed_) action_();
    }

    // The action will not run.
    void dismiss() noexcept { armed_ = false; }
    bool armed() const noexcept { return armed_; }

private:
    F action_;
    bool armed_ = true;
};

template <class F>
[[nodiscard]] ScopeGuard<std::decay_t<F>> onScopeExit(F&& action) {
    return ScopeGuard<std::decay_t<F>>(std::forward<F>(action));
}

}  // namespace core
