// The outcome of an operation that outside input can reach (a file, a typed value, a command
// line, a display): a value, or the one line that tells the user why there is none. The caller
// decides where that line is shown; each operation says in which encoding it is written.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace filmview {

/// Done, or refused with a message.
class [[nodiscard]] Status {
 public:
  /// Done.
  Status() = default;
  /// Refused; message says why.
  static Status Failed(std::string message) { return Status(std::move(message), false); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  /// Why it was refused; empty when done.
  const std::string& message() const { return message_; }

 private:
  Status(std::string message, bool ok) : message_(std::move(message)), ok_(ok) {}
  std::string message_;  // the line for the user, empty when done
  bool ok_ = true;       // the operation did what it was asked
};

/// A value, or refused with a message.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to a result
  /// Refused; message says why.
  static Result Failed(std::string message) { return Result(Refused{}, std::move(message)); }
  /// Refused for the reason that status gives.
  static Result Failed(const Status& status) { return Result(Refused{}, status.message()); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  /// Why it was refused; empty when there is a value.
  const std::string& message() const { return message_; }
  /// The outcome without the value.
  Status status() const { return ok() ? Status() : Status::Failed(message_); }

 private:
  struct Refused {};
  Result(Refused, std::string message) : message_(std::move(message)) {}
  std::optional<T> value_;  // the value, absent when refused
  std::string message_;     // the line for the user, empty when there is a value
};

}  // namespace filmview
