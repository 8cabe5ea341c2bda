/*
 * Exercises the Linux application utilities. Data folders are built under the documents folder,
 * which comes from XDG_DOCUMENTS_DIR when it is set and from Documents under HOME otherwise.
 * Failures are printed one line per folder on standard output. Opening addresses, documents and
 * folders goes through a launcher that the tests replace with a recorder, so nothing is started.
 * The local address is checked for its form only.
 */
#include "platform/UtilsApplicationImplLinux.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>

namespace fs = boost::filesystem;

TEST(UtilsApplicationImplLinux, CreatesTheThreeFoldersOnAFreshAccount)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    // With the XDG variable cleared, the documents folder falls back to Documents under the
    // temporary HOME.
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    CUtilsApplicationImplLinux utilities;
    fs::path application, data, common;
    // Standard output is captured because folder failures are printed there; a clean first run
    // prints nothing.
    testing::internal::CaptureStdout();
    utilities.InitDataFolders(kApplicationTavrik, application, data, common, "/opt/tavrik/tavrik");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(home.Path() / "Documents" / "Kelmar Devices" / "Tavrik", data);
    EXPECT_EQ(home.Path() / "Documents" / "Kelmar Devices" / "Common", common);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(common));
    EXPECT_FALSE(application.empty());

    // A second run finds everything in place and says nothing.
    testing::internal::CaptureStdout();
    utilities.InitDataFolders(kApplicationTavrik, application, data, common, "/opt/tavrik/tavrik");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST(UtilsApplicationImplLinux, DocumentsFolderComesFromXdgWhenSet)
{
    CTempFolder home;
    const fs::path documents = home.Path() / "Docs";
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", documents.string().c_str());
    CUtilsApplicationImplLinux utilities;
    fs::path application, data, common;
    // HOME is not set here, so the data path depends on the XDG variable alone.
    utilities.InitDataFolders(4, application, data, common, "Pindle");
    EXPECT_EQ(documents / "Dornvale" / "Pindle", data);
    EXPECT_TRUE(fs::is_directory(data));
}

TEST(UtilsApplicationImplLinux, AFileInTheWayIsReportedForEachFolder)
{
    CTempFolder home;
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", home.String().c_str());
    // A plain file takes the name of the vendor folder, so no folder below it can be made. Each of
    // the three failures is printed once, in the order Data, Common Data, Application Data.
    std::ofstream(fs::path(home.Path() / "Kelmar Devices").string()) << "not a folder";
    CUtilsApplicationImplLinux utilities;
    fs::path application, data, common;
    testing::internal::CaptureStdout();
    utilities.InitDataFolders(kApplicationTavrik, application, data, common, "tavrik");
    EXPECT_EQ("Could not create Data directory\nCould not create Common Data directory\n"
              "Could not create Application Data directory\n",
              testing::internal::GetCapturedStdout());
}

TEST(UtilsApplicationImplLinux, OnlyWebAddressesAreOpened)
{
    CUtilsApplicationImplLinux utilities;
    std::vector<std::vector<std::string>> launched;
    // The recorder replaces the real launcher, so each launch becomes one recorded argument list.
    utilities.SetLauncher([&](const std::vector<std::string>& arguments) { launched.push_back(arguments); });
    struct Case
    {
        const char* address;
        bool opened;
    } cases[] = {{"https://www.example.org/support", true},
                 {"HTTP://example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"--help", false},
                 {"", false},
                 {"example.org; rm -rf ~", false}};
    // Only http and https addresses are launched, the upper-case scheme included. Other schemes,
    // option-like text, the empty string and a bare name with shell characters are refused.
    for (const Case& c : cases)
    {
        launched.clear();
        utilities.OpenUrl(c.address);
        EXPECT_EQ(c.opened ? 1u : 0u, launched.size()) << c.address;
        if (c.opened)
        {
            // The address travels as one argument, never through a shell.
            EXPECT_EQ((std::vector<std::string> {"xdg-open", c.address}), launched[0]);
        }
    }
}

TEST(UtilsApplicationImplLinux, DocumentsAreOpenedAsOneArgument)
{
    CUtilsApplicationImplLinux utilities;
    std::vector<std::vector<std::string>> launched;
    utilities.SetLauncher([&](const std::vector<std::string>& arguments) { launched.push_back(arguments); });
    utilities.OpenDocument("/home/op/My Show; ls.xml");
    // A folder name that starts with a dash launches nothing, so the one recorded launch is the
    // document's.
    utilities.ExploreFolder("-rf");
    ASSERT_EQ(1u, launched.size());
    EXPECT_EQ((std::vector<std::string> {"xdg-open", "/home/op/My Show; ls.xml"}), launched[0]);
}

TEST(UtilsApplicationImplLinux, LocalAddressIsDottedQuadOrEmpty)
{
    CUtilsApplicationImplLinux utilities;
    const std::string address = utilities.GetLocalIpAddress();
    if (!address.empty())
    {
        int a, b, c, d;
        char extra;
        // The trailing %c makes sscanf return 5 when anything follows the fourth number, so 4
        // means the address is exactly four dotted numbers.
        ASSERT_EQ(4, std::sscanf(address.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &extra)) << address;
        // A first number of 127 would be the loopback address.
        EXPECT_NE(127, a);
    }
}
