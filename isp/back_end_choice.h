#pragma once
// Which back end an IC type uses, as the family flags of its section of
// config.ini say. Start-up takes the choice from the IC type dialog (which
// presets it from these readers), the download job from the readers alone.

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

struct CBackEndChoice {
  BOOL serial = TRUE;  // the "COM " flag: the serial port, else the bridge
  BOOL k55 = FALSE;
  BOOL w24a = FALSE;
  BOOL qv7t0 = FALSE;
  // The slave address a USB type's chip is made with. Without one the
  // 128-byte family's chip hands the bridge nothing (the download job sets
  // the address itself once the bridge is open); a 7T0 chip always gets it.
  u8 slaveAddress = 0;
  BOOL plainChipTakesAddress = TRUE;
};

// The IC type's flags in <m_szAppDir>/config.ini; only exactly "TRUE" is TRUE.
BOOL ReadComInterfaceFlag(const CString& section);  // "COM ", default "TRUE"
BOOL ReadUseK55UartIsp(const CString& section);     // "USE_K55_UARTISP", default "FALSE"
BOOL ReadUseW24AUartIsp(const CString& section);    // "USE_W24A_UARTISP", default "FALSE"
BOOL ReadUseQv7T0UsbIsp(const CString& section);    // "USE_QV7T0_USBISP ", default "FALSE"
// HexTextToInt of "SLAVE_ADDRESS" as a byte; the default "0X50" gives 0.
BYTE ReadSlaveAddress(const CString& section);

// All five flags of the IC type's section; the plain chip takes the address.
CBackEndChoice ReadBackEndChoice(const CString& section);
