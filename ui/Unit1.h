// SPDX-License-Identifier: MIT
#pragma once
// The main window: its components, named as in its window description, and
// every handler of the program.
#include <cstdint>
#include <map>
#include <optional>

#include "controls/Application.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Containers.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/Label.h"
#include "controls/Menu.h"
#include "controls/SpinEdit.h"
#include "controls/Timer.h"
#include "controls/TrayIcon.h"
#include "core/CountdownControls.h"

namespace ui {

using text::String;

class TForm1 : public controls::Form {
 public:
  explicit TForm1(controls::Application& application);
  ~TForm1() override;
  std::string ClassName() const override { return "TForm1"; }
  controls::NotifyEvent FindHandler(const String& name) override;

  // The published components, bound by name once the description is loaded.
  controls::StatusBar* StatusBar1 = nullptr;
  controls::Button* Button_SYSICO = nullptr;  // 托盘: hides the window to its tray icon
  controls::Edit* Edit_SoftVer = nullptr;
  controls::PageControl* PageControl1 = nullptr;
  controls::TabSheet* TabSheet1 = nullptr;
  controls::GroupBox* GroupBox2 = nullptr;
  controls::Label* Label1 = nullptr;
  controls::Label* Label3 = nullptr;
  controls::Button* Button1 = nullptr;
  controls::SpinEdit* SpinEdit1 = nullptr;
  controls::SpinEdit* SpinEdit2 = nullptr;
  controls::SpinEdit* SpinEdit3 = nullptr;
  controls::ComboBox* ComboBox1 = nullptr;
  controls::TabSheet* TabSheet2 = nullptr;
  controls::GroupBox* GroupBox1 = nullptr;
  controls::Label* Label2 = nullptr;
  controls::Button* Button2 = nullptr;
  controls::Button* Button3 = nullptr;  // 更新: opens the maker's web page for this version
  controls::TrayIcon* TrayIcon1 = nullptr;
  controls::PopupMenu* PopupMenu1 = nullptr;
  controls::MenuItem* N1 = nullptr;  // tray menu 显示: shows the window
  controls::MenuItem* N2 = nullptr;  // tray menu 隐藏: hides the window to the tray
  controls::MenuItem* N3 = nullptr;  // tray menu 退出: closes the program
  controls::MenuItem* N4 = nullptr;  // tray menu 关于: opens the maker's web page
  controls::Timer* Timer1 = nullptr;

  // The published handlers.
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button_SYSICOClick();
  void N1Click();
  void N2Click();
  void N3Click();
  void N4Click();
  void Timer1Timer();
  void TrayIcon1DblClick();

  // The published handlers by name (a map, so sorted by name), and the
  // published components' names in declaration order.
  static const std::map<String, void (TForm1::*)()>& Handlers();
  std::vector<String> PublishedComponentNames() const;

  void Loaded() override;

 private:
  class CountdownBinding;
  void NameForAssistiveTechnology();
  void AnnounceStartOrStop(bool wasCounting);
  void AnnounceTick();
  void AnnounceEnd();
  void DescribeRemainingTime();
  void OpenMakerWebPage();

  std::unique_ptr<CountdownBinding> countdown_;
  // The action the end of this countdown was announced with, once it was.
  std::optional<String> endAnnounced_;
};

// The address of the maker's web page for a version: the site root, "/?qq=",
// the identifier and the version, with nothing between them.
String MakerWebPageAddress(const String& versionText);

}  // namespace ui

// The main window and the program's identity, empty until FormCreate runs.
extern ui::TForm1* Form1;
extern text::String ProgramName;
extern text::String ProgramId;
