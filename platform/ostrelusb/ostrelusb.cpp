/*
 * Simulates the USB-to-I2C bridge library behind the QV_ C entry points. One Library object per
 * process holds the simulated board, the plug state, the open flag, the handle generation and the
 * registered window, and its mutex guards all of them. Each QV_ call takes that lock, checks its
 * handle against the current token through OnOpenBoard, logs the call on the board and applies it;
 * the test-side functions reach the board through WithBoard under the same lock. Plug changes from
 * Plug, Unplug or the plug-file watcher all go through ChangePlug, which calls the registered
 * window's sink only after releasing the lock.
 */
#include "platform/ostrelusb/OstrelUsb.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/program_folder.h"
#include "platform/ostrelusb/OstrelUsbSim.h"
#include "platform/ostrelusb/plug_file.h"

// QV_ statuses are the board's own codes passed through unchanged, so the two sets of values must
// stay equal.
static_assert(QV_ERR_BAD_ARGUMENT == qv::sim::kBoardBadArgument);
static_assert(QV_ERR_NACK == qv::sim::kBoardNack);
static_assert(QV_ERR_BUS == qv::sim::kBoardBusError);

namespace ostrelusb {

namespace {

class Library {
 public:
  explicit Library(const BoardConfig& config) { Reset(config); }

  std::mutex lock;
  qv::sim::ControlBoard board;
  bool plugged = true;
  bool open = false;
  // Each open gets a new token, so a handle from before a close or an unplug
  // never matches again.
  std::uintptr_t generation = 0;
  void* hwnd = nullptr;
  std::array<HANDLE, 2> events{};
  DeviceChangeSink sink;

  // The first open raises generation from 0 to 1, so a handed-out token is never null. Example:
  // open gives token 1; after a close and a reopen the token is 2, and handle 1 no longer matches.
  QV_HANDLE Token() const { return reinterpret_cast<QV_HANDLE>(generation); }
  // Checking open as well makes the current token fail once the board is closed or unplugged,
  // before any reopen.
  bool Valid(QV_HANDLE h) const { return open && h != nullptr && h == Token(); }

  // generation is kept, not reset: with open cleared, the next open moves it past every token
  // handed out before Configure.
  void Reset(const BoardConfig& config) {
    board = qv::sim::ControlBoard(config.chip);
    plugged = config.plugged;
    open = false;
    hwnd = nullptr;
    events = {};
    sink = nullptr;
  }
};

std::string PlugFilePath() { return qv::ProgramFolder() + "/" + kPlugFileName; }

// The configuration file's board, plugged in or out as the plug file says
// when there is one.
BoardConfig FirstBoard() {
  BoardConfig config = LoadBoardConfig(qv::ProgramFolder() + "/" + kConfigFileName);
  if (const std::optional<bool> plug = ReadPlugFile(PlugFilePath())) config.plugged = *plug;
  return config;
}

void ChangePlug(bool plug);

// Built on first call from the configuration and plug files; C++ makes the initialisation of a
// function-local static thread-safe.
Library& State() {
  static Library library(FirstBoard());
  return library;
}

// Made after the library, so that it is ended (and its thread joined) before
// the library goes.
PlugFileWatcher& Watcher() {
  // Calling State() first finishes the library's static before the watcher's, so the watcher is
  // destroyed first.
  State();
  static PlugFileWatcher watcher;
  return watcher;
}

// The library, with the plug file watched from its first use on: the plug
// state governs every transfer, whether or not a window listens.
Library& Lib() {
  // The lambda runs once, on the first Lib() call from any entry point, so the watcher starts even
  // if no window ever registers.
  [[maybe_unused]] static const bool watching = [] {
    Watcher().Start(PlugFilePath, kPlugFilePeriodMs, ChangePlug);
    return true;
  }();
  return State();
}

// Runs fn on the board when the handle is the open one.
template <typename Fn>
int OnOpenBoard(QV_HANDLE handle, Fn fn) {
  // The lock is held while fn runs, so fn must not call back into the library.
  Library& lib = Lib();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.Valid(handle)) {
    return QV_ERR_BAD_HANDLE;
  }
  return fn(lib.board);
}

// Narrows to the one-byte status of most entry points; QV_IIC_IO returns its int as is.
unsigned char Status(int code) { return static_cast<unsigned char>(code); }

// The settings that the board only keeps.
unsigned char StoreSetting(QV_HANDLE handle, qv::sim::BoardCall call, BYTE qv::sim::BoardSettings::*field,
                           BYTE value) {
  // field points to a member of BoardSettings; the call is logged before the value is stored, and
  // no value is checked.
  return Status(OnOpenBoard(handle, [&](qv::sim::ControlBoard& b) {
    b.LogCall(std::move(call));
    b.Settings().*field = value;
    return QV_OK;
  }));
}

// Returns early without notifying when the state is unchanged, so a repeated Unplug sends nothing.
void ChangePlug(bool plug) {
  Library& lib = Lib();
  DeviceChangeSink sink;
  void* hwnd = nullptr;
  {
    std::lock_guard<std::mutex> guard(lib.lock);
    if (lib.plugged == plug) {
      return;
    }
    lib.plugged = plug;
    if (!plug) {
      // Only open is cleared: the old token then fails Valid, and the next open after a Plug gets
      // a new generation.
      lib.open = false;
      lib.board.PowerOff();
    }
    // Copied under the lock so that a concurrent SetDeviceChangeSink or RegisterNotification
    // cannot change them while the sink runs.
    sink = lib.sink;
    hwnd = lib.hwnd;
  }
  // Outside the lock: the window's handler calls straight back into the library.
  if (sink && hwnd) {
    sink(hwnd, static_cast<unsigned>(plug ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE));
  }
}

}  // namespace

void Configure(const BoardConfig& config) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> guard(lib.lock);
  // Reset clears the registered window and sink, so no notification follows a Configure until both
  // are set again.
  lib.Reset(config);
}

void Plug() { ChangePlug(true); }
void Unplug() { ChangePlug(false); }

bool IsPlugged() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  // Lib() returns the same object both times, so the lock guards the field it reads.
  return Lib().plugged;
}

bool IsOpen() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return Lib().open;
}

void WithBoard(const std::function<void(qv::sim::ControlBoard&)>& fn) {
  std::lock_guard<std::mutex> guard(Lib().lock);
  fn(Lib().board);
}

std::vector<qv::sim::I2cTransfer> Transfers() {
  std::vector<qv::sim::I2cTransfer> out;
  WithBoard([&](qv::sim::ControlBoard& b) { out = b.Transfers(); });
  return out;
}

std::vector<BYTE> IoLineLog() {
  std::vector<BYTE> out;
  WithBoard([&](qv::sim::ControlBoard& b) { out = b.IoLineLog(); });
  return out;
}

std::vector<qv::sim::BoardCall> Calls() {
  std::vector<qv::sim::BoardCall> out;
  WithBoard([&](qv::sim::ControlBoard& b) { out = b.Calls(); });
  return out;
}

std::vector<qv::sim::BoardEvent> Timeline() {
  std::vector<qv::sim::BoardEvent> out;
  WithBoard([&](qv::sim::ControlBoard& b) { out = b.Timeline(); });
  return out;
}

void ClearLogs() {
  WithBoard([](qv::sim::ControlBoard& b) { b.ClearLogs(); });
}

void InjectFault(const qv::sim::BoardFault& fault) {
  WithBoard([&](qv::sim::ControlBoard& b) { b.InjectFault(fault); });
}

void InjectWrongSum(int times) {
  WithBoard([&](qv::sim::ControlBoard& b) {
    if (b.Chip()) {
      b.Chip()->CorruptSums(times);
    }
  });
}

std::vector<BYTE> ReadFlash() {
  std::vector<BYTE> out;
  WithBoard([&](qv::sim::ControlBoard& b) {
    if (b.Chip()) {
      out = b.Chip()->Flash();
    }
  });
  return out;
}

bool WriteFlash(u32 address, const std::vector<BYTE>& bytes) {
  bool done = false;
  WithBoard([&](qv::sim::ControlBoard& b) {
    if (!b.Chip()) {
      return;
    }
    std::vector<BYTE>& flash = b.Chip()->Flash();
    // address is checked first so that flash.size() - address cannot wrap. Example: with 1024
    // bytes of flash at address 1000, 24 bytes fit and 25 do not.
    if (address <= flash.size() && bytes.size() <= flash.size() - address) {
      std::copy(bytes.begin(), bytes.end(), flash.begin() + address);
      done = true;
    }
  });
  return done;
}

bool ChipInIspMode() {
  bool isp = false;
  WithBoard([&](qv::sim::ControlBoard& b) { isp = b.Chip() && b.Chip()->InIspMode(); });
  return isp;
}

qv::sim::BoardSettings Settings() {
  qv::sim::BoardSettings out;
  WithBoard([&](qv::sim::ControlBoard& b) { out = b.Settings(); });
  return out;
}

void SetDeviceChangeSink(DeviceChangeSink sink) {
  std::lock_guard<std::mutex> guard(Lib().lock);
  Lib().sink = std::move(sink);
}

void* RegisteredWindow() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return Lib().hwnd;
}

std::array<HANDLE, 2> RegisteredEvents() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return Lib().events;
}

}  // namespace ostrelusb

using ostrelusb::OnOpenBoard;
using qv::sim::ControlBoard;

extern "C" {

// At most one board: the count is 1 when plugged, else 0.
unsigned char QV_GetNumDevices(unsigned int* count) {
  if (!count) {
    return QV_ERR_BAD_ARGUMENT;
  }
  *count = ostrelusb::IsPlugged() ? 1 : 0;
  return QV_OK;
}

unsigned char QV_OpenDevice(unsigned int index, QV_HANDLE* handle) {
  if (!handle) {
    return QV_ERR_BAD_ARGUMENT;
  }
  auto& lib = ostrelusb::Lib();
  std::lock_guard<std::mutex> guard(lib.lock);
  // Index 0 is the only board.
  if (!lib.plugged || index != 0) {
    return QV_ERR_NOT_FOUND;
  }
  // Opening an already open board keeps the generation, so every caller holds the same token; each
  // open is still logged.
  if (!lib.open) {
    lib.open = true;
    ++lib.generation;
  }
  lib.board.LogCall({"QV_OpenDevice", {static_cast<int>(index)}});
  *handle = lib.Token();
  return QV_OK;
}

unsigned char QV_CloseDevice(QV_HANDLE handle) {
  auto& lib = ostrelusb::Lib();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.Valid(handle)) {
    return QV_ERR_BAD_HANDLE;
  }
  lib.open = false;
  lib.board.LogCall({"QV_CloseDevice", {}});
  return QV_OK;
}

unsigned char QV_SetInterface(QV_HANDLE handle, unsigned char bus) {
  return ostrelusb::Status(OnOpenBoard(handle, [&](ControlBoard& b) {
    b.LogCall({"QV_SetInterface", {bus}});
    // The call is logged before the check, so a rejected bus still appears in Calls().
    if (bus != 0) {
      return QV_ERR_BAD_ARGUMENT;
    }
    b.Settings().interface = bus;
    return QV_OK;
  }));
}

unsigned char QV_SetSlaveAddr(QV_HANDLE handle, unsigned char address) {
  return ostrelusb::Status(OnOpenBoard(handle, [&](ControlBoard& b) {
    b.LogCall({"QV_SetSlaveAddr", {address}});
    // Only 7-bit addresses (0 to 0x7F) are accepted; the call is logged even when rejected.
    if (address > 0x7F) {
      return QV_ERR_BAD_ARGUMENT;
    }
    b.Settings().slaveAddr = address;
    return QV_OK;
  }));
}

unsigned char QV_Set_IIC_ByteDelay(QV_HANDLE handle, unsigned char delay) {
  return ostrelusb::StoreSetting(handle, {"QV_Set_IIC_ByteDelay", {delay}}, &qv::sim::BoardSettings::byteDelay, delay);
}

unsigned char QV_I2C_Conf(QV_HANDLE handle, unsigned char conf) {
  return ostrelusb::StoreSetting(handle, {"QV_I2C_Conf", {conf}}, &qv::sim::BoardSettings::i2cConf, conf);
}

unsigned char QV_SetBoardVCC_Ctrl(QV_HANDLE handle, unsigned char code) {
  return ostrelusb::StoreSetting(handle, {"QV_SetBoardVCC_Ctrl", {code}}, &qv::sim::BoardSettings::vccCode, code);
}

unsigned char QV_SetBoardIOVCC_Ctrl(QV_HANDLE handle, unsigned char code, unsigned char reserved1,
                                    unsigned char reserved2) {
  return ostrelusb::StoreSetting(handle, {"QV_SetBoardIOVCC_Ctrl", {code, reserved1, reserved2}},
                                 &qv::sim::BoardSettings::ioVccCode, code);
}

unsigned char QV_Board_IO_Ctrl(QV_HANDLE handle, unsigned char level, unsigned char line,
                               unsigned char output) {
  return ostrelusb::Status(OnOpenBoard(handle, [&](ControlBoard& b) {
    // A wrong line or output is refused before the board sees the call; level is passed to
    // SetIoLine unchecked, and its status is returned.
    if (line != 1 || output != 1) {
      return QV_ERR_BAD_ARGUMENT;
    }
    return b.SetIoLine(level);
  }));
}

int QV_IIC_IO(QV_HANDLE handle, const unsigned char* writeBuffer, unsigned int writeCount,
              unsigned char* readBuffer, unsigned int readCount) {
  // Returned without narrowing, so an injected negative code reaches the caller as given.
  return OnOpenBoard(handle, [&](ControlBoard& b) {
    return b.Transfer(writeBuffer, writeCount, readBuffer, readCount);
  });
}

void RegisterNotification(void* hwnd, struct QvKernelHandle* const* events) {
  auto& lib = ostrelusb::Lib();
  std::lock_guard<std::mutex> guard(lib.lock);
  lib.hwnd = hwnd;
  // A null events pointer stores two null handles; otherwise exactly two entries are read from it.
  lib.events = events ? std::array<HANDLE, 2>{events[0], events[1]} : std::array<HANDLE, 2>{};
}

}  // extern "C"
