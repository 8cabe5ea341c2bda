#pragma once

#include <cstdint>
#include <string>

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
