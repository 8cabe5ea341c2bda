#pragma once

#include <string>

// The text a widget shows for what its owner passed to a text setter: with
// translate, the phrase in the current language (upper-cased on request);
// with upper-case alone, the text with every letter upper-cased. Without a
// language manager a phrase stays as it is.
//
// Every literal passed with translate set must be a phrase of the shipped
// "english.xml": a test reads the interface's sources and checks it, since a
// missing phrase logs a line at every lookup.
std::string WidgetText(const std::string& text, bool translate, bool upperCase);

// Every byte a-z becomes A-Z; other bytes (and so every byte of a multi-byte
// character) stay.
std::string UpperCaseText(const std::string& text);
