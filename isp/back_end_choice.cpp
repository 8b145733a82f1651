/*
 * Reads one IC type's back-end flags and its slave address from config.ini in the engine's
 * application directory. Each reader builds its own CConfigIni and reads one key of the given
 * section. ReadBackEndChoice gathers all of them into a CBackEndChoice, leaving
 * plainChipTakesAddress at its default.
 */
#include "isp/back_end_choice.h"

#include "isp/config_keys.h"
#include "isp/engine.h"

namespace {

CString ReadTypeKey(const ConfigTextKey& key, const CString& section) {
  return CConfigIni(Engine().m_szAppDir).Read(key, section);
}

}  // namespace

BOOL ReadComInterfaceFlag(const CString& section) { return IsExactTrue(ReadTypeKey(cfg::kCom, section)); }

BOOL ReadUseK55UartIsp(const CString& section) {
  return IsExactTrue(ReadTypeKey(cfg::kUseK55UartIsp, section));
}

BOOL ReadUseW24AUartIsp(const CString& section) {
  return IsExactTrue(ReadTypeKey(cfg::kUseW24AUartIsp, section));
}

BOOL ReadUseQv7T0UsbIsp(const CString& section) {
  return IsExactTrue(ReadTypeKey(cfg::kUseQv7T0UsbIsp, section));
}

BYTE ReadSlaveAddress(const CString& section) {
  // The hex text is converted and then cut to its low byte.
  return static_cast<BYTE>(HexTextToInt(ReadTypeKey(cfg::kSlaveAddress, section)));
}

CBackEndChoice ReadBackEndChoice(const CString& section) {
  CBackEndChoice choice;
  choice.serial = ReadComInterfaceFlag(section);
  choice.k55 = ReadUseK55UartIsp(section);
  choice.w24a = ReadUseW24AUartIsp(section);
  choice.qv7t0 = ReadUseQv7T0UsbIsp(section);
  choice.slaveAddress = ReadSlaveAddress(section);
  return choice;
}
