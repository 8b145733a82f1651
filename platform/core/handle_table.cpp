#include "platform/core/handle_table.h"

#include <algorithm>

namespace qv {

HandleIds& HandleIds::Of(HandleKind kind) {
  // Built once and never destroyed: statics that outlive main may still
  // make or look up handles.
  static HandleIds* const ids[] = {
      new HandleIds(HandleKind::kWindow),    new HandleIds(HandleKind::kGdiObject),
      new HandleIds(HandleKind::kDc),        new HandleIds(HandleKind::kMenu),
      new HandleIds(HandleKind::kIcon),      new HandleIds(HandleKind::kImageList),
      new HandleIds(HandleKind::kEvent),
  };
  return *ids[static_cast<unsigned>(kind) - 1];
}

void HandleIds::SkipForTesting(std::uint64_t left) {
  const std::uint64_t target = end_ - std::min(left, kPerKind);
  std::uint64_t next = next_.load(std::memory_order_relaxed);
  while (next < target && !next_.compare_exchange_weak(next, target, std::memory_order_relaxed)) {
  }
}

}  // namespace qv
