#pragma once
// Synthesised input through XTest and the state of the pointer and keyboard. Every function
// expects the connection's lock to be held. Without the XTest extension the synthesising
// functions do nothing (the events are lost, as any refused event is).

#include <X11/Xlib.h>

#include "platform/Desktop.h"
#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

bool HasXTest(XConnection& conn);

void FakeMotion(XConnection& conn, int x, int y);
// `button` names the physical button; the server maps it as it maps the real mouse, so a press of
// the right button is a logical button 1 press for a user with swapped buttons.
void FakeButton(XConnection& conn, MouseButton button, bool press);
void FakeKey(XConnection& conn, Key key, bool press);

Point QueryPointerPosition(XConnection& conn);
bool PhysicalButtonDown(XConnection& conn, MouseButton button);
// Swapped when physical button 1 produces logical button 3.
bool PointerButtonsSwapped(XConnection& conn);
bool ControlKeyDown(XConnection& conn);

}  // namespace tavrin::x11
