#pragma once
// A value or an error, for every fallible operation.

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

// An error on its way into a result of another error type that can hold it
// (an I/O error into a variant of failures, say): `return Failed{err};`.
template <class E>
struct Failed {
  E error;
};
template <class E>
Failed(E) -> Failed<E>;

template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : v_(std::in_place_index<1>, std::move(error)) {}
  template <class U>
    requires std::is_constructible_v<E, U&&>
  Result(Failed<U> failed) : v_(std::in_place_index<1>, std::move(failed.error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const E& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}
  template <class U>
    requires std::is_constructible_v<E, U&&>
  Result(Failed<U> failed) : error_(std::in_place, std::move(failed.error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace base
