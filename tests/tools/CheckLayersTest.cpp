/*
 * Runs tools/check-layers.sh against a throwaway source tree and checks its verdict on includes
 * between layers. The fixture copies the real layer table into the tree's tools folder before any
 * test writes sources, so the checker judges them by the shipped rules. Each test then writes
 * headers and sources with Write and calls Run, which returns the exit status and collects
 * everything the checker printed.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace fs = boost::filesystem;

namespace
{
// A small tree with the real layer table and the checker, where the test
// writes the sources.
class CheckLayers : public ::testing::Test
{
protected:
    CheckLayers()
    {
        // Without this copy the tree would have no layer table, and the tests rely on the shipped
        // one rather than one of their own.
        fs::create_directories(tree.Path() / "tools");
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tools" / "layers.txt", tree.Path() / "tools" / "layers.txt");
    }
    void Write(const std::string& name, const std::string& text)
    {
        const fs::path file = tree.Path() / name;
        // Names such as engine/patch/C.cpp need their folders made first; a folder that already
        // exists is no error.
        fs::create_directories(file.parent_path());
        std::ofstream(file.string()) << text;
    }
    // The checker's exit status and what it printed.
    int Run(std::string& output)
    {
        // 2>&1 sends the checker's errors into the same pipe, so output holds what it wrote to
        // either stream.
        const std::string command = std::string(TAVRIK_SOURCE_DIR) + "/tools/check-layers.sh '" +
                                    tree.Path().string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
        {
            return -1;
        }
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), pipe))
        {
            output += buffer;
        }
        const int status = pclose(pipe);
        // A checker killed by a signal also gives -1, so a crash never reads as a pass (0) or a
        // failure (1).
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    CTempFolder tree;
};
} // namespace

TEST_F(CheckLayers, IncludesOfTheSameOrALowerLayerPass)
{
    Write("util/A.h", "#pragma once\n");
    Write("engine/core/B.h", "#pragma once\n#include \"util/A.h\"\n#include <string>\n");
    Write("engine/patch/C.cpp", "#include \"engine/patch/C.h\"\n#include \"engine/core/B.h\"\n");
    Write("engine/patch/C.h", "#pragma once\n");
    // ui/Screen.h is never written, yet the test expects a pass, so the included file need not
    // exist in the tree.
    Write("app/main.cpp", "#include \"engine/patch/C.h\"\n#include \"ui/Screen.h\"\n");
    std::string output;
    EXPECT_EQ(0, Run(output)) << output;
}

TEST_F(CheckLayers, AnUpwardIncludeFailsNamingTheFileAndTheInclude)
{
    Write("util/A.h", "#pragma once\n");
    Write("engine/units/U.h", "#pragma once\n");
    Write("engine/patch/Sub.cpp", "#include \"engine/patch/Sub.h\"\n\n#include \"engine/units/U.h\"\n");
    Write("engine/patch/Sub.h", "#pragma once\n");
    std::string output;
    EXPECT_EQ(1, Run(output));
    EXPECT_NE(std::string::npos, output.find("engine/patch/Sub.cpp:3: includes \"engine/units/U.h\"")) << output;
}

TEST_F(CheckLayers, TheEngineRootIsAboveItsSubsystemsAndBelowTheInterface)
{
    Write("engine/Engine.h", "#pragma once\n#include \"engine/show/FileManager.h\"\n#include \"net/ArtNetOutput.h\"\n");
    Write("engine/show/FileManager.h", "#pragma once\n#include \"engine/Engine.h\"\n");
    Write("proxy/Proxy.cpp", "#include \"engine/Engine.h\"\n");
    std::string output;
    EXPECT_EQ(1, Run(output));
    EXPECT_NE(std::string::npos, output.find("engine/show/FileManager.h:2: includes \"engine/Engine.h\"")) << output;
    // Engine.h including net/ArtNetOutput.h and proxy including Engine.h must both stay out of the
    // report; only FileManager.h reaching back up to the engine root fails.
    EXPECT_EQ(std::string::npos, output.find("proxy/Proxy.cpp")) << output;
    EXPECT_EQ(std::string::npos, output.find("engine/Engine.h:")) << output;
}
