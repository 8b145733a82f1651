#pragma once
// The back end of an IC type, made from its family flags: for a serial type
// K55 before W24A before the generic protocol, for a USB type 7T0 before the
// 128-byte family; and the engine's back end, installed in its pointers and
// torn down.

#include "isp/back_end_choice.h"
#include "platform/core/wintypes.h"

class CCommonInterface;
class CCOMBase;
class CEngineContext;
class CQvIcBase;

// Which of the engine's pointers a new back end goes to; the other is null.
struct CBackEnd {
  CCOMBase* com = nullptr;
  CQvIcBase* ic = nullptr;
  CCommonInterface* Interface() const;
};

// A new back end for the choice, owned by the caller.
CBackEnd CreateBackEnd(const CBackEndChoice& choice);

// Deletes the back ends the engine held and gives it made, which it owns
// from here on: m_pCOMBase or g_pIcBase, m_pInterface, and m_nInterface (0
// for a serial back end, 1 for one over the bridge).
void InstallEngineBackEnd(const CBackEnd& made, CEngineContext& engine);
void InstallEngineBackEnd(const CBackEnd& made);  // the engine in force

// Deletes the engine's back ends, the serial one first (each once:
// m_pInterface is one of the others), and clears the three pointers.
void DeleteEngineBackEnds(CEngineContext& engine);
void DeleteEngineBackEnds();  // the engine in force
