#include "wizard/program_page.h"

#include "core/paths.h"
#include "core/text.h"
#include "selection/file_types.h"
#include "wizard/file_type_watermark.h"
#include "wizard/program_page_rules.h"

namespace zq {
namespace {

constexpr int kListWidth = 200;
constexpr int kButtonHeight = 24;
constexpr int kGap = 8;
constexpr int kDescriptionHeight = 64;

}  // namespace

ManualSelectionArea::ManualSelectionArea(int x, int y, int w, int h, FileIcons& icons)
    : ManualArea(x, y, w, h),
      tree_(x, y, w, h, selection_, icons),
      warning_(x, y + 4, w, h - 4, wideToUtf8(kManualWarningText).c_str()) {
  end();
  resizable(tree_);
}

void ManualSelectionArea::load(const Settings& settings) {
  enabled_ = settings.manualSelectionEnabled;
  selection_ = settings.manualSelection;
  tree_.selectionChanged();
  showTree(enabled_);
}

void ManualSelectionArea::store(Settings& settings) const {
  settings.manualSelectionEnabled = enabled_;
  settings.manualSelection = selection_;
}

void ManualSelectionArea::showTree(bool tree) {
  if (tree) {
    tree_.show();
    warning_.hide();
  } else {
    tree_.hide();
    warning_.show();
  }
}

ProgramPage::ProgramPage(int x, int y, int w, int h, Edition edition, FileIcons& icons)
    : ProgramsArea(x, y, w, h),
      checkedTypes_(initialFileTypeChecks()),
      icons_(icons),
      edition_(edition),
      programslist_(x, y, kListWidth, h - kButtonHeight - kGap),
      addremoveprograms_(x, y + h - kButtonHeight, kListWidth, kButtonHeight,
                         "Add / Remove Programs"),
      filetypeslabel_(x + kListWidth + kGap, y, w - kListWidth - kGap, kDescriptionHeight),
      filetypeslist_(x + kListWidth + kGap, y + kDescriptionHeight, w - kListWidth - kGap,
                     h - kDescriptionHeight),
      manualArea_(x + kListWidth + kGap, y, w - kListWidth - kGap, h, icons) {
  end();
  programslist_.setTreeLines(false);
  programslist_.setIcons(&catalogueIconImages());
  programslist_.onSelect = [this](NodeId id) {
    if (id != kNoNode) programslistChange(programslist_.model().rowOf(id));
  };
  addremoveprograms_.labelsize(12);
  addremoveprograms_.callback([](Fl_Widget*, void* self) {
    static_cast<ProgramPage*>(self)->addremoveprogramsClick();
  }, this);
  filetypeslabel_.align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
  filetypeslabel_.labelsize(12);
  filetypeslist_.setTreeLines(false);
  filetypeslist_.setIcons(&icons_.images());
  filetypeslist_.onCheck = [this](NodeId id, Tick tick) {
    filetypeslist_.model().node(id).tick = tick;
    if (currentEntry_ < 0) return;
    std::vector<bool>& flags = checkedTypes_[currentEntry_];
    const size_t row = filetypeslist_.model().node(id).data;
    if (flags.size() <= row) flags.resize(fileTypesOf(currentEntry_).size(), false);
    flags[row] = tick == Tick::On;
  };
  manualArea_.manualselectwarninglabel().callback([](Fl_Widget*, void* self) {
    static_cast<ProgramPage*>(self)->manualselectwarninglabelClick();
  }, this);
  rebuildProgramList();
}

void ProgramPage::load(const Settings& settings) {
  selection_ = settings.selection;
  checkedTypes_ = settings.checkedTypes;
  clearFileTypes();
  rebuildProgramList();
}

void ProgramPage::store(Settings& settings) const {
  settings.selection = selection_;
  settings.checkedTypes = checkedTypes_;
}

void ProgramPage::refresh() {
  // Nothing chosen, or the manual row focused: no file types to show.
  const NodeId focused = programslist_.selected();
  if (selectionCount(selection_) == 0 || programslist_.model().rowOf(focused) == 0) {
    filetypeslabel_.copy_label("");
    clearFileTypes();
  } else if (focused == kNoNode) {
    programslist_.select(programslist_.model().rows()[0]);
  }
}

void ProgramPage::layoutPane(bool withDescription) {
  const int px = x() + kListWidth + kGap, pw = w() - kListWidth - kGap;
  const int top = withDescription ? kDescriptionHeight : 0;
  filetypeslist_.resize(px, y() + top, pw, h() - top);
}

void ProgramPage::rebuildProgramList() {
  CheckTreeModel& model = programslist_.model();
  model.clear();
  const NodeId manualRow = model.add(CheckTreeModel::root(), wideToUtf8(kManualRowText));
  for (size_t i = 0; i < kCatalogueSize; ++i) {
    if (selection_[i]) {
      model.add(CheckTreeModel::root(), std::string(programCatalogue()[i].name),
                static_cast<int>(i));
    }
  }
  programslist_.refresh();
  programslist_.select(manualRow);
}

void ProgramPage::clearFileTypes() {
  filetypeslist_.model().clear();
  filetypeslist_.setBackground(nullptr, 0, 0);
  watermark_.reset();
  filetypeslist_.refresh();
}

Tselectprogramsform& ProgramPage::dialog() {
  if (!dialog_) {
    // Not a child of whatever group is being built.
    Fl_Group* building = Fl_Group::current();
    Fl_Group::current(nullptr);
    dialog_ = std::make_unique<Tselectprogramsform>(edition_);
    Fl_Group::current(building);
  }
  return *dialog_;
}

void ProgramPage::addremoveprogramsClick() {
  Tselectprogramsform& form = dialog();
  form.setSelection(selection_);
  if (form.runModal(window())) {
    selection_ = form.checkedRows();
    clearFileTypes();
    rebuildProgramList();
  }
}

void ProgramPage::programslistChange(int row) {
  if (row < 0) return;
  const ProgramPane pane = paneForRow(selection_, row, manualArea_.enabled());
  if (row == 0) {
    filetypeslist_.hide();
    filetypeslabel_.hide();
    manualArea_.show();
    manualArea_.showTree(pane.manualTree);
    return;
  }
  manualArea_.hide();
  currentEntry_ = pane.entry;
  filetypeslist_.show();
  if (pane.fileTypeGroup) {
    filetypeslabel_.copy_label("");
    filetypeslabel_.hide();
    layoutPane(false);
    showFileTypes(pane.entry);
  } else {
    filetypeslabel_.copy_label(wideToUtf8(pane.descriptionText).c_str());
    filetypeslabel_.show();
    layoutPane(true);
    clearFileTypes();
  }
  redraw();
}

void ProgramPage::showFileTypes(int entry) {
  clearFileTypes();
  const auto types = fileTypesOf(entry);
  const std::vector<bool>& flags = checkedTypes_[entry];
  CheckTreeModel& model = filetypeslist_.model();
  for (size_t i = 0; i < types.size(); ++i) {
    const bool ticked = i < flags.size() && flags[i];
    const std::u16string first(types[i].patterns.substr(0, types[i].patterns.find(u';')));
    model.add(CheckTreeModel::root(), wideToUtf8(fileTypeRowText(types[i])),
              extensionIconIndex(first), CheckBox::TwoState, ticked ? Tick::On : Tick::Off, i);
  }
  filetypeslist_.refresh();
  if (!types.empty()) fileTypeWatermark(firstPatternExtension(types[0].patterns));
}

void ProgramPage::manualselectwarninglabelClick() {
  manualArea_.enable();
  programslistChange(0);
}

int ProgramPage::extensionIconIndex(std::u16string_view pattern) {
  const size_t dot = pattern.rfind(u'.');
  if (dot == std::u16string_view::npos) return FileIcons::kDocument;
  const std::u16string extension = wideLower(pattern.substr(dot));
  if (const auto it = iconCache_.find(extension); it != iconCache_.end()) return it->second;
  int index = FileIcons::kDocument;
  withIconProbeFile(extension, [&](const std::u16string& path) {
    index = icons_.indexForName(nameOfPath(path));
  });
  iconCache_[extension] = index;
  return index;
}

void ProgramPage::fileTypeWatermark(std::u16string_view extension) {
  RgbaImage icon = registeredProgramIcon(extension);
  // Without a program of its own, the type's own icon stands in.
  if (icon.width == 0) {
    withIconProbeFile(extension, [&](const std::u16string& path) {
      icon = icons_.largeIcon(extensionOfPath(path), kWatermarkSize);
    });
  }
  const RgbaImage picture = watermarkPixels(icon);
  if (picture.width == 0) return;
  watermark_ = imageOf(picture);
  filetypeslist_.setBackground(watermark_.get(), kWatermarkRight, kWatermarkBottom);
}

}  // namespace zq
