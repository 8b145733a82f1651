#pragma once
// A table from handles to the objects behind them, for every handle kind:
// events, and the window layer's windows, drawing objects and DCs, menus,
// icons, image lists. A handle is an id, never reused within the process, and every call
// looks it up in the live table, so a stale handle is recognised and fails
// instead of reaching a freed or recycled object, whatever the allocator
// does with the freed memory.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace qv {

// Each kind owns a range of values that no other kind reaches, so a handle
// passed to another kind's call is never found there and fails as on
// Windows. The values below the first kind's stand for other things (system
// colour brushes, resource ids, HWND_BOTTOM) and are never handles.
enum class HandleKind : unsigned { kWindow = 1, kGdiObject, kDc, kMenu, kIcon, kImageList, kEvent };

// The values of one kind, each handed out once, in increasing order. Every
// range lies below 2^31, so a handle keeps its value in the 32 bits that
// Windows code may keep of it (a popup menu's item id) and is positive as an
// int.
class HandleIds {
 public:
  static constexpr int kKindShift = 28;
  static constexpr std::uint64_t kPerKind = std::uint64_t{1} << kKindShift;

  // The one source of the kind's values in the process, shared by every
  // table of that kind.
  static HandleIds& Of(HandleKind kind);
  static std::uintptr_t First(HandleKind kind) {
    return static_cast<std::uintptr_t>(kind) << kKindShift;
  }

  // The next value, or 0 once the kind's range is used up: a kind never
  // leaves its range, so the allocation fails instead.
  std::uintptr_t Next() {
    const std::uint64_t id = next_.fetch_add(1, std::memory_order_relaxed);
    return id < end_ ? static_cast<std::uintptr_t>(id) : 0;
  }

  // For tests: moves on so that at most `left` values remain. Never back,
  // so that no value is handed out twice.
  void SkipForTesting(std::uint64_t left);

 private:
  explicit HandleIds(HandleKind kind)
      : next_(First(kind)), end_(First(kind) + kPerKind) {}

  std::atomic<std::uint64_t> next_;
  const std::uint64_t end_;
};

// Pointer is how the table holds an object: shared (the table keeps it
// alive until Remove) or a plain pointer to an object that its kind frees
// itself after Remove.
template <typename Handle, typename Object, typename Pointer = std::shared_ptr<Object>>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : ids_(HandleIds::Of(kind)) {}

  Handle Add(Pointer object) {
    return Add(std::move(object), [](Handle) {});
  }

  // bind(handle) runs before the object can be found, so that an object that
  // keeps its own handle has it from the first look-up on. Once the kind's
  // values are used up the table takes nothing and returns a null handle;
  // the object stays the caller's.
  template <typename Bind>
  Handle Add(Pointer object, Bind bind) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uintptr_t id = ids_.Next();
    if (id == 0) return nullptr;
    bind(reinterpret_cast<Handle>(id));
    objects_[id] = std::move(object);
    return reinterpret_cast<Handle>(id);
  }

  // nullptr for a handle that is not (or no longer) in the table.
  Pointer Find(Handle h) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(h));
    return it == objects_.end() ? nullptr : it->second;
  }

  // The object, still alive for the caller, or nullptr for a stale handle.
  Pointer Remove(Handle h) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(h));
    if (it == objects_.end()) return nullptr;
    Pointer object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  // f(handle, object) for every live object, under the table's lock: f must
  // not call back into the table.
  template <typename F>
  void ForEach(F f) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, object] : objects_) f(reinterpret_cast<Handle>(id), *object);
  }

 private:
  HandleIds& ids_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uintptr_t, Pointer> objects_;
};

}  // namespace qv
