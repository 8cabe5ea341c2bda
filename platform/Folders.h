#pragma once

#include <boost/filesystem/path.hpp>

// The three process-wide folders: the executable's folder with the shipped
// resources, the application's own data folder, and the brand's common one.
boost::filesystem::path& ApplicationDirectory();
boost::filesystem::path& DataDirectory();
boost::filesystem::path& CommonDataDirectory();
