// SPDX-License-Identifier: MIT
#pragma once
// Controls that hold other controls: group boxes, the page control with its
// pages, and the status bar along the bottom of the window.
#include <vector>

#include "controls/Component.h"

namespace controls {

class GroupBox : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "GroupBox"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;
  const String& Caption() const { return caption_; }
  // Aligned to its parent's whole client area (alClient): the peer gives it
  // whatever room the parent has on that platform, not the described size.
  bool FillsParent() const { return fillsParent_; }
  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
  bool fillsParent_ = false;
};

class StatusBar : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "StatusBar"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;
};

class TabSheet : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "TabSheet"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;
  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
};

enum class TabStyle { Tabs, Buttons };

class PageControl : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "PageControl"; }
  // Its stop is the active page's tab.
  bool IsTabStop() const override { return true; }
  bool ShowsChild(const Control& child) const override;
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  // The pages, in the order of the description.
  std::vector<TabSheet*> Pages() const;
  TabSheet* Page(int index) const;
  TabSheet* ActivePage() const { return activePage_; }
  // Shows `page`. A focused control on the page going out of sight hands
  // the focus to the tabs, as a click on a tab takes it there, so no key
  // reaches a control the user cannot see.
  void SetActivePage(TabSheet* page);
  // The next page after the active one, or the one before it, round the
  // ends: what Ctrl+Tab and Ctrl+Shift+Tab do.
  void SelectNextPage(bool forward);
  TabStyle Style() const { return style_; }

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;
  void Loaded() override;

 private:
  TabSheet* activePage_ = nullptr;
  String activePageName_;
  TabStyle style_ = TabStyle::Tabs;
};

}  // namespace controls
