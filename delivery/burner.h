// The CD/DVD burner: drives, the medium in a drive, erasing, building an
// image of files and writing it as a new session, all done by the burning
// tool (xorriso) run as a child process. Nothing of the tool is linked in.
//
// Calls that only ask (the drive list, the medium, the image size) run the
// tool to its end while the event loop is pumped; erasing and writing run
// in the background and report through callbacks from the event loop, with
// the progress counters readable meanwhile.
//
// Drives are named by a "full name": "ADDRESS,VENDOR PRODUCT" for a real
// drive (the text after the first comma is what people see), or a
// pseudo-drive "stdio:PATH" that writes a disc image file at PATH. Pseudo-
// drives are not found by the scan; they are added by name and listed after
// the real drives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event_loop.h"
#include "delivery/burner_output.h"
#include "delivery/burner_process.h"

namespace zq {

inline constexpr std::string_view kPseudoDrivePrefix = "stdio:";

// The address the tool is given for a drive's full name.
std::string driveAddress(const std::string& fullName);

// A file of the image: where it is read from and its name in the root.
struct ImageFile {
  std::string hostPath;
  std::string name;
};

// What a write is told; the tool's arguments follow from it.
struct WriteSettings {
  std::string address;
  bool importLastSession = false;  // the new session keeps the medium's earlier files
  int64_t writeSpeed = 0;          // kB/s (1000 bytes); 0 leaves the drive's own choice
  bool ejectAfterWrite = false;
  std::vector<ImageFile> files;
};

// The tool's arguments after the program name: to measure the image
// (`measure`) or to write it.
std::vector<std::string> writeArguments(const WriteSettings& settings, bool measure);

class DiscBurner {
 public:
  // `program` is the burning tool to run ("xorriso" from PATH); tests hand
  // in a stand-in that plays recorded answers.
  explicit DiscBurner(EventLoop& loop, std::string program = "xorriso");
  ~DiscBurner();
  DiscBurner(const DiscBurner&) = delete;
  DiscBurner& operator=(const DiscBurner&) = delete;

  // Device access: scans for drives. False when the tool cannot be run;
  // the drive list is then empty and nothing else works.
  bool initialize();
  bool initialized() const { return initialized_; }
  EventLoop& loop() const { return loop_; }

  // Real drives in the order of the scan, then the pseudo-drives.
  const std::vector<std::string>& devices() const { return devices_; }
  // Adds a "stdio:PATH" pseudo-drive (once); other names are ignored.
  void addPseudoDrive(const std::string& fullName);

  // Selects a listed drive and reads its medium. False when the name is not
  // listed or the drive could not be asked.
  bool selectDevice(const std::string& fullName);
  const std::string& selectedDevice() const { return selected_; }
  const DiscInfo& disc() const { return disc_; }

  void setWriteSpeed(int64_t kBps) { write_.writeSpeed = kBps; }
  void setImportLastSession(bool on) { write_.importLastSession = on; }
  void setEjectAfterWrite(bool on) { write_.ejectAfterWrite = on; }

  // Quick erase (or the formatting a medium needs first) of the selected drive's medium, in the
  // background. `done` is told whether the tool reported a problem. False when it did not start.
  bool startErase(std::function<void(bool withError)> done);

  // A new, empty image; then the files of its root.
  void newImage();
  void addFile(const std::string& hostPath, const std::string& name);
  // Builds the image in thought: every file readable and the whole fitting
  // the medium. False (with the reason) otherwise.
  bool prepareImage(std::string* problem);
  int64_t imageSectors() const { return imageSectors_; }

  // Writes the prepared image as a new session, in the background. `done`
  // gets an empty text on success and the tool's reason otherwise;
  // `finalizing` is told when the session is being closed. False when the
  // write did not start.
  bool startWriting(std::function<void(const std::string& error)> done,
                    std::function<void()> finalizing);
  // Stops a running write (or erase): the tool is interrupted and its
  // callback is not called any more.
  void abortWriting();
  // Kills what still runs after an abort.
  void killNow();
  int64_t bytesWritten() const { return bytesWritten_; }

  // An erase or a write is running (also after an abort, until the tool
  // has ended).
  bool busy() const { return process_ && process_->running(); }

  // Where the burner keeps the tool's lines of the last query or write, for
  // whoever wants to tell the user more.
  const std::vector<std::string>& lastLines() const { return lines_; }

 private:
  std::vector<std::string> tool(std::vector<std::string> args) const;

  EventLoop& loop_;
  std::string program_;
  bool initialized_ = false;
  std::vector<std::string> devices_;
  std::string selected_;
  DiscInfo disc_;
  WriteSettings write_;
  int64_t imageSectors_ = 0;
  int64_t bytesWritten_ = 0;
  bool aborted_ = false;
  std::vector<std::string> lines_;
  std::unique_ptr<BurnerProcess> process_;
};

}  // namespace zq
