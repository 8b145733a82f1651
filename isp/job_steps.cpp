/*
 * Lets a step deep inside a job end the whole run by throwing a private failure type that only
 * RunSteps catches, so callers need not pass results back up; TryStep allows exactly one retry
 * after a pause.
 */
#include "isp/job_steps.h"

#include "isp/engine.h"
#include "isp/progress.h"
#include "platform/core/clock.h"

namespace {

// A thrown failure code, caught by RunSteps.
struct CStepFailure {
  int code;
};

constexpr DWORD kPasswordSettleMs = 100;

}  // namespace

void FailStep(int code, const CString& text) {
  if (!text.IsEmpty()) Engine().WriteLog(text);
  throw CStepFailure{code};
}

std::optional<int> RunSteps(const std::function<void()>& body) {
  try {
    body();
    return std::nullopt;
  } catch (const CStepFailure& failure) {
    return failure.code;
  }
}

bool TryStep(const std::function<bool()>& step, bool retry, DWORD pauseMs) {
  if (step()) return true;
  if (!retry) return false;
  // Only one retry: the second result is returned as it is, whether it succeeded or not.
  Sleep(pauseMs);
  return step();
}

void SendPasswordStep(CCommonInterface& backEnd, u32 password) {
  if (backEnd.SendKeyinPasswordCmd(password) != kStatusAck) FailStep(kFailLate, "SendKeyinPasswordCmd Fail!");
  Sleep(kPasswordSettleMs);
}
