#pragma once

// Where the tests and the fuzz harnesses find the project's files and the
// program under test. The paths are compiled into one small file of the
// build folder (TestPaths.cpp, written by CMake), not into every test, so
// that a clone at another path finds every test in the compiler cache. The
// build includes this header in every test and harness.
const char* TavrikTestDataFolder();
const char* TavrikSourceFolder();
const char* TavrikProgram();
const char* TavrikResourceGenerator();

#define TAVRIK_TEST_DATA TavrikTestDataFolder()
#define TAVRIK_SOURCE_DIR TavrikSourceFolder()
#define TAVRIK_EXE TavrikProgram()
#define TAVRIK_RESGEN TavrikResourceGenerator()
