/*
 * Simulates a UART boot loader's device side. Until it is synced, each byte goes to the handshake.
 * After that, bytes are framed as 55 AA, command, length n, n payload bytes, the checksum, then
 * the family's extra bytes. A whole frame goes to the observer, then HandleFrame. HandleFrame
 * answers a bad checksum, then a forced status, and otherwise hands the frame to the family's
 * OnCommand. Replies reach the sink through Reply. Program and Erase change flash and bump a
 * generation counter.
 */
#include "sim/uart_chip.h"

namespace qv::sim {

UartChip::UartChip(std::size_t flashSize, std::size_t pageSize)
    : m_flash(flashSize, 0xFF), m_nPageSize(pageSize) {}

void UartChip::Receive(const BYTE* data, std::size_t size) {
  if (m_bSilent) {
    return;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (m_bSynced) {
      ReceiveByte(data[i]);
    } else {
      Handshake(data[i]);
    }
  }
}

// A partial frame is dropped on idle. A lone 55 while synced restarts the handshake as if it were
// the first 55.
void UartChip::LineIdle() {
  const bool loneSync = m_frame.size() == 1 && m_frame[0] == 0x55;
  m_frame.clear();
  if (loneSync && m_bSynced && !m_bSilent) {
    m_bSynced = false;
    Handshake(0x55);
  }
}

void UartChip::Handshake(BYTE b) {
  if (b == 0x55) {
    OnNewSession();
  }
  bool synced = false;
  std::vector<BYTE> answer = HandshakeAnswer(b, &synced);
  if (!answer.empty()) {
    if (!m_chatter.empty() && m_sink) {
      m_sink(m_chatter.data(), m_chatter.size());
    }
    Reply(answer);
  }
  // Any byte that does not complete the sync leaves the chip unsynced.
  m_bSynced = synced;
}

void UartChip::ReceiveByte(BYTE b) {
  // Resynchronise on the 55 AA header: anything else before it is dropped.
  if (m_frame.empty() && b != 0x55) {
    return;
  }
  // With 55 55 AA, the second 55 becomes the new start.
  if (m_frame.size() == 1 && b != 0xAA) {
    m_frame.clear();
    if (b == 0x55) {
      m_frame.push_back(b);
    }
    return;
  }
  m_frame.push_back(b);
  if (m_frame.size() < 4) {
    return;
  }
  const BYTE n = m_frame[3];
  // For n = 4 and no extra bytes, the frame is 4 + 4 + 0 + 1 = 9 bytes.
  const std::size_t total = 4u + n + ExtraBytes(m_frame[2], n) + 1u;
  if (m_frame.size() < total) {
    return;
  }
  std::vector<BYTE> frame;
  // m_frame is emptied before the frame is observed and handled.
  frame.swap(m_frame);
  if (m_observer) {
    m_observer(frame);
  }
  HandleFrame(frame);
}

void UartChip::HandleFrame(const std::vector<BYTE>& frame) {
  const BYTE command = frame[2];
  if (!FrameIsWhole(frame)) {
    AnswerBrokenFrame(command);
    return;
  }
  // A forced status wins over the command, but not over a broken frame.
  const auto forced = m_statusFor.find(command);
  if (forced != m_statusFor.end()) {
    AnswerStatus(command, static_cast<BYTE>(forced->second));
    return;
  }
  OnCommand(command, frame.data() + 4, frame[3]);
}

bool UartChip::FrameIsWhole(const std::vector<BYTE>& frame) const {
  const BYTE n = frame[3];
  // The sum covers command, length and payload (2 + n bytes). The extra bytes after the checksum
  // are not in it.
  return FrameChecksum(FrameChecksumMode(), frame.data() + 2, 2u + n) == frame[4u + n];
}

// Mode 0 XORs from 0xFF; any other mode adds bytes mod 256. For 01 02 that gives FC or 03.
BYTE UartChip::FrameChecksum(u32 mode, const BYTE* body, std::size_t length) {
  BYTE x = 0xFF;
  BYTE sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    x = static_cast<BYTE>(x ^ body[i]);
    sum = static_cast<BYTE>(sum + body[i]);
  }
  return mode == 0 ? x : sum;
}

void UartChip::SetStatusFor(BYTE command, int status) {
  // A negative status removes the override.
  if (status < 0) {
    m_statusFor.erase(command);
  } else {
    m_statusFor[command] = status;
  }
}

void UartChip::Reply(const std::vector<BYTE>& bytes) {
  if (m_bSilent || !m_sink) {
    return;
  }
  // Queued garbage is sent once, ahead of the next reply.
  if (!m_garbage.empty()) {
    std::vector<BYTE> garbage;
    garbage.swap(m_garbage);
    m_sink(garbage.data(), garbage.size());
  }
  m_sink(bytes.data(), bytes.size());
}

void UartChip::ReplyStatus(BYTE command, BYTE status) {
  // Always the XOR form: command 10, status 00 gives FF^10^01^00 = EE.
  Reply({0x55, 0xAA, command, 0x01, status, static_cast<BYTE>(0xFF ^ command ^ 0x01 ^ status)});
}

std::vector<BYTE> UartChip::AnswerSyncHandshake(BYTE b, bool* synced) {
  if (b == 0x55) {
    return {0xA2};
  }
  if (b == 0xA1) {
    *synced = true;
    return {0xA3};
  }
  return {};
}

void UartChip::Program(std::size_t offset, const BYTE* data, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // AND only clears bits: FF & 3C = 3C, then & F0 = 30. Only Erase sets them back.
    m_flash[offset + i] &= data[i];
  }
  // A worn page: its first programmed byte does not take its value.
  if (length > 0 && m_corruptPages.count(offset / m_nPageSize) != 0) {
    m_flash[offset] ^= 0x01;
  }
  ++m_nGeneration;
}

void UartChip::Erase(std::size_t offset, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    m_flash[offset + i] = 0xFF;
  }
  ++m_nGeneration;
}

// 12 34 gives 0x1234.
u32 ReadBigEndian16(const BYTE* p) { return (static_cast<u32>(p[0]) << 8) | p[1]; }

u32 ReadLittleEndian32(const BYTE* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}

}  // namespace qv::sim
