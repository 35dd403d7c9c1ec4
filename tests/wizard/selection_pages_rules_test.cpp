// What the program page and the selection dialog decide without a window:
// panes, row texts, the suggestion address, the watermark, the icon probe
// file, the manual tree's ticks.
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "selection/file_types.h"
#include "tests/collectors/sample_computer.h"
#include "wizard/file_type_watermark.h"
#include "wizard/manual_tree_ticks.h"
#include "wizard/program_page_rules.h"

namespace zq {
namespace {

size_t rowOf(std::string_view name) {
  for (size_t i = 0; i < kCatalogueSize; ++i) {
    if (programCatalogue()[i].name == name) return i;
  }
  return kCatalogueSize;
}

TEST(ProgramPane, EachRowOpensItsPane) {
  ProgramSelection selection{};
  selection[rowOf("Word")] = selection[rowOf("Firefox")] = selection[rowOf("Outlook")] = true;
  struct Case {
    int row;
    bool manualEnabled;
    bool tree, warning, types, description;
    int entry;
  };
  const Case cases[] = {
      {0, false, false, true, false, false, -1},
      {0, true, true, false, false, false, -1},
      // Catalogue order, whatever order they were ticked in: Firefox, Outlook, Word.
      {1, false, false, false, true, true, int(rowOf("Firefox"))},
      {2, true, false, false, true, true, int(rowOf("Outlook"))},
      {3, false, false, false, true, false, int(rowOf("Word"))},
      {4, false, false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    const ProgramPane p = paneForRow(selection, c.row, c.manualEnabled);
    EXPECT_EQ(p.manualTree, c.tree) << c.row;
    EXPECT_EQ(p.manualWarning, c.warning) << c.row;
    EXPECT_EQ(p.fileTypes, c.types) << c.row;
    EXPECT_EQ(p.description, c.description) << c.row;
    EXPECT_EQ(p.entry, c.entry) << c.row;
  }
  EXPECT_EQ(paneForRow(selection, 1, false).descriptionText,
            u"Quillo Transfer Prime will find and backup your Firefox bookmarks and settings "
            u"automatically.");
  EXPECT_EQ(paneForRow(selection, 3, false).descriptionText, u"");
}

TEST(ProgramPane, FileTypeRowsAndTheirFirstExtension) {
  const auto types = fileTypesOf(rowOf("WordPerfect"));
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(fileTypeRowText(types[0]), u"WordPerfect Documents (*.wpd)");
  EXPECT_EQ(fileTypeRowText(types[1]),
            u"Quattro Pro Files (*.qpw;*.wq1;*.wq2;*.wb1;*.wb2;*.wb3;*.xls)");
  struct Case {
    std::u16string_view patterns, extension;
  };
  for (const Case& c : {Case{u"*.wpd", u".wpd"}, Case{u"*.qpw;*.wq1", u".qpw"},
                        Case{u"*.tar.gz;*.x", u".gz"}, Case{u"README;*.txt", u""},
                        Case{u"", u""}}) {
    EXPECT_EQ(firstPatternExtension(c.patterns), c.extension) << wideToUtf8(c.patterns);
  }
}

TEST(SuggestionAddress, TheTypedNameIsPercentEncoded) {
  const std::string base = "https://www.mervantic.com/zarvobackupprime/suggest.php?name=";
  struct Case {
    std::u16string_view typed;
    std::string query;
  };
  const Case cases[] = {
      {u"Lotus Notes", "Lotus%20Notes"},
      {u"A&B=c#d?e/f+g", "A%26B%3Dc%23d%3Fe%2Ff%2Bg"},
      {u"Ünïcode-1.0_~", "%C3%9Cn%C3%AFcode-1.0_~"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suggestionAddress(c.typed), base + c.query) << wideToUtf8(c.typed);
  }
  EXPECT_EQ(selectProgramsHeadline(Edition::Transfer),
            u"Select the programs and files you would like to transfer...");
  EXPECT_EQ(selectProgramsHeadline(Edition::Backup),
            u"Select the programs and files you would like to backup...");
}

TEST(Watermark, LightensAndStretchesTheIconOverWhite) {
  struct Case {
    uint8_t in, out;
  };
  for (const Case& c : {Case{0, 213}, Case{255, 255}, Case{60, 223}, Case{128, 234}}) {
    EXPECT_EQ(lightenedChannel(c.in), c.out) << int(c.in);
  }
  // A 2 x 2 icon: black, transparent, half-covering red, opaque blue.
  RgbaImage icon{2, 2, {0, 0, 0, 255, 9, 9, 9, 0, 255, 0, 0, 128, 0, 0, 255, 255}};
  const RgbaImage w = watermarkPixels(icon);
  ASSERT_EQ(w.width, 128);
  ASSERT_EQ(w.height, 128);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &w.bytes[(size_t(y) * 128 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{213, 213, 213, 255}));
  EXPECT_EQ(pixel(63, 63), (std::array<int, 4>{213, 213, 213, 255}));
  EXPECT_EQ(pixel(64, 0), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(0, 127), (std::array<int, 4>{255, 234, 234, 255}));
  EXPECT_EQ(pixel(127, 127), (std::array<int, 4>{213, 213, 255, 255}));
  EXPECT_EQ(watermarkPixels(RgbaImage{}).width, 0);
}

TEST(Watermark, TheProgramRegisteredForAnExtension) {
  struct Case {
    std::u16string_view command, program;
  };
  const Case commands[] = {
      {u"\"C:\\Program Files\\Word\\winword.exe\" /n \"%1\"",
       u"C:\\Program Files\\Word\\winword.exe"},
      {u"C:\\Tools\\edit.exe %1", u"C:\\Tools\\edit.exe"},
      {u"C:\\Tools\\edit.exe", u"C:\\Tools\\edit.exe"},
      {u"\"C:\\unclosed quote", u"\"C:\\unclosed"},
  };
  for (const Case& c : commands) {
    EXPECT_EQ(openCommandProgram(c.command), c.program) << wideToUtf8(c.command);
  }

  SampleMachineRecipe recipe;
  SampleData types;
  types.name = "file types";
  types.files = {{u"%ProgramFiles%\\Word\\winword.exe", "MZ"}};
  types.values = {
      sampleText(RegRoot::LocalMachine, u"Software\\Classes\\.doc", u"", u"Word.Document.8"),
      sampleText(RegRoot::LocalMachine, u"Software\\Classes\\Word.Document.8\\shell\\open\\command",
                 u"", u"\"%ProgramFiles%\\Word\\WINWORD.EXE\" /n \"%1\"", kRegExpandSz),
      sampleText(RegRoot::LocalMachine, u"Software\\Classes\\.wpd", u"", u"WP.Doc"),
      sampleText(RegRoot::LocalMachine, u"Software\\Classes\\WP.Doc\\shell\\open\\command", u"",
                 u"C:\\Corel\\wp.exe %1"),
  };
  recipe.data.push_back(types);
  SampleComputer pc(recipe);
  ASSERT_TRUE(pc.ok());
  EXPECT_EQ(comparablePath(registeredProgram(u".doc")),
            u"c:\\program files\\word\\winword.exe");
  EXPECT_EQ(registeredProgram(u".wpd"), u"");  // registered, but the program is not there
  EXPECT_EQ(registeredProgram(u".xyz"), u"");
  // The program file here holds no icon: the type's own icon will stand in.
  EXPECT_EQ(registeredProgramIcon(u".doc").width, 0);
}

TEST(Watermark, TheRegisteredProgramsOwnIcon) {
  SampleMachineRecipe recipe;
  recipe.data.push_back(sampleWordProcessor());
  SampleComputer pc(recipe);
  ASSERT_TRUE(pc.ok());
  EXPECT_EQ(registeredProgramIcon(u".DOC").width, kWatermarkSize);
  EXPECT_EQ(registeredProgramIcon(u".xls").width, 0);
}

TEST(IconProbeFile, MadeInAFolderOfOurOwnAndRemovedAfter) {
  SampleComputer pc;
  ASSERT_TRUE(pc.ok());
  const std::u16string temp = currentMachine().specialFolder(SpecialFolder::Temp);
  ASSERT_FALSE(temp.empty());
  // Someone's own file of the name the look-up used to make in the temporary folder.
  std::string why;
  ASSERT_TRUE(replaceFileContents(temp + u"\\ex.doc", "precious", why)) << why;
  std::vector<FolderEntry> before;
  currentMachine().listFolder(temp, before);

  std::u16string seen;
  uint64_t size = 99;
  EXPECT_TRUE(withIconProbeFile(u".doc", [&](const std::u16string& path) {
    seen = path;
    FileInfo info;
    if (currentMachine().fileInfo(path, info)) size = info.size;
  }));
  EXPECT_EQ(nameOfPath(seen), u"ex.doc");
  EXPECT_NE(comparablePath(folderOfPath(seen)), comparablePath(temp + u"\\"));
  EXPECT_EQ(size, 0u);
  FileInfo gone;
  EXPECT_FALSE(currentMachine().fileInfo(seen, gone));
  EXPECT_FALSE(currentMachine().fileInfo(folderOfPath(seen), gone));
  std::string content;
  ASSERT_TRUE(readWholeFile(temp + u"\\ex.doc", 100, content, why)) << why;
  EXPECT_EQ(content, "precious");
  std::vector<FolderEntry> after;
  currentMachine().listFolder(temp, after);
  EXPECT_EQ(after.size(), before.size());
  // A name that would leave the folder is refused.
  EXPECT_FALSE(withIconProbeFile(u"\\..\\x", [](const std::u16string&) { FAIL(); }));
}

TEST(ManualTreeTicks, NodesShowTheSelectionsTicks) {
  ManualSelection s;
  s.check(u"C:\\Data\\Sub");
  s.check(u"D:\\Docs\\a.txt");
  struct Case {
    std::u16string_view path;
    Tick tick;
  };
  const Case cases[] = {
      {u"C:\\Data\\Sub", Tick::On},      {u"c:\\data\\sub\\deep\\x.doc", Tick::On},
      {u"C:\\Data", Tick::Mixed},        {u"C:\\", Tick::Mixed},
      {u"C:\\Data\\Subway", Tick::Off},  {u"D:\\Docs\\a.txt", Tick::On},
      {u"D:\\Docs\\a.txt2", Tick::Off},  {u"E:\\", Tick::Off},
  };
  for (const Case& c : cases) EXPECT_EQ(tickOfPath(s, c.path), c.tick) << wideToUtf8(c.path);
}

TEST(ManualTreeTicks, TheSelectionReadBackKeepsTicksInFoldersNotShown) {
  // C: (no box) > Data (read) > Sub (not read), a.txt; D: not read.
  CheckTreeModel m;
  std::vector<std::u16string> paths(1);
  auto add = [&](NodeId parent, std::u16string path, CheckBox box, Tick tick) {
    const NodeId id = m.add(parent, "", -1, box, tick);
    paths.resize(id + 1);
    paths[id] = std::move(path);
    return id;
  };
  ManualSelection before;
  before.assign({u"C:\\Data\\Sub\\deep.txt", u"D:\\Keep", u"C:\\Other\\gone.txt"});
  const NodeId c = add(0, u"C:\\", CheckBox::NoBox, Tick::Off);
  const NodeId data = add(c, u"C:\\Data", CheckBox::ThreeState, Tick::Mixed);
  const NodeId sub = add(data, u"C:\\Data\\Sub", CheckBox::ThreeState, Tick::Mixed);
  const NodeId a = add(data, u"C:\\Data\\a.txt", CheckBox::ThreeState, Tick::Off);
  add(0, u"D:\\", CheckBox::NoBox, Tick::Off);
  auto read = [&] {
    return tickedItemsOfTree(m, before, [&](NodeId id) { return paths[id]; });
  };
  // Sub was not read: its ticked file stays; C:\Other is not in the tree
  // (no node for it) and stays; D: was not read and keeps its item.
  EXPECT_EQ(read(), (std::vector<std::u16string>{u"C:\\Other\\gone.txt", u"C:\\Data\\Sub\\deep.txt",
                                                 u"D:\\Keep"}));
  m.setTickTracked(a, Tick::On);
  EXPECT_EQ(m.node(data).tick, Tick::Mixed);
  m.setTickTracked(sub, Tick::On);
  EXPECT_EQ(m.node(data).tick, Tick::On);
  EXPECT_EQ(read(), (std::vector<std::u16string>{u"C:\\Other\\gone.txt", u"C:\\Data", u"D:\\Keep"}));
  m.setTickTracked(data, Tick::Off);
  EXPECT_EQ(read(), (std::vector<std::u16string>{u"C:\\Other\\gone.txt", u"D:\\Keep"}));
}

}  // namespace
}  // namespace zq
