#pragma once
// How the resource and sound functions tell the test seam about their calls.

#include <type_traits>

#include "winapi/ApiObserver.h"
#include "winapi/WinDef.h"

namespace winapi {

template <typename T>
std::uintptr_t AsNumber(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else {
    return static_cast<std::uintptr_t>(value);
  }
}

// A resource type or name: its text, or its integer id.
ApiValue ResourceArgument(LPCSTR resource);

// Reports the call when an observer is installed and returns the result the caller is to get. The
// arguments are only gathered when someone is watching.
template <typename Result, typename GatherArguments>
Result Reported(ApiFunction function, Result result, GatherArguments gatherArguments) {
  if (!HasApiObserver()) {
    return result;
  }
  const std::uintptr_t replaced = ReportCall(function, gatherArguments(), AsNumber(result));
  if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<Result>(replaced);
  } else {
    return static_cast<Result>(replaced);
  }
}

}  // namespace winapi
