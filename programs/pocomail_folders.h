// Where PocoMail keeps its data: the program folder of the newest installed
// version, the data folder its pocosystem.ini names, and the folder settings
// of poco.ini (mail, attachments, users, ...), which may lie anywhere.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// The program folder of the newest installed version (the versions have one
// key each, "PocoMail 10" down to "PocoMail 1"), with a trailing "\"; empty
// when none is installed.
std::u16string pocoProgramFolder();

// The data folder named in the program folder's pocosystem.ini, lower-cased,
// with "%appdata%" standing for AppData\PocoMail; with a trailing "\", or
// empty when there is none.
std::u16string pocoDataFolder(std::u16string_view programFolder);

// A folder setting of poco.ini made absolute: "C:\..." and "\..." (also
// "\\server\share") stand as they are, any other longer value lies below the
// data folder, and a value of one character or none means the data folder.
std::u16string resolvePocoFolder(std::u16string_view base, std::u16string_view value);

// The folder settings of a poco.ini, by key. The tag is the one the archive
// stores the folder's files under.
struct PocoFolderSetting {
  std::u16string_view key;     // "MailPath", ...
  std::string_view tag;        // "mailpath", ...
  std::u16string_view chosen;  // the sub-folder below a chosen destination
};
inline constexpr PocoFolderSetting kPocoFolderSettings[] = {
    {u"MailPath", "mailpath", u"Mail"},
    {u"AttachPath", "attachpath", u"Attach"},
    {u"UsersPath", "userspath", u"Users"},
    {u"AddressPath", "addresspath", u"Address"},
    {u"ScriptPath", "scriptpath", u"Scripts"},
    {u"SigPath", "sigpath", u"Signatures"},
    {u"TemplatePath", "templatepath", u"Templates"},
    {u"SkinPath", "skinpath", u"Skins"},
};

// The poco.ini section a setting lives in: AttachPath in [Mail], the others
// in [Program].
std::u16string_view pocoSettingSection(const PocoFolderSetting& setting);

}  // namespace zq
