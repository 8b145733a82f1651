/*
 * Reads the IC type names and each type's preset values from config.ini in the program folder
 * through CConfigIni. It also turns a dialog choice back into a back-end selection.
 */
#include "app/ic_type_list.h"

#include "isp/config_keys.h"
#include "isp/engine.h"

std::vector<CString> SplitIcTypeList(const CString& list) {
  std::vector<CString> items;
  CString rest = list;
  // For example, "A, B,C " gives "A", "B" and then "C " as the untrimmed rest.
  for (int comma = rest.Find(','); comma > 0; comma = rest.Find(',')) {
    CString item = rest.Left(comma);
    items.push_back(item.Trim());
    rest = rest.Mid(comma + 1);
  }
  if (!rest.IsEmpty()) items.push_back(rest);
  return items;
}

std::vector<CString> ReadIcTypeList() {
  return SplitIcTypeList(CConfigIni(Engine().m_szAppDir).Read(cfg::kList));
}

void ApplyIcTypePreset(const CString& icType, IcTypeChoice* choice) {
  const CConfigIni ini(Engine().m_szAppDir);
  choice->icType = icType;
  choice->ramSizeK = ini.Read(cfg::kRam, icType);
  choice->flashSizeK = ini.Read(cfg::kFlash, icType);
  choice->partNo = ini.Read(cfg::kPartNo, icType);
  const CBackEndChoice family = ReadBackEndChoice(icType);
  choice->k55 = family.k55 ? 1 : 0;
  choice->w24a = family.w24a ? 1 : 0;
  choice->interface = family.serial ? 0 : 1;
  choice->qv7t0 = 0;
  if (choice->interface == 1) {
    choice->qv7t0 = family.qv7t0 ? 1 : 0;
    choice->slaveAddress = family.slaveAddress;
  }
}

// Turns the u32 flags back into BOOLs, with any nonzero value counted as set. The interface is COM
// only when it is 0.
CBackEndChoice IcTypeChoice::BackEnd() const {
  CBackEndChoice backEnd;
  backEnd.serial = interface == 0 ? TRUE : FALSE;
  backEnd.k55 = k55 != 0 ? TRUE : FALSE;
  backEnd.w24a = w24a != 0 ? TRUE : FALSE;
  backEnd.qv7t0 = qv7t0 != 0 ? TRUE : FALSE;
  backEnd.slaveAddress = slaveAddress;
  return backEnd;
}
