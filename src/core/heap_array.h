// SPDX-License-Identifier: MIT
// Values on the heap that a program sizes once, when it knows how many it
// needs, and reads by index: what a std::vector would hold, without the
// C++ runtime library that std::vector needs, so that the programs depend
// on the C library alone. Only for values that all-zero bytes make whole.
#pragma once

#include "failure.h"

#include <cstddef>
#include <cstdlib>
#include <type_traits>

template <typename T> struct HeapArray {
  static_assert(std::is_trivially_copyable_v<T>);
  T *data = nullptr;
  size_t count = 0;

  T &operator[](size_t at) {
    return data[at];
  }
  const T &operator[](size_t at) const {
    return data[at];
  }
  size_t size() const {
    return count;
  }
  T *begin() {
    return data;
  }
  T *end() {
    return data + count;
  }
  const T *begin() const {
    return data;
  }
  const T *end() const {
    return data + count;
  }
};

// Takes an array and a count; frees what it held and gives it that many
// values, all zero. Memory that runs out ends the process with status 1.
template <typename T> void resizeZeroed(HeapArray<T> &array, size_t count) {
  std::free(array.data);
  array.data = nullptr;
  array.count = 0;
  if (count == 0)
    return;
  array.data = static_cast<T *>(std::calloc(count, sizeof(T)));
  if (array.data == nullptr)
    endWithError(1, "nicht genug Speicher");
  array.count = count;
}
