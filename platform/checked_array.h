// 1-based arrays of fixed size whose every index is checked.
//
// CheckedArray owns its storage and remembers which slots were filled in the
// current call, so reading a slot that was never written is caught as well.
// CheckedView lays the same checks over an array that belongs to the caller
// (whose every slot counts as filled). A failed check is a fatal error that
// names the routine, the array and the offending index.
#pragma once

#include <cstdint>

#include "platform/fatal_error.h"

namespace dogpop {

// Names the place of an array in error messages.
struct ArrayName {
  const char* routine;
  const char* array;
};

inline void check_index(const ArrayName& name, int index, int size) {
  if (index < 1 || index > size) {
    fatal_error(name.routine, "%s(%d) is outside %s(1..%d)", name.array, index,
                name.array, size);
  }
}

template <class T, int Size>
class CheckedArray {
  static_assert(Size >= 1 && Size <= 32, "the filled-slot mask holds 32 slots");

 public:
  explicit CheckedArray(ArrayName name) : name_(name) {}

  void set(int index, T value) {
    check_index(name_, index, Size);
    slots_[index - 1] = value;
    filled_ |= bit(index);
  }

  T operator()(int index) const {
    check_index(name_, index, Size);
    if ((filled_ & bit(index)) == 0) {
      fatal_error(name_.routine, "%s(%d) is read but was never filled in this call",
                  name_.array, index);
    }
    return slots_[index - 1];
  }

  // The first element, for handing the array on by address to a routine that
  // reads only slots 1..count: each of them must have been filled.
  const T* leading(int count) const {
    for (int i = 1; i <= count; ++i) (void)(*this)(i);
    return slots_;
  }
  const T* data() const { return leading(Size); }

 private:
  static std::uint32_t bit(int index) { return std::uint32_t{1} << (index - 1); }

  T slots_[Size];
  std::uint32_t filled_ = 0;
  ArrayName name_;
};

template <class T, int Size>
class CheckedView {
 public:
  CheckedView(T* first, ArrayName name) : first_(first), name_(name) {}

  T& operator()(int index) const {
    check_index(name_, index, Size);
    return first_[index - 1];
  }

 private:
  T* first_;
  ArrayName name_;
};

}  // namespace dogpop
