// A progress view for benchmark runs: shows nothing, is never cancelled.
#pragma once

#include <string>
#include <string_view>

#include "core/progress_view.h"

namespace zq {

class SilentView : public ProgressView {
 public:
  void setTitle(const std::u16string&) override {}
  void setProgressText(const std::u16string&) override {}
  void setProgressBar(int) override {}
  void setInfoText(const std::u16string&) override {}
  int textWidth(std::u16string_view text) override { return static_cast<int>(text.size()) * 7; }
  void pump() override {}
  bool cancelled() override { return false; }
};

}  // namespace zq
