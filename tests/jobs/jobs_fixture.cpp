/*
 * Implements the shared test peers declared in the header. RecordingEngine fills its engine fields
 * for a serial run that reads its program folder. RecordingOwner keeps every post and the counts
 * of enable, repaint and close calls under one mutex, and its condition variable wakes WaitEnabled
 * on each enable. ProgramFolder writes config.ini when it is built, and the free helpers map a
 * chip family to its config section, simulated chip, back end and image file.
 */
#include "tests/jobs/jobs_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "isp/back_end_factory.h"
#include "isp/com_base_k55.h"
#include "isp/com_base_w24a.h"
#include "sim/uart_generic_chip.h"
#include "sim/uart_k55_chip.h"
#include "sim/uart_w24a_chip.h"

namespace jobs_test {

RecordingEngine::RecordingEngine(const std::string& folder) {
  // snprintf truncates a folder longer than m_szAppDir instead of overrunning it.
  std::snprintf(m_szAppDir, sizeof m_szAppDir, "%s", folder.c_str());
  m_nInterface = 0;
  m_nComPort = 7;
  m_nBaudRate = 115200;
  m_nEntryMethod = TIMEOUT_ENTRY_METHOD;
}

RecordingEngine::~RecordingEngine() { DeleteEngineBackEnds(); }

void RecordingOwner::PostProgress(WPARAM stage, LPARAM value) {
  {
    std::lock_guard<std::mutex> lock(m_);
    posts_.emplace_back(stage, value);
  }
  // The callback runs after the lock is released, so it may call Posts() or Codes() without
  // deadlocking on the non-recursive mutex.
  if (onPost) onPost(stage, value);
}

void RecordingOwner::EnableOwner() {
  {
    std::lock_guard<std::mutex> lock(m_);
    ++enabled_;
  }
  // The count is raised under the lock before notifying, and the wait's predicate reads it under
  // the same lock, so an enable that lands before the wait starts is not lost.
  cv_.notify_all();
}

void RecordingOwner::RepaintViews() {
  std::lock_guard<std::mutex> lock(m_);
  ++repainted_;
}

void RecordingOwner::ShowCloseButton() {
  std::lock_guard<std::mutex> lock(m_);
  ++closeShown_;
}

Stages RecordingOwner::Posts() const {
  std::lock_guard<std::mutex> lock(m_);
  return posts_;
}

std::vector<WPARAM> RecordingOwner::Codes() const {
  std::vector<WPARAM> codes;
  // The codes come from one snapshot, since Posts() takes the lock once and returns a copy.
  for (const Stage& s : Posts()) codes.push_back(s.first);
  return codes;
}

int RecordingOwner::Enabled() const {
  std::lock_guard<std::mutex> lock(m_);
  return enabled_;
}

int RecordingOwner::Repainted() const {
  std::lock_guard<std::mutex> lock(m_);
  return repainted_;
}

int RecordingOwner::CloseShown() const {
  std::lock_guard<std::mutex> lock(m_);
  return closeShown_;
}

// Returns false only if the 60 s bound passes before enabled_ reaches count.
bool RecordingOwner::WaitEnabled(int count) const {
  std::unique_lock<std::mutex> lock(m_);
  // A bound for a wedged job, not a measurement.
  return cv_.wait_for(lock, std::chrono::seconds(60), [&] { return enabled_ >= count; });
}

// Each section is one IC type; LIST names all five, and lines end in CRLF.
const char kConfigIni[] =
    "[ICTYPELIST]\r\nLIST=GEN,W24,K55,I2C128,T7T0\r\n"
    "[GEN]\r\nRAM=4\r\nFLASH=64\r\n"
    "[W24]\r\nRAM=8\r\nFLASH=128\r\nUSE_W24A_UARTISP=TRUE\r\n"
    "[K55]\r\nRAM=2\r\nFLASH=64\r\nUSE_K55_UARTISP=TRUE\r\nUSE_W24A_UARTISP=TRUE\r\n"
    "[I2C128]\r\nFLASH=64\r\nCOM =FALSE\r\n"
    "[T7T0]\r\nFLASH=64\r\nCOM =FALSE\r\nUSE_QV7T0_USBISP =TRUE\r\nSLAVE_ADDRESS=5D\r\n";

const char* IcTypeOf(Serial family) {
  switch (family) {
    case Serial::kGeneric: return "GEN";
    case Serial::kW24A: return "W24";
    case Serial::kK55: return "K55";
  }
  // Reached only for a value outside the enum.
  return "";
}

// Every value other than kPage128 maps to T7T0.
const char* IcTypeOf(I2c family) { return family == I2c::kPage128 ? "I2C128" : "T7T0"; }

ProgramFolder::ProgramFolder() { WriteConfig(kConfigIni); }

std::string ProgramFolder::WriteFile(const std::string& name, const Bytes& bytes) const {
  const std::string path = File(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // If fopen fails, nothing is written and the path is still returned.
  if (f != nullptr) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

void ProgramFolder::WriteConfig(const std::string& text) const {
  WriteFile("config.ini", Bytes(text.begin(), text.end()));
}

std::unique_ptr<qv::sim::UartChip> MakeChip(Serial family) {
  switch (family) {
    case Serial::kGeneric: return std::make_unique<qv::sim::UartGenericChip>();
    case Serial::kW24A: return std::make_unique<qv::sim::UartW24aChip>();
    case Serial::kK55: return std::make_unique<qv::sim::UartK55Chip>();
  }
  return nullptr;
}

// The caller owns the returned back end, and a value outside the enum gives nullptr.
CCOMBase* MakeBackEnd(Serial family, std::unique_ptr<qv::ISerialPort> port) {
  switch (family) {
    case Serial::kGeneric: return new CCOMBase(std::move(port));
    case Serial::kW24A: return new CCOMBaseW24A(std::move(port));
    case Serial::kK55: return new CCOMBaseK55(std::move(port));
  }
  return nullptr;
}

Bytes Head(const Bytes& bytes, std::size_t n) {
  // n is clamped to the size, so Head of a 20-byte image with n = 128 returns all 20 bytes.
  return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(n, bytes.size())));
}

Bytes ImageFile(Serial family, const Bytes& image) {
  Bytes file = image;
  // K55 types keep 768 unprogrammed bytes at the end of the file.
  if (family == Serial::kK55) file.resize(file.size() + 0x300, 0xEE);
  return file;
}

}  // namespace jobs_test
