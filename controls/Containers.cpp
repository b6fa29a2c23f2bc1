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

namespace {
// A group box fills its parent, a page control stands at its parent's top:
// the only alignments the window uses.
enum class Align { Client, Top };
constexpr EnumName<Align> kGroupBoxAligns[] = {{u"alClient", Align::Client}};
constexpr EnumName<Align> kPageControlAligns[] = {{u"alTop", Align::Top}};
constexpr EnumName<TabStyle> kTabStyles[] = {{u"tsTabs", TabStyle::Tabs}, {u"tsButtons", TabStyle::Buttons}};
}  // namespace

bool GroupBox::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<GroupBox> properties = {
      {"Caption", [](GroupBox& g, const DescriptionValue& v) { g.caption_ = ReadString(v); }},
      {"Align",
       [](GroupBox& g, const DescriptionValue& v) { g.fillsParent_ = ReadEnum(v, kGroupBoxAligns) == Align::Client; }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

void TabSheet::SetCaption(const String& caption) {
  Assign(caption_, caption, Property::Caption);
}

bool TabSheet::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<TabSheet> properties = {
      {"Caption", [](TabSheet& t, const DescriptionValue& v) { t.caption_ = ReadString(v); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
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

bool PageControl::ShowsChild(const Control& child) const {
  if (&child == activePage_) return true;
  std::vector<TabSheet*> pages = Pages();
  return std::find(pages.begin(), pages.end(), &child) == pages.end();
}

void PageControl::SetActivePage(TabSheet* page) {
  if (activePage_ == page) return;
  Form* form = Owner();
  if (form != nullptr && activePage_ != nullptr) {
    Control* focus = form->ActiveControl();
    if (focus != nullptr && focus->IsInside(activePage_)) form->FocusControl(this);
  }
  Assign(activePage_, page, Property::ActivePage);
  if (form != nullptr) form->EnterButtonMayHaveChanged();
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
  static const PropertyTable<PageControl> properties = {
      {"ActivePage", [](PageControl& p, const DescriptionValue& v) { p.activePageName_ = ReadIdentifier(v); }},
      {"Style", [](PageControl& p, const DescriptionValue& v) { p.style_ = ReadEnum(v, kTabStyles); }},
      {"Align", [](PageControl&, const DescriptionValue& v) { ReadEnum(v, kPageControlAligns); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

void PageControl::Loaded() {
  activePage_ = nullptr;
  for (TabSheet* page : Pages()) {
    if (page->Name() == activePageName_) activePage_ = page;
  }
  if (activePage_ == nullptr) activePage_ = Page(0);
}

}  // namespace controls
