// A burner whose tool is a script playing recorded drive answers, in a
// scratch folder of its own: tests choose the answers and read back which
// calls the burner made.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"

namespace zq::testing {

class FakeBurnerTool {
 public:
  FakeBurnerTool() : dir_("zq-fake-burner") {
    namespace fs = std::filesystem;
    fs::copy_file(std::string(ZQ_DELIVERY_TEST_DIR) + "/fake_burner.sh", program());
    fs::permissions(program(), fs::perms::owner_exec, fs::perm_options::add);
    answer("devices", "devices.txt");
    size(300, 400000);
  }

  std::string program() const { return dir_.sub("xorriso"); }

  // Plays a recorded answer file for one kind of question.
  void answer(const std::string& kind, const std::string& recorded) {
    std::filesystem::copy_file(std::string(ZQ_DELIVERY_TEST_DIR) + "/answers/" + recorded,
                               dir_.sub(kind), std::filesystem::copy_options::overwrite_existing);
  }
  void write(const std::string& kind, const std::string& text) {
    std::ofstream(dir_.sub(kind), std::ios::trunc) << text;
  }
  // The image size and the medium's free space the tool reports.
  void size(int imageSectors, int freeSectors) {
    write("size", "Image size   : " + std::to_string(imageSectors) +
                      "s\nMedia space  : " + std::to_string(freeSectors) + "s\n");
  }

  // The argument lists the burner ran, one line each.
  std::vector<std::string> calls() const {
    std::ifstream in(dir_.sub("calls"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void forgetCalls() const { std::filesystem::remove(dir_.sub("calls")); }

 private:
  ScratchDir dir_;
};

}  // namespace zq::testing
