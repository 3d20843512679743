/*
 * Passes reported API calls to the observer installed last, if there is one.
 */
#include "winapi/ApiObserver.h"

#include <utility>

namespace winapi {

namespace {
ApiObserver* installed = nullptr;
}

// Scopes nest: each remembers the observer before it and puts it back, so they must end in reverse
// order.
ScopedApiObserver::ScopedApiObserver(ApiObserver observer) : observer_(std::move(observer)), previous_(installed) {
  installed = &observer_;
}

ScopedApiObserver::~ScopedApiObserver() { installed = previous_; }

bool HasApiObserver() { return installed != nullptr; }

std::uintptr_t ReportCall(ApiFunction function, std::vector<ApiValue> arguments, std::uintptr_t result) {
  if (installed == nullptr) {
    return result;
  }
  ApiCall call{function, std::move(arguments), result};
  (*installed)(call);
  // Read back from the call, so a result the observer changed there reaches the caller.
  return call.result;
}

}  // namespace winapi
