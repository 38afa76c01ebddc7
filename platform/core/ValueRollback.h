#pragma once
// Puts a variable back to the value it had when the rollback was made, once
// the scope is left, unless commit() keeps the current value:
//
//     core::ValueRollback busy(busy_, true);  // busy_ is true until the scope ends
//
// Restoring is an assignment made from a destructor: T's move assignment
// must not throw.
#include <type_traits>
#include <utility>

namespace core {

template <class T>
class ValueRollback {
public:
    // Remembers the variable's value.
    explicit ValueRollback(T& variable) : variable_(&variable), saved_(variable) {}
    // Remembers the variable's value, then sets it to `newValue`.
    template <class U>
    ValueRollback(T& variable, U&& newValue) : variable_(&variable),
                                               saved_(variable) {
        variable = std::forward<U>(newValue);
    }
    ValueRollback(const ValueRollback&) = delete;
    ValueRollback& operator=(const ValueRollback&) = delete;
    ~ValueRollback() {
        static_assert(std::is_nothrow_move_assignable_v<T>, "restoring must not throw");
        if (variable_) *variable_ = std::move(saved_);
    }

    // Keeps the variable as it is now.
    void commit() noexcept { variable_ = nullptr; }
    // The value that will be put back.
    const T& saved() const noexcept { return saved_; }

private:
    T* variable_;
    T saved_;
};

template <class T, class U>
ValueRollback(T&, U&&) -> ValueRollback<T>;

}  // namespace core
