#include "ui/check_tree.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace zq {
namespace {

constexpr int kBoxSize = 13;
constexpr int kIconSize = 16;
constexpr int kGap = 4;
constexpr int kScrollWidth = 16;

void drawCheckBox(int bx, int by, CheckBox kind, Tick tick, bool active) {
  fl_color(active ? FL_WHITE : fl_rgb_color(240, 240, 240));
  fl_rectf(bx, by, kBoxSize, kBoxSize);
  fl_color(fl_rgb_color(112, 112, 112));
  fl_rect(bx, by, kBoxSize, kBoxSize);
  fl_color(fl_rgb_color(24, 24, 24));
  if (tick == Tick::On) {
    // A dark tick, two strokes.
    fl_line_style(FL_SOLID, 2);
    fl_line(bx + 3, by + 6, bx + 5, by + 9, bx + 10, by + 3);
    fl_line_style(0);
  } else if (tick == Tick::Mixed && kind == CheckBox::ThreeState) {
    fl_color(fl_rgb_color(60, 110, 60));
    fl_rectf(bx + 3, by + 3, kBoxSize - 6, kBoxSize - 6);
  }
}

void drawExpander(int ex, int ey, bool open) {
  fl_color(fl_rgb_color(150, 150, 150));
  fl_rect(ex, ey, 9, 9);
  fl_color(FL_BLACK);
  fl_xyline(ex + 2, ey + 4, ex + 6);
  if (!open) fl_yxline(ex + 4, ey + 2, ey + 6);
}

// The longest start of `text` that fits `width` pixels in the current font
// with an ellipsis after it; the text itself when it fits.
std::string fitted(const std::string& text, int width) {
  if (fl_width(text.c_str()) <= width) return text;
  static const std::string kEllipsis = "\u2026";
  size_t low = 0, high = text.size();
  while (low < high) {
    size_t mid = (low + high + 1) / 2;
    while (mid > low && (static_cast<unsigned char>(text[mid]) & 0xC0) == 0x80) --mid;  // whole characters
    if (mid == low) break;
    if (fl_width((text.substr(0, mid) + kEllipsis).c_str()) <= width) low = mid; else high = mid - 1;
  }
  while (low > 0 && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) --low;
  return text.substr(0, low) + kEllipsis;
}

}  // namespace

CheckTree::CheckTree(int x, int y, int w, int h, const char* label)
    : Fl_Group(x, y, w, h, label),
      scroll_(x + w - kScrollWidth - Fl::box_dx(FL_DOWN_BOX), y + Fl::box_dy(FL_DOWN_BOX),
              kScrollWidth, h - Fl::box_dh(FL_DOWN_BOX)) {
  box(FL_DOWN_BOX);
  color(FL_WHITE);
  selection_color(fl_rgb_color(51, 153, 255));
  scroll_.type(FL_VERTICAL);
  scroll_.linesize(1);
  scroll_.callback(scrollCallback, this);
  end();
  refresh();
}

void CheckTree::resize(int x, int y, int w, int h) {
  Fl_Widget::resize(x, y, w, h);
  scroll_.resize(x + w - kScrollWidth - Fl::box_dx(box()), y + Fl::box_dy(box()), kScrollWidth,
                 h - Fl::box_dh(box()));
  refresh();
}

void CheckTree::scrollCallback(Fl_Widget*, void* self) {
  static_cast<CheckTree*>(self)->redraw();
}

void CheckTree::setBackground(Fl_Image* image, int right, int bottom) {
  background_ = image;
  bgRight_ = right;
  bgBottom_ = bottom;
  redraw();
}

void CheckTree::refresh() {
  const int total = rowCount();
  const int shown = std::max(1, visibleRows());
  const int top = std::max(0, std::min(firstRow(), total - shown));
  scroll_.value(top, shown, 0, std::max(total, shown));
  // The scroll bar only when the rows do not fit.
  if (total > shown) scroll_.show(); else scroll_.hide();
  redraw();
}

int CheckTree::rowAt(int ey) const {
  const int row = firstRow() + (ey - clientY()) / kRowHeight;
  return row < rowCount() ? row : -1;
}

int CheckTree::expanderX(NodeId id) const {
  return clientX() + 2 + (treeLines_ ? model_.depth(id) * kIndent : 0);
}

int CheckTree::boxX(NodeId id) const { return expanderX(id) + (treeLines_ ? 14 : 2); }

void CheckTree::scrollTo(NodeId id) {
  const int row = model_.rowOf(id);
  if (row < 0) return;
  const int shown = std::max(1, visibleRows());
  if (row < firstRow()) scroll_.value(row, shown, 0, std::max(rowCount(), shown));
  if (row >= firstRow() + shown) {
    scroll_.value(row - shown + 1, shown, 0, std::max(rowCount(), shown));
  }
  redraw();
}

void CheckTree::select(NodeId id, bool notify) {
  selected_ = id;
  if (id != kNoNode) scrollTo(id);
  redraw();
  if (notify && onSelect) onSelect(id);
}

void CheckTree::expand(NodeId id, bool open) {
  CheckNode& n = model_.node(id);
  if (open && !n.loaded) {
    if (onExpand) onExpand(id);
  }
  model_.setExpanded(id, open);
  refresh();
}

void CheckTree::clickBox(NodeId id) {
  const CheckNode& n = model_.node(id);
  if (n.box == CheckBox::NoBox) return;
  const Tick wanted = tickAfterClick(n.tick);
  if (onCheck) {
    onCheck(id, wanted);
  } else if (n.box == CheckBox::ThreeState) {
    model_.setTickTracked(id, wanted);
  } else {
    model_.node(id).tick = wanted;
  }
  redraw();
}

bool CheckTree::boxPosition(NodeId id, int& cx, int& cy) {
  scrollTo(id);
  const int row = model_.rowOf(id);
  if (row < 0) return false;
  cx = boxX(id) + kBoxSize / 2;
  cy = clientY() + (row - firstRow()) * kRowHeight + kRowHeight / 2;
  return true;
}

bool CheckTree::textPosition(NodeId id, int& cx, int& cy) {
  if (!boxPosition(id, cx, cy)) return false;
  const CheckNode& n = model_.node(id);
  cx = boxX(id) + (n.box != CheckBox::NoBox ? kBoxSize + kGap : 0) +
       (n.icon >= 0 ? kIconSize + kGap : 0) + 6;
  return true;
}

bool CheckTree::expanderPosition(NodeId id, int& cx, int& cy) {
  if (!boxPosition(id, cx, cy)) return false;
  cx = expanderX(id) + 4;
  return true;
}

void CheckTree::draw() {
  fl_push_clip(x(), y(), w(), h());
  draw_box();
  const int cx = clientX(), cy = clientY(), cw = clientWidth(), ch = clientHeight();
  fl_push_clip(cx, cy, cw, ch);
  if (background_) background_->draw(cx + cw - bgRight_, cy + ch - bgBottom_);
  const std::vector<NodeId>& rows = model_.rows();
  fl_font(labelfont(), 12);
  for (int r = firstRow(), ry = cy; r < static_cast<int>(rows.size()) && ry < cy + ch;
       ++r, ry += kRowHeight) {
    drawRow(rows[r], cx, ry, cw);
  }
  fl_pop_clip();
  if (scroll_.visible()) draw_child(scroll_);
  fl_pop_clip();
}

void CheckTree::drawRow(NodeId id, int rx, int ry, int rw) {
  const CheckNode& n = model_.node(id);
  int at = expanderX(id);
  if (treeLines_ && (n.mayHaveChildren || !n.children.empty())) {
    drawExpander(at, ry + (kRowHeight - 9) / 2, n.expanded);
  }
  at = boxX(id);
  if (n.box != CheckBox::NoBox) {
    drawCheckBox(at, ry + (kRowHeight - kBoxSize) / 2, n.box, n.tick, active_r());
    at += kBoxSize + kGap;
  }
  if (icons_ && n.icon >= 0 && n.icon < static_cast<int>(icons_->size()) && (*icons_)[n.icon]) {
    (*icons_)[n.icon]->draw(at, ry + (kRowHeight - kIconSize) / 2, kIconSize, kIconSize);
  }
  if (n.icon >= 0) at += kIconSize + kGap;
  // A text too long for the row ends in an ellipsis; the whole text is the
  // row's tooltip.
  const std::string text = fitted(n.text, rx + rw - at - 2);
  const int tw = static_cast<int>(fl_width(text.c_str())) + 4;
  if (id == selected_) {
    fl_color(Fl::focus() == this ? selection_color() : fl_rgb_color(205, 205, 205));
    fl_rectf(at - 2, ry + 1, std::min(tw, rx + rw - at + 2), kRowHeight - 2);
    fl_color(Fl::focus() == this ? FL_WHITE : FL_BLACK);
  } else {
    fl_color(active_r() ? FL_BLACK : FL_INACTIVE_COLOR);
  }
  fl_draw(text.c_str(), at, ry + kRowHeight - 5);
}

int CheckTree::textX(NodeId id) const {
  const CheckNode& n = model_.node(id);
  return boxX(id) + (n.box != CheckBox::NoBox ? kBoxSize + kGap : 0) +
         (n.icon >= 0 ? kIconSize + kGap : 0);
}

void CheckTree::showRowTip(int ey) {
  const int row = Fl::event_inside(clientX(), clientY(), clientWidth(), clientHeight()) ? rowAt(ey) : -1;
  const NodeId id = row < 0 ? kNoNode : model_.rows()[row];
  if (id == kNoNode) {
    tip_.clear();
    Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
    return;
  }
  fl_font(labelfont(), 12);
  const int at = textX(id);
  const std::string& text = model_.node(id).text;
  const bool cut = fitted(text, clientX() + clientWidth() - at - 2) != text;
  tip_ = cut ? text : std::string();
  const int ry = clientY() + (row - firstRow()) * kRowHeight;
  Fl_Tooltip::enter_area(this, at - x(), ry - y(), clientX() + clientWidth() - at, kRowHeight,
                         cut ? tip_.c_str() : nullptr);
}

// Destroying the scroll bar makes FLTK look again for the widget under the
// pointer, which can send this half-destroyed tree an event.
CheckTree::~CheckTree() { destroying_ = true; }

int CheckTree::handle(int event) {
  if (destroying_) return 0;
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      redraw();
      return 1;
    case FL_ENTER:
    case FL_MOVE:
      showRowTip(Fl::event_y());
      return 1;
    case FL_PUSH: {
      if (scroll_.visible() && Fl::event_inside(&scroll_)) return Fl_Group::handle(event);
      if (Fl::visible_focus()) take_focus();
      const int row = rowAt(Fl::event_y());
      if (row < 0) return 1;
      const NodeId id = model_.rows()[row];
      const CheckNode& n = model_.node(id);
      const int ex = Fl::event_x();
      const bool expandable = treeLines_ && (n.mayHaveChildren || !n.children.empty());
      if (expandable && ex >= expanderX(id) - 2 && ex < expanderX(id) + 12) {
        expand(id, !n.expanded);
        return 1;
      }
      if (n.box != CheckBox::NoBox && ex >= boxX(id) - 1 && ex <= boxX(id) + kBoxSize + 1) {
        select(id);
        clickBox(id);
        return 1;
      }
      select(id);
      if (Fl::event_clicks() && expandable) expand(id, !model_.node(id).expanded);
      return 1;
    }
    case FL_MOUSEWHEEL:
      if (Fl::event_dy() == 0) return 0;
      scroll_.value(std::clamp(firstRow() + Fl::event_dy() * 3, 0,
                               std::max(0, rowCount() - visibleRows())),
                    std::max(1, visibleRows()), 0, std::max(rowCount(), visibleRows()));
      redraw();
      return 1;
    case FL_KEYBOARD: {
      const std::vector<NodeId>& rows = model_.rows();
      if (rows.empty()) return 0;
      int row = selected_ == kNoNode ? -1 : model_.rowOf(selected_);
      switch (Fl::event_key()) {
        case FL_Down:
          select(rows[std::min<int>(row + 1, rows.size() - 1)]);
          return 1;
        case FL_Up:
          select(rows[std::max(row - 1, 0)]);
          return 1;
        case ' ':
          if (selected_ != kNoNode) clickBox(selected_);
          return 1;
        case FL_Right:
          if (selected_ != kNoNode) expand(selected_, true);
          return 1;
        case FL_Left:
          if (selected_ != kNoNode) expand(selected_, false);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return Fl_Group::handle(event);
  }
}

}  // namespace zq
