#pragma once
// A control's accessible object as the system makes it, with the name that the layout gives the
// control: what MSAA clients (screen readers) get when they ask the control through WM_GETOBJECT.
// The system names an edit by the static label created before it and a combo box by its text;
// the result edit, the year list and the edits' captions (which end in " :") need names of their
// own, and the unit's raised "3" is reported invisible so that the unit reads as one "m³".

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace strivan {

// The answer to WM_GETOBJECT(wParam, OBJID_CLIENT) for `control`: its standard client object
// named `name`, or, when `spoken` is false, reported invisible and without a name. 0 when the
// system could not make the object; the control's own window procedure answers then.
LRESULT NamedClientObject(HWND control, const std::wstring& name, bool spoken, WPARAM wParam);

}  // namespace strivan
