#pragma once
// A seam for tests: an observer sees every resource and sound call as it is made, with its arguments
// and its result. The real call has already happened when the observer is told; the observer may
// replace the result the caller receives, to show how a caller copes with a failure that the real
// functions cannot be made to produce (a null LoadResource, say).

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace winapi {

enum class ApiFunction { FindResourceA, LoadResource, LockResource, SizeofResource, FreeResource, sndPlaySoundA };

// One argument or result: a string argument as its text; handles, pointers, integer resource ids,
// flags and counts as their numeric value.
using ApiValue = std::variant<std::uintptr_t, std::string>;

struct ApiCall {
  ApiFunction function;
  std::vector<ApiValue> arguments;
  std::uintptr_t result;

  friend bool operator==(const ApiCall&, const ApiCall&) = default;
};

using ApiObserver = std::function<void(ApiCall& call)>;

// Installs an observer for its lifetime, restoring the one before it afterwards. Observers are
// meant for the thread that makes the calls; install one before that thread starts calling.
class ScopedApiObserver {
 public:
  explicit ScopedApiObserver(ApiObserver observer);
  ~ScopedApiObserver();
  ScopedApiObserver(const ScopedApiObserver&) = delete;
  ScopedApiObserver& operator=(const ScopedApiObserver&) = delete;

 private:
  ApiObserver observer_;
  ApiObserver* previous_;
};

// Tells the installed observer, if any, about a call and returns the result the caller is to get.
std::uintptr_t ReportCall(ApiFunction function, std::vector<ApiValue> arguments, std::uintptr_t result);
bool HasApiObserver();

}  // namespace winapi
