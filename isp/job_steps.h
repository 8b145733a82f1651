#pragma once
// The steps that the programming jobs and the Read page's reader share: a
// failure that ends the run, a step tried once more, and the password sent
// before the pages. The callers choose their own codes and pauses.

#include <functional>
#include <optional>

#include "isp/common_interface.h"
#include "platform/core/cstring.h"

// Writes text to the run log (when given) and ends the run with code; only
// RunSteps catches it.
[[noreturn]] void FailStep(int code, const CString& text = CString());

// Runs body: the failure code of the step that ended it, none when it ran
// to its end.
std::optional<int> RunSteps(const std::function<void()>& body);

// TRUE when step succeeds; when it fails and a retry is allowed, after
// pauseMs it is tried once more.
bool TryStep(const std::function<bool()>& step, bool retry, DWORD pauseMs);

// Sends the password to a back end that is waiting for it: a refusal is
// logged and ends the run with kFailLate; after an acceptance the chip is
// given 100 ms.
void SendPasswordStep(CCommonInterface& backEnd, u32 password);
