/*
 * Carries out the W24A loader's commands on top of the shared frame layer. Six command codes each
 * get a 6-byte status reply, and any other code gets no answer. Erase and write need a prepare and
 * then an unlock; finish or a new handshake clears both. Device addresses become flash offsets by
 * subtracting kFlashBase, and the image check runs a bitwise CRC over the flash and compares it
 * with the host's value.
 */
#include "sim/uart_w24a_chip.h"

namespace qv::sim {

namespace {

constexpr BYTE kPrepare = 0x19;
constexpr BYTE kUnlock = 0x17;
constexpr BYTE kFinish = 0x18;
constexpr BYTE kErasePage = 0x12;
constexpr BYTE kWrite = 0x13;
constexpr BYTE kImageCrc = 0x16;
constexpr BYTE kPrepared = 0x00;
constexpr std::size_t kChunkBytes = 128;

}  // namespace

UartW24aChip::UartW24aChip(std::size_t flashSize) : UartChip(flashSize, kPageBytes) {}

u32 UartW24aChip::Crc32(const BYTE* data, std::size_t length) {
  u32 crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    // Bits go in most significant first and are compared with the register's top bit before the
    // shift; the polynomial is XORed in only when they differ. Empty input returns 0xFFFFFFFF
    // unchanged.
    for (int bit = 7; bit >= 0; --bit) {
      const bool in = ((data[i] >> bit) & 1) != 0;
      const bool top = (crc & 0x80000000u) != 0;
      crc <<= 1;
      if (in != top) {
        crc ^= 0x04C11DB7u;
      }
    }
  }
  return crc;
}

std::vector<BYTE> UartW24aChip::HandshakeAnswer(BYTE b, bool* synced) { return AnswerSyncHandshake(b, synced); }

void UartW24aChip::OnNewSession() {
  m_bPrepared = false;
  m_bUnlocked = false;
}

void UartW24aChip::OnCommand(BYTE command, const BYTE* payload, BYTE n) {
  switch (command) {
    case kPrepare:
    case kUnlock:
    case kFinish:
    case kErasePage:
    case kWrite:
    case kImageCrc:
      ReplyStatus(command, Execute(command, payload, n));
      return;
    default:
      return;  // not a command of this boot loader: no answer
  }
}

BYTE UartW24aChip::Execute(BYTE command, const BYTE* payload, BYTE n) {
  switch (command) {
    case kPrepare:
      m_bPrepared = true;
      return kPrepared;
    case kUnlock:
      // Unlock holds only if prepare came earlier in the session. An unlock without prepare leaves
      // the chip locked, and a repeated unlock after prepare succeeds again.
      m_bUnlocked = m_bPrepared;
      return m_bUnlocked ? kUartAck : kUartStatusRefused;
    case kFinish:
      m_bPrepared = false;
      m_bUnlocked = false;
      return kUartAck;
    case kErasePage:
      // The payload must be exactly the 4-byte little-endian address.
      return n == 4 && m_bUnlocked ? ErasePage(payload) : kUartStatusRefused;
    case kWrite:
      // The payload is a 4-byte address followed by one 128-byte chunk, so n must be 132.
      return n == 4 + kChunkBytes && m_bUnlocked ? WriteChunk(payload) : kUartStatusRefused;
    default:
      // Only kImageCrc reaches here, because OnCommand filters the codes. It needs no unlock, and
      // its 12 bytes are the start address, the last word's address and the expected CRC.
      return n == 12 ? CheckCrc(payload) : kUartStatusRefused;
  }
}

bool UartW24aChip::Offset(u32 deviceAddress, std::size_t length, std::size_t* offset) const {
  // The test against the base comes first so that the subtraction cannot wrap. For example,
  // 0x90400 gives offset 0x400.
  if (deviceAddress < kFlashBase || !InFlash(deviceAddress - kFlashBase, length)) {
    return false;
  }
  *offset = deviceAddress - kFlashBase;
  return true;
}

BYTE UartW24aChip::ErasePage(const BYTE* payload) {
  std::size_t offset = 0;
  if (!Offset(ReadLittleEndian32(payload), 1, &offset)) {
    return kUartStatusRefused;
  }
  // Rounds down to the page start, so offset 0x5FF gives 0x400. The second check refuses a last
  // page that the flash size does not fully contain.
  const std::size_t page = offset / kPageBytes * kPageBytes;
  if (!InFlash(page, kPageBytes)) {
    return kUartStatusRefused;
  }
  Erase(page, kPageBytes);
  return kUartAck;
}

BYTE UartW24aChip::WriteChunk(const BYTE* payload) {
  std::size_t offset = 0;
  if (!Offset(ReadLittleEndian32(payload), kChunkBytes, &offset)) {
    return kUartStatusRefused;
  }
  // Program only clears bits, so a chunk written over unerased data is ANDed with it.
  Program(offset, payload + 4, kChunkBytes);
  return kUartAck;
}

BYTE UartW24aChip::CheckCrc(const BYTE* payload) {
  const u32 start = ReadLittleEndian32(payload);
  const u32 lastWord = ReadLittleEndian32(payload + 4);
  std::size_t offset = 0;
  // lastWord addresses the final word, so its 4 bytes count: start 0x90000 and lastWord 0x900FC
  // give 0x100 bytes. A lastWord below start is refused before the subtraction.
  if (lastWord < start || !Offset(start, lastWord - start + 4u, &offset)) {
    return kUartStatusRefused;
  }
  const u32 crc = Crc32(Flash().data() + offset, lastWord - start + 4u);
  return crc == ReadLittleEndian32(payload + 8) ? kUartMatch : kUartMismatch;
}

}  // namespace qv::sim
