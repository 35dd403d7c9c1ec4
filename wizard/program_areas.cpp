// Plain versions of the page areas: a check list of the catalogue rows, a
// list of the hand-picked items and a list of the files found.
#include "wizard/program_areas.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Check_Browser.H>

#include "collectors/catalogue.h"
#include "core/text.h"
#include "wizard/form_look.h"

namespace zq {
namespace {

class CatalogueCheckList : public ProgramsArea {
 public:
  CatalogueCheckList(int x, int y, int w, int h) : ProgramsArea(x, y, w, h) {
    list_ = new Fl_Check_Browser(x, y, w, h);
    list_->labelsize(kTextSize);
    list_->textsize(kTextSize);
    for (const CatalogueEntry& entry : programCatalogue()) {
      list_->add(std::string(entry.name).c_str(), 0);
    }
    end();
    resizable(list_);
  }
  void load(const Settings& settings) override {
    for (size_t i = 0; i < kCatalogueSize; ++i) {
      list_->checked(static_cast<int>(i) + 1, settings.selection[i] ? 1 : 0);
    }
  }
  void store(Settings& settings) const override {
    for (size_t i = 0; i < kCatalogueSize; ++i) {
      settings.selection[i] = list_->checked(static_cast<int>(i) + 1) != 0;
    }
  }

 private:
  Fl_Check_Browser* list_;
};

class ManualItemList : public ManualArea {
 public:
  ManualItemList(int x, int y, int w, int h) : ManualArea(x, y, w, h) {
    auto* caption = new Fl_Box(x, y, w, 20, "Hand-picked files and folders:");
    styleLabel(caption);
    list_ = new Fl_Browser(x, y + 22, w, h - 22);
    list_->textsize(kTextSize);
    list_->format_char(0);  // paths are shown as they are
    end();
  }
  void load(const Settings& settings) override {
    list_->clear();
    for (const std::u16string& item : settings.manualSelection.items()) {
      list_->add(wideToUtf8(item).c_str());
    }
  }
  void store(Settings&) const override {}

 private:
  Fl_Browser* list_;
};

class FoundFileList : public SearchResultArea {
 public:
  FoundFileList(int x, int y, int w, int h) : SearchResultArea(x, y, w, h) {
    list_ = new Fl_Browser(x, y, w, h);
    list_->textsize(kTextSize);
    list_->format_char(0);
    end();
  }
  void showTree(ResultTree& tree) override {
    list_->clear();
    for (const SearchNode* node = tree.following(tree.root()); node;
         node = tree.following(*node)) {
      if (!node->hasChildren() && node->parent != &tree.root()) {
        list_->add(wideToUtf8(tree.pathOf(*node)).c_str());
      }
    }
  }

 private:
  Fl_Browser* list_;
};

}  // namespace

ProgramsArea* makeProgramsArea(int x, int y, int w, int h, Settings&, Edition) {
  return new CatalogueCheckList(x, y, w, h);
}

ManualArea* makeManualArea(int x, int y, int w, int h, Settings&, Edition) {
  return new ManualItemList(x, y, w, h);
}

SearchResultArea* makeSearchResultArea(int x, int y, int w, int h, Edition) {
  return new FoundFileList(x, y, w, h);
}

}  // namespace zq
