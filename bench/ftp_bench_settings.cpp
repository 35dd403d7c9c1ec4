// ftp-bench-settings MACHINE_DIR (drive FOLDER | ftp PORT): saves the wizard's
// choices for the upload benchmark on a sample computer: the My Documents
// folder alone, no encryption, the archive "Bench.exe" either in a folder of
// the computer or on the FTP server at 127.0.0.1:PORT (user alice, password
// secret, passive mode).
#include <cstdio>
#include <string>
#include <string_view>

#include "collectors/catalogue.h"
#include "core/machine.h"
#include "core/machine_choice.h"
#include "core/text.h"
#include "wizard/build_edition.h"
#include "wizard/settings.h"

int main(int argc, char** argv) {
  const std::string_view kind = argc == 4 ? argv[2] : "";
  if (kind != "drive" && kind != "ftp") {
    std::fputs("usage: ftp-bench-settings MACHINE_DIR (drive FOLDER | ftp PORT)\n", stderr);
    return 2;
  }
  zq::MachineChoice choice;
  std::string error;
  auto machine = zq::openMachineFromOption(argv[1], choice, error);
  if (!machine) {
    std::fprintf(stderr, "ftp-bench-settings: %s\n", error.c_str());
    return 1;
  }
  zq::ScopedMachine use(*machine);
  const zq::Edition edition = zq::builtEdition();
  zq::Settings settings;
  zq::loadSettings(settings, edition);
  settings.selection = {};
  settings.selection[static_cast<size_t>(zq::catalogueIndex("My Documents"))] = true;
  settings.backupFileName = u"Bench.exe";
  settings.encrypt = false;
  if (kind == "drive") {
    settings.destination = zq::DestinationKind::Drive;
    settings.destinationPath = zq::utf8ToWide(argv[3]);
  } else {
    settings.destination = zq::DestinationKind::Ftp;
    settings.ftpServer = u"127.0.0.1";
    settings.ftpPort = zq::utf8ToWide(argv[3]);
    settings.ftpUserName = u"alice";
    settings.ftpPassword = u"secret";
    settings.ftpPassive = true;
  }
  if (!zq::saveSettings(settings, edition)) {
    std::fputs("ftp-bench-settings: the settings could not be saved\n", stderr);
    return 1;
  }
  return 0;
}
