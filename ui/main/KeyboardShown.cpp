/*
 * Defines the shared flag for whether the on-screen keyboard is up; it starts false.
 */
#include "ui/main/KeyboardShown.h"

bool KeyboardShown = false;
