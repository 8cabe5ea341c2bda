#include "ui/KeyboardShown.h"

// Process-wide flag shared through the header; false until some code sets it.
bool KeyboardShown = false;
