#pragma once

#include <string>
#include <utility>
#include <variant>

namespace prepay {

// Why an operation could not be done, in words for the user.
struct Error {
  std::string message;
};

// The value of a fallible operation, or the error that says why there is none.
// The one way the program reports a failure inside; exceptions stay at the edge.
// An error that says more than words (where in a file) is a type of its own.
template <typename T, typename E = Error>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(E error) : state_(std::move(error)) {}
  // The value made in place, for one too large to copy (a plan).
  template <typename... Args>
  explicit Result(std::in_place_t, Args&&... args)
      : state_(std::in_place_index<0>, std::forward<Args>(args)...) {}
  // Made an error in place: converting first would build a whole Result (a
  // plan's worth of stack) only to move it.
  Result& operator=(E error) {
    state_.template emplace<1>(std::move(error));
    return *this;
  }

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const E& error() const { return std::get<E>(state_); }

 private:
  std::variant<T, E> state_;
};

// An operation that gives nothing but may fail.
struct Done {};
using Status = Result<Done>;

}  // namespace prepay
