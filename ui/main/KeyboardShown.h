#pragma once

// Set while a text entry has called up the on-screen keyboard (the root
// screen keeps it); the live area freezes its beat lamps meanwhile.
extern bool KeyboardShown;
