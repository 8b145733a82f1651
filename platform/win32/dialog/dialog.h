#pragma once
// The dialog manager: dialogs created from templates, the modal loop, the
// default dialog procedure with IsDialogMessage (Tab, arrows in a group,
// Enter, Esc, mnemonics), the default push button; and the framework's
// CDialog, CDialogEx and data exchange over it.

#include "platform/win32/cwnd.h"
#include "platform/win32/dialog/dialog_template.h"

// The window class of dialogs.
inline constexpr const char* WC_DIALOG = "#32770";

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr WORD DC_HASDEFID = 0x534B;

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Runs a dialog from a template the caller made (at run time) modally: the
// owner is disabled, posts and sends are served, and the call returns
// EndDialog's result once the dialog is destroyed; -1 when it could not be
// created.
INT_PTR DialogBoxIndirectParamA(const qv::win32::DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
// Ends a modal dialog (its loop returns `result`) or hides a modeless one.
// Safe from a handler of any message, and from another thread (carried to
// the dialog's); FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// TRUE when msg was a dialog's key (Tab, arrows, Enter, Esc, a mnemonic) and
// is handled; the caller must then not dispatch it.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// The base units of a font on the screen ("MS Shell Dlg" 8 gives 6 x 13):
// its average character width (the 52 Latin letters) and height, as Windows
// measures them. Dialog units are x * base.cx / 4, y * base.cy / 8.
SIZE GetDialogBaseUnitsOf(HFONT font);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

class CDialog;

// Data exchange: m_bSaveAndValidate is TRUE from the controls to the members.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // Set by a DDX_ function that could not bind its control.
  BOOL m_bFailed = FALSE;
};

// Binds the member object to the template control of that id (its messages
// then go through the object's map first). Done once: a later exchange only
// checks the binding.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  ~CDialog() override;

  // A modeless dialog (a page: a WS_CHILD template inside parent).
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  using CWnd::Create;
  // Runs the dialog modally; IDOK, IDCANCEL or EndDialog's value; -1 when the
  // template is missing.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Calls DoDataExchange; FALSE when an exchange failed.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // IsDialogMessage for the dialog's keys.
  BOOL PreTranslateMessage(MSG* msg) override;
  // WM_INITDIALOG to OnInitDialog; WM_COMMAND IDOK and IDCANCEL that the map
  // does not take to OnOK and OnCancel.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDTemplate = 0;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  // The binding of member objects to controls and value exchange; called by
  // UpdateData (FALSE from OnInitDialog).
  virtual void DoDataExchange(CDataExchange*) {}
};

// The framework's extended dialog; what the tool's dialogs derive from.
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)

 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};
