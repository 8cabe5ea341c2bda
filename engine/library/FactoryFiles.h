#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

class CVersionFile;

// A library folder with factory data ("Colours", "Languages") has the
// sub-folders "Factory" and "User" and a "version.txt". These helpers fill
// "Factory" again from the program's shipped folder; "User" belongs to the
// operator and is only created when missing.

// Whether a folder can be trusted for removing files: a known, absolute
// path. An empty or relative path would resolve against whatever the
// working folder happens to be.
bool IsKnownFolder(const boost::filesystem::path& folder);

// Empties "<folder>/Factory" and copies every "*.xml" of shipped into it,
// creating "<folder>" and "<folder>/User" when missing. The version file
// is written only when every step and every copy succeeded, so an
// interrupted install is tried again at the next start. Nothing is removed
// when either folder is unknown or the shipped folder does not exist. Every
// failure is logged under logSource; false when anything failed or the
// install was skipped.
bool InstallFactoryFiles(const boost::filesystem::path& folder, const boost::filesystem::path& shipped,
                         CVersionFile& versionFile, const std::string& logSource);
