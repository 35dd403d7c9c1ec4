// A list or tree of rows with optional check boxes and small icons, drawn
// from a CheckTreeModel: only the rows in view are drawn, so a folder of
// tens of thousands of entries scrolls as quickly as a short list.
//
// The owner fills the model and reacts through three callbacks: a row was
// selected, a box was clicked (the default applies the model's automatic
// three-state tracking), a node is being opened (to read its children
// first). A picture may be shown in the bottom right corner behind the rows.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Scrollbar.H>

#include <functional>
#include <string>
#include <vector>

#include "ui/check_tree_model.h"

namespace zq {

class CheckTree : public Fl_Group {
 public:
  static constexpr int kRowHeight = 18;
  static constexpr int kIndent = 16;

  CheckTree(int x, int y, int w, int h, const char* label = nullptr);
  ~CheckTree() override;

  CheckTreeModel& model() { return model_; }
  // Icons by index (not owned; they must outlive the widget's drawing).
  void setIcons(const std::vector<Fl_Image*>* icons) { icons_ = icons; }
  // Without lines the top level is drawn as a flat list (no expanders).
  void setTreeLines(bool tree) { treeLines_ = tree; }
  // The picture behind the rows, `right` and `bottom` pixels from the
  // client area's right and bottom edges to its top left corner (not owned;
  // null for none).
  void setBackground(Fl_Image* image, int right, int bottom);
  Fl_Image* background() const { return background_; }

  NodeId selected() const { return selected_; }
  // Selects a node (null: none), scrolls it into view and reports it.
  void select(NodeId id, bool notify = true);
  // Opens or closes a node; opening asks onExpand first when its children
  // are not read yet.
  void expand(NodeId id, bool open);
  // Clicks the box of a node as the user would.
  void clickBox(NodeId id);

  // The model changed: recompute the scroll range and redraw.
  void refresh();
  int rowCount() const { return static_cast<int>(model_.rows().size()); }
  // Screen rectangle of a visible row's box and text (for tests that click).
  bool boxPosition(NodeId id, int& cx, int& cy);
  bool textPosition(NodeId id, int& cx, int& cy);
  bool expanderPosition(NodeId id, int& cx, int& cy);
  void scrollTo(NodeId id);
  // The whole text of the row under the pointer when its row shows it cut
  // short (the tooltip's text); empty otherwise.
  const std::string& rowTip() const { return tip_; }

  std::function<void(NodeId)> onSelect;
  std::function<void(NodeId, Tick)> onCheck;  // the box was clicked; the tick it asks for
  std::function<void(NodeId)> onExpand;       // children wanted

  int handle(int event) override;
  void draw() override;
  void resize(int x, int y, int w, int h) override;

 private:
  int clientWidth() const {
    return w() - Fl::box_dw(box()) - (scroll_.visible() ? scroll_.w() : 0);
  }
  int clientHeight() const { return h() - Fl::box_dh(box()); }
  int clientX() const { return x() + Fl::box_dx(box()); }
  int clientY() const { return y() + Fl::box_dy(box()); }
  int visibleRows() const { return clientHeight() / kRowHeight; }
  int firstRow() const { return static_cast<int>(scroll_.value()); }
  int rowAt(int ey) const;
  // Left edges of a row's parts.
  int expanderX(NodeId id) const;
  int boxX(NodeId id) const;
  int textX(NodeId id) const;
  void drawRow(NodeId id, int rx, int ry, int rw);
  // The whole text of a row cut short in view, as a tooltip over it.
  void showRowTip(int ey);
  static void scrollCallback(Fl_Widget*, void* self);

  CheckTreeModel model_;
  Fl_Scrollbar scroll_;
  const std::vector<Fl_Image*>* icons_ = nullptr;
  Fl_Image* background_ = nullptr;
  int bgRight_ = 0, bgBottom_ = 0;
  bool treeLines_ = true;
  bool destroying_ = false;
  NodeId selected_ = kNoNode;
  std::string tip_;
};

}  // namespace zq
