#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "engine/personality/FixtureVocabulary.h"

#include <string>

// What an attribute shows when no source drives it. Types without a
// default (Lamp on/off, Reset, Parked and anything above 59) leave the value
// as the caller passed it. The fixture class plays no part yet.
void GetDefaultUnitValue(FixtureClass fixtureClass, UnitType type, CValue& value);

// The value that shows a fixture at full output when the name is
// "highlight" (case ignored), else the default value.
void GetHighlightUnitValue(const std::string& name, FixtureClass fixtureClass, UnitType type, CValue& value);
