#pragma once

#include <cstdint>
#include <string>

class CVersion;

// Which of the maker's applications the running executable is.
typedef int32_t ApplicationKind;
const ApplicationKind kApplicationTavrik = 1;
const ApplicationKind kApplicationUnknown = 24;

std::string ApplicationKindToText(ApplicationKind kind);
// The first kind whose text equals the given one ignoring letter case;
// kApplicationUnknown when none does.
ApplicationKind TextToApplicationKind(const std::string& text);
// The folder name of the brand the kind belongs to.
std::string GetBrandNameOfKind(ApplicationKind kind);
// The support web address of the kind's brand.
std::string GetWebAddressOfKind(ApplicationKind kind);

typedef int32_t OperatingSystem;
const OperatingSystem kOperatingSystemLinux = 2;
std::string OperatingSystemToText(OperatingSystem system);

// The running program's kind and version: set once by the application
// object, read by everything that writes them into files and replies.
// Until then the kind is Unknown and the version 0.0.0.
void SetProgramIdentity(ApplicationKind kind, const CVersion& version);
ApplicationKind GetProgramKind();
std::string GetProgramKindName();
CVersion GetProgramVersion();
