/*
 * Builds the serial back end or the bridge back end chosen by an IC type's flags, and installs it
 * in the engine's pointers. InstallEngineBackEnd first deletes whatever back ends the engine held.
 * It then sets m_pCOMBase, g_pIcBase, m_pInterface and m_nInterface together, so the three
 * pointers always agree.
 */
#include "isp/back_end_factory.h"

#include "isp/com_base.h"
#include "isp/com_base_k55.h"
#include "isp/com_base_w24a.h"
#include "isp/engine.h"
#include "isp/qv_ic_7t0.h"
#include "isp/qv_ic_base.h"

CCommonInterface* CBackEnd::Interface() const {
  // The serial back end wins when both are set.
  if (com != nullptr) return com;
  return ic;
}

CBackEnd CreateBackEnd(const CBackEndChoice& choice) {
  CBackEnd made;
  if (choice.serial) {
    if (choice.k55) {
      made.com = new CCOMBaseK55();
    } else if (choice.w24a) {
      made.com = new CCOMBaseW24A();
    } else {
      made.com = new CCOMBase();
    }
  } else if (choice.qv7t0) {
    made.ic = new CQvIc7T0(choice.slaveAddress);
  } else if (choice.plainChipTakesAddress) {
    made.ic = new CQvIcBase(choice.slaveAddress);
  } else {
    made.ic = new CQvIcBase();
  }
  return made;
}

void InstallEngineBackEnd(const CBackEnd& made, CEngineContext& engine) {
  DeleteEngineBackEnds(engine);
  engine.m_nInterface = made.com != nullptr ? 0 : 1;
  engine.m_pCOMBase = made.com;
  g_pIcBase = made.ic;
  engine.m_pInterface = made.Interface();
}

void InstallEngineBackEnd(const CBackEnd& made) { InstallEngineBackEnd(made, Engine()); }

void DeleteEngineBackEnds(CEngineContext& engine) {
  CCommonInterface* com = engine.m_pCOMBase;
  CCommonInterface* ic = g_pIcBase;
  CCommonInterface* other = engine.m_pInterface;
  delete com;
  // The comparisons keep a pointer that two fields share from being deleted twice.
  if (ic != com) delete ic;
  if (other != com && other != ic) delete other;
  engine.m_pCOMBase = nullptr;
  engine.m_pInterface = nullptr;
  g_pIcBase = nullptr;
}

void DeleteEngineBackEnds() { DeleteEngineBackEnds(Engine()); }
