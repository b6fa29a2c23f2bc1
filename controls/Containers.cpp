// SPDX-License-Identifier: MIT
#include "controls/Containers.h"

#include <algorithm>
#include <cstddef>

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

#include "controls/Kinds.h"

namespace controls {

void GroupBox::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> GroupBox::CreatePeer(Platform& platform) { return platform.CreateGroupBoxPeer(*this); }

void StatusBar::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> StatusBar::CreatePeer(Platform& platform) { return platform.CreateStatusBarPeer(*this); }

void PageControl::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> PageControl::CreatePeer(Platform& platform) { return platform.CreatePageControlPeer(*this); }

void TabSheet::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> TabSheet::CreatePeer(Platform& platform) { return platform.CreateTabSheetPeer(*this); }

bool GroupBox::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Caption") {
    caption_ = ReadString(value);
    return true;
  }
  if (key == "Align") {
    if (value.text != u"alClient") throw DescriptionError("window description: a group box aligns only alClient");
    fillsParent_ = true;
    return true;
  }
  return Control::LoadProperty(key, value);
}

void TabSheet::SetCaption(const String& caption) {
  Assign(caption_, caption, Property::Caption);
}

bool TabSheet::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Caption") {
    caption_ = ReadString(value);
    return true;
  }
  return Control::LoadProperty(key, value);
}

std::vector<TabSheet*> PageControl::Pages() const {
  std::vector<TabSheet*> pages;
  for (Control* child : Children()) {
    if (auto* page = As<TabSheet>(child)) pages.push_back(page);
  }
  return pages;
}

TabSheet* PageControl::Page(int index) const {
  std::vector<TabSheet*> pages = Pages();
  return index >= 0 && static_cast<std::size_t>(index) < pages.size() ? pages[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

void PageControl::SetActivePage(TabSheet* page) {
  Assign(activePage_, page, Property::ActivePage);
}

void PageControl::SelectNextPage(bool forward) {
  std::vector<TabSheet*> pages = Pages();
  if (pages.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(pages.size());
  std::ptrdiff_t index = std::find(pages.begin(), pages.end(), activePage_) - pages.begin();
  if (index == count) index = forward ? -1 : 0;  // none active: the first or the last
  index = (index + (forward ? 1 : count - 1)) % count;
  SetActivePage(pages[static_cast<std::size_t>(index)]);
}

bool PageControl::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "ActivePage") {
    activePageName_ = value.text;
  } else if (key == "Style") {
    if (value.text == u"tsButtons") {
      style_ = TabStyle::Buttons;
    } else if (value.text == u"tsTabs") {
      style_ = TabStyle::Tabs;
    } else {
      throw DescriptionError("window description: unknown tab style " + text::ToUtf8(value.text));
    }
  } else if (key == "Align") {
    if (value.text != u"alTop") throw DescriptionError("window description: only alTop is supported");
    alignTop_ = true;
  } else {
    return Control::LoadProperty(key, value);
  }
  return true;
}

void PageControl::Loaded() {
  activePage_ = nullptr;
  for (TabSheet* page : Pages()) {
    if (page->Name() == activePageName_) activePage_ = page;
  }
  if (activePage_ == nullptr) activePage_ = Page(0);
}

}  // namespace controls
