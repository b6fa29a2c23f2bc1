// SPDX-License-Identifier: MIT
#include "shell/Unit_Shortcuts.h"

#include <gtest/gtest.h>

#include "os/System.h"
#include "platform/headless/HeadlessOs.h"

namespace {

using headless::HeadlessOs;

class CreateShortcutFile : public ::testing::Test {
 protected:
  HeadlessOs system;
  os::ScopedSystem installed{system};

  void SetUp() override {
    system.AddFile(u"C:\\Tools\\Timer.exe");
    system.AddDirectory(u"D:\\Links");
    system.ClearCalls();
  }

  std::vector<std::string> Functions() const {
    std::vector<std::string> names;
    for (const auto& call : system.Calls()) names.push_back(call.function);
    return names;
  }
};

TEST_F(CreateShortcutFile, WritesIntoTheDesktopInTheFixedOrder) {
  EXPECT_TRUE(shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"Velmora", u"", -1));
  std::vector<std::string> lines;
  for (const auto& call : system.Calls()) lines.push_back(call.Line());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "os FileExists path=\"C:\\\\Tools\\\\Timer.exe\"",
                       "os CoCreateInstance class=\"{00021401-0000-0000-C000-000000000046}\"",
                       "os IShellLinkW.SetPath file=\"C:\\\\Tools\\\\Timer.exe\"",
                       "os IShellLinkW.SetWorkingDirectory directory=\"C:\\\\Tools\\\\\"",
                       "os SHGetSpecialFolderLocation owner=null folder=0",
                       "os SHGetPathFromIDListW folder=0",
                       "os IPersistFile.Save file=\"C:\\\\Users\\\\user\\\\Desktop\\\\Velmora.lnk\" remember=false",
                   }));
  const auto& saved = system.Shortcuts().at(u"C:\\Users\\user\\Desktop\\Velmora.lnk");
  EXPECT_EQ(saved.target, u"C:\\Tools\\Timer.exe");
  EXPECT_EQ(saved.workingDirectory, u"C:\\Tools\\");
}

TEST_F(CreateShortcutFile, NamesFoldersAndResults) {
  struct Case {
    const char16_t* fileName;
    const char16_t* linkName;
    const char16_t* folder;
    int folderId;
    bool result;
    const char16_t* savedAs;  // null: nothing saved
  };
  const Case cases[] = {
      {u"C:\\Tools\\Timer.exe", u"", u"", -1, true, u"C:\\Users\\user\\Desktop\\Timer.lnk"},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"D:\\Links\\", -1, true, u"D:\\Links\\Velmora.lnk"},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"D:\\Links", -5, true, u"D:\\Links\\Velmora.lnk"},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"D:\\Links\\", 0, true, u"C:\\Users\\user\\Desktop\\Velmora.lnk"},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"", -2, false, nullptr},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"E:\\Missing\\", -1, false, nullptr},
      {u"C:\\Tools\\Missing.exe", u"Velmora", u"", -1, false, nullptr},
      {u"C:\\Tools\\Timer.exe", u"Velmora", u"", 38, false, nullptr},  // a special folder this machine lacks
  };
  for (const Case& c : cases) {
    HeadlessOs fresh;
    os::ScopedSystem scoped(fresh);
    fresh.AddFile(u"C:\\Tools\\Timer.exe");
    fresh.AddDirectory(u"D:\\Links");
    EXPECT_EQ(shell::CreateShortcutFile(c.fileName, c.linkName, c.folder, c.folderId), c.result)
        << text::ToUtf8(c.folder) << " " << c.folderId;
    if (c.savedAs != nullptr) {
      EXPECT_EQ(fresh.Shortcuts().count(c.savedAs), 1u) << text::ToUtf8(c.savedAs);
    } else {
      EXPECT_TRUE(fresh.Shortcuts().empty());
    }
  }
}

TEST_F(CreateShortcutFile, AMissingTargetStopsBeforeTheLinkObject) {
  EXPECT_FALSE(shell::CreateShortcutFile(u"C:\\nothing.exe", u"", u"", -1));
  EXPECT_EQ(Functions(), std::vector<std::string>{"FileExists"});
}

TEST_F(CreateShortcutFile, AMissingFolderIsFoundOnlyAfterTheLinkIsFilled) {
  EXPECT_FALSE(shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"T", u"E:\\Nope", -1));
  EXPECT_EQ(Functions(), (std::vector<std::string>{"FileExists", "CoCreateInstance", "IShellLinkW.SetPath",
                                                   "IShellLinkW.SetWorkingDirectory", "DirectoryExists"}));
}

TEST_F(CreateShortcutFile, AFailedSaveIsFalse) {
  system.saveResult = os::kEAccessDenied;
  EXPECT_FALSE(shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"T", u"", -1));
  EXPECT_TRUE(system.Shortcuts().empty());
}

// A link that cannot hold the program (or its folder) is no shortcut: the
// routine stops there, before the desktop is even looked up.
TEST_F(CreateShortcutFile, ALinkThatRefusesThePathOrTheFolderIsFalseAndNothingIsSaved) {
  for (bool pathRefused : {true, false}) {
    HeadlessOs fresh;
    os::ScopedSystem scoped(fresh);
    fresh.AddFile(u"C:\\Tools\\Timer.exe");
    (pathRefused ? fresh.setPathResult : fresh.setWorkingDirectoryResult) = static_cast<os::HResult>(0x800700CEu);
    EXPECT_FALSE(shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"Velmora", u"", -1));
    EXPECT_TRUE(fresh.Shortcuts().empty());
    EXPECT_EQ(fresh.Calls().back().function,
              pathRefused ? "IShellLinkW.SetPath" : "IShellLinkW.SetWorkingDirectory");
  }
}

TEST_F(CreateShortcutFile, ADesktopPathTooLongForTheBufferIsFalse) {
  system.SetSpecialFolder(0, u"C:\\" + std::u16string(257, u'x'));  // 260 units: no room for the terminator
  EXPECT_FALSE(shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"T", u"", -1));
  EXPECT_EQ(Functions().back(), "SHGetPathFromIDListW");
}

TEST_F(CreateShortcutFile, AnUnavailableLinkObjectRaisesTheSystemMessageAndClassId) {
  system.shellLinkUnavailable = u"Class not registered";
  try {
    shell::CreateShortcutFile(u"C:\\Tools\\Timer.exe", u"T", u"", -1);
    FAIL() << "no error raised";
  } catch (const os::OsError& error) {
    EXPECT_EQ(error.Message(), u"Class not registered, ClassID: {00021401-0000-0000-C000-000000000046}");
  }
}

TEST_F(CreateShortcutFile, FollowsThePlatformsPathRules) {
  system.SetPathRules({u'/', u"/", u".desktop"});
  system.AddFile(u"/opt/velmora/velmora");
  system.AddDirectory(u"/home/u/Desktop");
  system.SetSpecialFolder(0, u"/home/u/Desktop");
  EXPECT_TRUE(shell::CreateShortcutFile(u"/opt/velmora/velmora", u"", u"", -1));
  const auto& saved = system.Shortcuts().at(u"/home/u/Desktop/velmora.desktop");
  EXPECT_EQ(saved.workingDirectory, u"/opt/velmora/");
}

}  // namespace
