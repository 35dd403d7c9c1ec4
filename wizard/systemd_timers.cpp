#include "wizard/systemd_timers.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/host_file.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr std::string_view kWantsFolder = "timers.target.wants";

std::string hex(unsigned char c) {
  char text[5];
  std::snprintf(text, sizeof(text), "\\x%02x", c);
  return text;
}

// "%" starts a specifier in every unit setting; "%%" is a percent sign.
std::string withoutSpecifiers(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

// The program of ExecStart=, quoted: it is taken as it stands apart from
// specifiers (it may hold no quote, backslash or control character).
std::string execProgram(std::string_view path) { return "\"" + withoutSpecifiers(path) + "\""; }

bool safeExecutable(std::string_view path) {
  for (const char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '\\' || c == '"' || c == '\'') return false;
  }
  return true;
}

// One argument of ExecStart=: quoted, with C escapes for what the quotes
// cannot hold, and "$" doubled so no variable is expanded.
std::string execWord(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '%' || c == '$') {
      out += c;
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      out += hex(u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool hasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

std::string oneLine(std::u16string_view text) {
  std::string out = withoutSpecifiers(wideToUtf8(text));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return out;
}

bool makeFolders(const std::string& folder, std::string& error) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    const std::string part = folder.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool replaceLink(const std::string& target, const std::string& link, std::string& error) {
  const std::string temp = link + ".new";
  unlink(temp.c_str());
  if (symlink(target.c_str(), temp.c_str()) == 0 && rename(temp.c_str(), link.c_str()) == 0) {
    return true;
  }
  error = "cannot link " + link + ": " + std::strerror(errno);
  unlink(temp.c_str());
  return false;
}

bool removeIfThere(const std::string& path, std::string& error) {
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = "cannot delete " + path + ": " + std::strerror(errno);
  return false;
}

int runSystemctl(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"systemctl", "--user"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

}  // namespace

std::string systemdEscape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char u = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == ':' || c == '_' || (c == '.' && i > 0);
    if (c == '/') {
      out += '-';
    } else if (plain) {
      out += c;
    } else {
      out += hex(u);
    }
  }
  return out;
}

std::string onCalendarText(const ScheduleChoice& trigger) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char time[16];
  std::snprintf(time, sizeof(time), "%02d:%02d:00", trigger.hour, trigger.minute);
  switch (trigger.kind) {
    case ScheduleKind::Weekly:
      return std::string(kDays[trigger.day % 7]) + " *-*-* " + time;
    case ScheduleKind::Monthly: {
      char day[16];
      std::snprintf(day, sizeof(day), "*-*-%02d ", trigger.day % 28 + 1);
      return day + std::string(time);
    }
    case ScheduleKind::Daily:
      break;
  }
  return std::string("*-*-* ") + time;
}

std::string serviceUnitText(const WorkItem& item) {
  std::string exec = execProgram(item.program);
  for (const std::string& argument : item.arguments) exec += " " + execWord(argument);
  return "[Unit]\nDescription=" + oneLine(item.comment) +
         "\n\n[Service]\nType=oneshot\nWorkingDirectory=" +
         withoutSpecifiers(item.workingDirectory) + "\nExecStart=" + exec +
         "\n# A backup takes as long as it takes.\nTimeoutStartSec=infinity\n";
}

std::string timerUnitText(const WorkItem& item) {
  return "[Unit]\nDescription=" + oneLine(item.comment) + "\n\n[Timer]\nOnCalendar=" +
         onCalendarText(item.trigger) +
         "\n# A start missed while the computer was off follows at the next login.\n"
         "Persistent=true\n\n[Install]\nWantedBy=timers.target\n";
}

SystemdTimerSetup userSystemdSetup() {
  SystemdTimerSetup setup;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configFolder =
      config && config[0] == '/' ? std::string(config) : homeFolder() + "/.config";
  setup.unitFolder = configFolder + "/systemd/user";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string socket =
      (runtime && runtime[0] == '/' ? std::string(runtime)
                                    : "/run/user/" + std::to_string(getuid())) +
      "/systemd/private";
  setup.managerRunning = [socket] {
    struct stat st;
    return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  };
  setup.systemctl = runSystemctl;
  return setup;
}

std::unique_ptr<TaskScheduler> userTaskScheduler() {
  return std::make_unique<SystemdTimers>(userSystemdSetup());
}

SystemdTimers::SystemdTimers(SystemdTimerSetup setup) : setup_(std::move(setup)) {}

int SystemdTimers::start() {
  // The user's manager comes with the login; nothing here can start it.
  return running() ? 0 : ESRCH;
}

bool SystemdTimers::running() { return setup_.managerRunning && setup_.managerRunning(); }

std::string SystemdTimers::timerPath(std::u16string_view name) const {
  return setup_.unitFolder + "/" + systemdEscape(wideToUtf8(name)) + ".timer";
}

std::string SystemdTimers::servicePath(std::u16string_view name) const {
  return setup_.unitFolder + "/" + systemdEscape(wideToUtf8(name)) + ".service";
}

std::string SystemdTimers::wantsLinkPath(std::u16string_view name) const {
  return setup_.unitFolder + "/" + std::string(kWantsFolder) + "/" +
         systemdEscape(wideToUtf8(name)) + ".timer";
}

bool SystemdTimers::save(const WorkItem& item, std::string& error) {
  if (item.program.empty() || item.program[0] != '/' || item.workingDirectory.empty() ||
      item.workingDirectory[0] != '/') {
    error = "the program's path is not known";
    return false;
  }
  // A unit setting is one line, and systemd takes no program path with
  // quotes or backslashes.
  if (hasControlCharacter(item.workingDirectory) || item.workingDirectory.back() == ' ' ||
      !safeExecutable(item.program)) {
    error = "the program's path cannot be named in a unit file: " + item.program;
    return false;
  }
  const std::string timer = timerPath(item.name);
  if (!makeFolders(setup_.unitFolder + "/" + std::string(kWantsFolder), error) ||
      // Replaced whole, so the manager never reads half a unit.
      !replaceHostFile(servicePath(item.name), serviceUnitText(item), 0644, error) ||
      !replaceHostFile(timer, timerUnitText(item), 0644, error) ||
      !replaceLink(timer, wantsLinkPath(item.name), error)) {
    return false;
  }
  if (!running()) return true;
  const std::string unit = systemdEscape(wideToUtf8(item.name)) + ".timer";
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"daemon-reload"}, std::vector<std::string>{"restart", unit}}) {
    const int status = setup_.systemctl(command);
    if (status != 0) {
      error = "the timer was written, but \"systemctl --user " + command.front() +
              "\" failed (status " + std::to_string(status) + ")";
      return false;
    }
  }
  return true;
}

bool SystemdTimers::remove(std::u16string_view name, std::string& error) {
  const bool manager = running();
  if (manager) setup_.systemctl({"stop", systemdEscape(wideToUtf8(name)) + ".timer"});
  if (!removeIfThere(wantsLinkPath(name), error) || !removeIfThere(timerPath(name), error) ||
      !removeIfThere(servicePath(name), error)) {
    return false;
  }
  if (manager && setup_.systemctl({"daemon-reload"}) != 0) {
    error = "the timer was deleted, but \"systemctl --user daemon-reload\" failed";
    return false;
  }
  return true;
}

}  // namespace zq
