// Tmainform: building the window and its seven pages. Layout runs down each
// page with a cursor; the page's foot line sits at the same place on every
// page.
#include <FL/Fl.H>

#include "core/text.h"
#include "wizard/form_look.h"
#include "wizard/mainform.h"
#include "wizard/schedule_lists.h"

namespace zq {
namespace {

// The page control and its parts.
constexpr int kPagesX = 8, kPagesY = 8, kPagesW = 610, kPagesH = 401;
constexpr int kColumnW = 128;
constexpr int kPageX = kPagesX + kColumnW, kPageW = kPagesW - kColumnW;
// The content of a page.
constexpr int kLeft = kPageX + 14, kWidth = kPageW - 28, kTop = kPagesY + 12;
constexpr int kFootY = kPagesY + kPagesH - 30;
constexpr int kLine = 20;   // one line of text
constexpr int kField = 24;  // an edit or a list

// Text on a page: wrapped at word boundaries, drawn on the page's colour so
// that a new text replaces the old one cleanly.
TextBox* text(int x, int y, int w, int h, std::u16string_view caption) {
  auto* box = new TextBox(x, y, w, h, wideToUtf8(caption));
  box->box(FL_FLAT_BOX);
  box->color(kPageColour);
  return box;
}

TextBox* title(int y, std::u16string_view caption) {
  TextBox* box = text(kLeft, y, kWidth, 24, caption);
  styleTitle(box);
  return box;
}

TextBox* foot(std::u16string_view caption) {
  return text(kLeft, kFootY, kWidth, kLine, caption);
}

template <class Button>
Button* button(int x, int y, int w, int h, std::u16string_view caption) {
  auto* b = new Button(x, y, w, h);
  b->copy_label(wideToUtf8(caption).c_str());
  b->labelsize(kTextSize);
  return b;
}

template <class Input>
Input* edit(int x, int y, int w, int maximum = 255) {
  auto* in = new Input(x, y, w, kField);
  in->textsize(kTextSize);
  if (maximum > 0) in->maximum_size(maximum);
  return in;
}

Fl_Choice* list(int x, int y, int w, const std::vector<std::u16string>& entries) {
  auto* choice = new Fl_Choice(x, y, w, kField);
  choice->textsize(kTextSize);
  for (const std::u16string& entry : entries) {
    // Menu entries treat "/", "\\", "&" and "_" specially; these are plain words.
    choice->add(wideToUtf8(entry).c_str());
  }
  return choice;
}

// A framed group with its caption above the frame's top left.
Fl_Group* frame(int x, int y, int w, int h, const char* caption) {
  auto* group = new Fl_Group(x, y, w, h);
  group->copy_label(caption);
  group->box(FL_ENGRAVED_FRAME);
  group->labelsize(kTextSize);
  group->labelfont(FL_HELVETICA_BOLD);
  group->align(FL_ALIGN_TOP_LEFT);
  // The frame's height changes with what it shows; its children stay put.
  group->resizable(nullptr);
  return group;
}

}  // namespace

Fl_Group* Tmainform::beginPage(Page page) {
  auto* group = new Fl_Group(kPageX, kPagesY, kPageW, kPagesH);
  group->box(FL_FLAT_BOX);
  group->color(kPageColour);
  group->hide();
  pages[pageIndex(page)] = group;
  return group;
}

void Tmainform::buildFrame() {
  auto* column = new Fl_Box(kPagesX, kPagesY, kColumnW, kPagesH);
  column->box(FL_FLAT_BOX);
  column->color(kColumnColour);
  for (int i = 0; i < kPageCount; ++i) {
    auto* tab = new Fl_Button(kPagesX + 6, kPagesY, kColumnW - 6, 44);
    tab->box(FL_FLAT_BOX);
    tab->down_box(FL_FLAT_BOX);
    tab->color(kColumnColour);
    tab->labelsize(kTextSize);
    tab->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    tab->callback(onTab, this);
    tab->visible_focus(0);
    tabs[i] = tab;
  }
  zarvobackuplogo = new EditionLogo(kPagesX + 4, kPagesY + kPagesH - 100, kColumnW - 8, 96,
                                    "Zarvo Backup");
  quillotransferlogo = new EditionLogo(kPagesX + 4, kPagesY + kPagesH - 100, kColumnW - 8, 96,
                                       "Quillo Transfer");
  auto* border = new Fl_Box(kPagesX, kPagesY, kPagesW, kPagesH);
  border->box(FL_BORDER_FRAME);
  border->color(fl_rgb_color(170, 180, 195));

  const int y = kPagesY + kPagesH + 8;
  help = button<Fl_Button>(8, y, 76, 26, u"&Help");
  help->callback(onHelp, this);
  traybutton = button<Fl_Button>(90, y, 180, 26, u"Minimize to System Tray");
  traybutton->callback(onTray, this);
  traybutton->hide();
  back = button<Fl_Button>(352, y, 86, 26, u"<  &Back");
  back->callback(onBack, this);
  back->deactivate();
  next = button<Fl_Button>(444, y, 86, 26, u"&Next  >");
  next->callback(onNext, this);
  cancel = button<Fl_Button>(540, y, 78, 26, u"&Cancel");
  cancel->callback(onCancel, this);
}

void Tmainform::buildWelcomePage() {
  beginPage(Page::Welcome);
  welcometitle = title(kTop, u"");
  Image1 = new WelcomePicture(kLeft, kTop + 40, 96, 96);
  welcomeinfo = text(kLeft + 110, kTop + 40, kWidth - 110, 310, u"");
  Label3 = foot(u"Click 'Next' to continue.");
  pages[pageIndex(Page::Welcome)]->end();
}

void Tmainform::buildProgramsPage() {
  beginPage(Page::Programs);
  Label2 = title(kTop, u"Program and File Selection");
  programsArea =
      makeProgramsArea(kLeft, kTop + 32, kWidth, kFootY - kTop - 40, settings_, edition_);
  programsArea->end();
  manualArea = &programsArea->manualArea();
  Label1 = foot(u"Click 'Next' to continue.");
  pages[pageIndex(Page::Programs)]->end();
}

void Tmainform::buildDestinationPage() {
  beginPage(Page::Destination);
  int y = kTop;
  destinationtitle = title(y, u"");
  y += 30;
  driveradio = button<Fl_Radio_Round_Button>(kLeft, y, kWidth, 22, u"");
  discradio = button<Fl_Radio_Round_Button>(kLeft, y + 22, kWidth, 22, u"");
  ftpradio = button<Fl_Radio_Round_Button>(kLeft, y + 44, kWidth, 22, u"");
  for (Fl_Button* radio : {driveradio, discradio, ftpradio}) radio->callback(onRefresh, this);
  driveradio->setonly();
  y += 70;
  Label4 = text(kLeft, y, kWidth, 32,
                u"We recommend using an external drive, a usb flash drive or even a portable mp3 "
                u"player.");
  y += 52;

  // The local, network and disc settings share one frame; its height
  // follows what it shows (refreshControls).
  const int boxY = y;
  destinationbox = frame(kLeft, boxY, kWidth, 130, "Destination Settings");
  const int inner = kLeft + 12, innerW = kWidth - 24;
  transferfilepathlabel = text(inner, boxY + 10, innerW, kLine, u"Destination Drive/Folder:");
  transferfilepath = edit<Fl_Input>(inner, boxY + 30, innerW - 96, 0);
  transferfilepath->when(FL_WHEN_CHANGED);
  transferfilepath->callback(onRefresh, this);
  browse = button<Fl_Button>(inner + innerW - 88, boxY + 30, 88, kField, u"Browse...");
  browse->callback(onBrowse, this);
  drivelabel = text(inner, boxY + 12, 110, kLine, u"CD/DVD Drive:");
  drive = list(inner + 112, boxY + 10, innerW - 112, {});
  drive->callback(onRefresh, this);
  speedlabel = text(inner, boxY + 40, 110, kLine, u"Write Speed:");
  speed = list(inner + 112, boxY + 38, 90, {});
  erasedisc = button<Fl_Check_Button>(inner, boxY + 68, innerW, 22,
                                      u"Erase disc before writing. (re-writable discs only)");
  eject = button<Fl_Check_Button>(inner, boxY + 92, innerW, 22, u"Eject disc after backup.");
  destinationbox->end();
  boxFrameHeight_ = Fl::box_dh(destinationbox->box());

  ftpdestinationbox = frame(kLeft, boxY, kWidth, 138, "Destination Settings");
  text(inner, boxY + 10, 120, kLine, u"FTP Server:");
  ftpserver = edit<Fl_Input>(inner + 122, boxY + 8, 200);
  ftpserver->when(FL_WHEN_CHANGED);
  ftpserver->callback(onRefresh, this);
  text(inner + 334, boxY + 10, 36, kLine, u"Port:");
  port = edit<Fl_Input>(inner + 372, boxY + 8, innerW - 372, 0);
  text(inner, boxY + 36, 120, kLine, u"Username:");
  username = edit<Fl_Input>(inner + 122, boxY + 34, 200);
  text(inner, boxY + 62, 120, kLine, u"Password:");
  password = edit<Fl_Secret_Input>(inner + 122, boxY + 60, 200);
  text(inner, boxY + 88, 120, kLine, u"Remote Directory:");
  serverpath = edit<Fl_Input>(inner + 122, boxY + 86, innerW - 122);
  pasv = button<Fl_Check_Button>(inner, boxY + 112, innerW, 22, u"Use PASV mode.");
  ftpdestinationbox->end();
  ftpdestinationbox->hide();

  y = boxY + 150;
  backupfilenamelabel = text(kLeft, y + 3, 172, kLine, u"");
  backupfilename = edit<Fl_Input>(kLeft + 174, y, 220);
  backupfilename->when(FL_WHEN_CHANGED);
  backupfilename->callback(onRefresh, this);
  datestamp = button<Fl_Check_Button>(kLeft, y + 28, kWidth, 22,
                                      u"Append Date to Backup File Name");
  Label5 = foot(u"Click 'Next' to continue.");
  pages[pageIndex(Page::Destination)]->end();
}

void Tmainform::buildOptionsPage() {
  beginPage(Page::Options);
  int y = kTop;
  optionstitle = title(y, u"Options and Settings");
  y += 42;
  const int inner = kLeft + 10, innerW = kWidth - 20;
  Fl_Group* box = frame(kLeft, y, kWidth, 62, "Backup Schedule");
  schedulecheck = button<Fl_Check_Button>(inner, y + 4, innerW, 22,
                                          u"Schedule Backup using Windows Task Manager...");
  schedulecheck->callback(onRefresh, this);
  // One row: kind, day and time, each list just wide enough for its entries.
  const int row = y + 31;
  int x = inner;
  auto place = [&](int width) {
    const int at = x;
    x += width + 2;
    return at;
  };
  schedulelabel = text(place(58), row + 3, 58, kLine, u"Backup...");
  schedule = list(place(82), row, 82, scheduleKindEntries());
  schedule->callback(onSchedule, this);
  whenlabel = text(place(32), row + 3, 32, kLine, u"On...");
  when = list(place(80), row, 80, {});
  atlabel = text(place(28), row + 3, 28, kLine, u"At...");
  hour = list(place(44), row, 44, hourEntries());
  Label11 = text(place(4), row + 3, 4, kLine, u":");
  minute = list(place(44), row, 44, minuteEntries());
  ampm = list(x, row, inner + innerW - x, ampmEntries());
  box->end();
  y += 84;

  box = frame(kLeft, y, kWidth, 68, "Shadow Copy (VSS)");
  shadowcopy = button<Fl_Check_Button>(inner, y + 3, innerW, 22, u"Enable Volume Shadow Copy (VSS)");
  vssinfo = text(inner + 4, y + 25, innerW - 4, 42,
                 u"VSS is a service available in Windows XP, 2003 and up which enables Zarvo "
                 u"Backup to backup files that are locked or in use by other programs.  VSS only "
                 u"works on NTFS formatted drives.");
  vssinfo->labelsize(kTextSize - 1);
  box->end();
  y += 90;

  box = frame(kLeft, y, kWidth, 100, "Backup Encryption ");
  encrypt = button<Fl_Check_Button>(inner, y + 3, innerW, 22, u"Encrypt Backup Archive...");
  encrypt->callback(onRefresh, this);
  // Both passphrase edits on one row.
  passphraselabel = text(inner + 4, y + 32, 74, kLine, u"Passphrase:");
  passphrase = edit<Fl_Secret_Input>(inner + 80, y + 29, 120, 0);
  confirmlabel = text(inner + 208, y + 32, 124, kLine, u"Re-type Passphrase:");
  confirmpassphrase = edit<Fl_Secret_Input>(inner + 334, y + 29, innerW - 334, 0);
  securityinfo = text(inner + 4, y + 57, innerW - 4, 42,
                      u"Caution: This program uses 128bit encryption and without the correct "
                      u"passphrase it would be impossible to recover any data from your backup.  "
                      u"Please write your passphrase down!");
  securityinfo->labelsize(kTextSize - 1);
  box->end();
  y += 108;

  autoclose = button<Fl_Check_Button>(kLeft, y, kWidth, 22,
                                      u"Close Zarvo Backup after automated backups have completed. ");
  Label10 = foot(u"Click 'Next' to continue.");
  pages[pageIndex(Page::Options)]->end();
}

void Tmainform::buildReadyPage() {
  beginPage(Page::Ready);
  int y = kTop;
  almostreadytitle = title(y, u"");
  y += 36;
  closeprogramslabel = text(kLeft, y, kWidth, 50, u"");
  y += 60;
  presearchlabel = text(kLeft, y, kWidth, 50, u"");
  y += 52;
  backupallfiles = button<Fl_Radio_Round_Button>(kLeft + 16, y, kWidth - 16, 22, u"");
  specifyfiles = button<Fl_Radio_Round_Button>(kLeft + 16, y + 24, kWidth - 16, 22, u"");
  backupallfiles->setonly();
  y += 62;
  schedulenote = text(kLeft, y, kWidth, 50,
                      u"Although you have scheduled a backup for a certain time it is still "
                      u"necessary to perform a backup now to make sure there are no errors when "
                      u"the scheduled backup occurs.");
  schedulenote->hide();
  Label14 = foot(u"");
  pages[pageIndex(Page::Ready)]->end();
}

void Tmainform::buildSearchPage() {
  beginPage(Page::Search);
  int y = kTop;
  searchtitle = title(y, u"Searching your computer for files...");
  y += 32;
  fewminutes = text(kLeft, y, kWidth, kLine, u"This may take a few minutes.");
  y += 30;
  searchlabel = text(kLeft, y, kWidth, kLine, u"Searching folder:");
  searchfolder = text(kLeft, y + 20, kWidth, kLine, u"Searching...");
  treeview = makeSearchResultArea(kLeft, kTop + 32, kWidth, kFootY - kTop - 40, edition_);
  treeview->end();
  treeview->hide();
  Label17 = foot(u"Click 'Next' to continue.");
  Label17->hide();
  pages[pageIndex(Page::Search)]->end();
}

void Tmainform::buildBackupPage() {
  beginPage(Page::Backup);
  int y = kTop;
  progresstitle = title(y, u"");
  y += 36;
  infolabel = text(kLeft, y, kWidth, 200, u"");
  y += 210;
  progresslabel = text(kLeft, y, kWidth, kLine, u"");
  y += 24;
  progressbar = new Fl_Progress(kLeft, y, kWidth, 18);
  progressbar->minimum(0);
  progressbar->maximum(100);
  progressbar->color(fl_rgb_color(225, 228, 232));
  progressbar->selection_color(kAccentColour);
  y += 30;
  loglabel = new WrappedLink(kLeft, y, 220, kLine, "Click here to view the log file.");
  loglabel->labelsize(kTextSize);
  loglabel->callback(onLog, this);
  loglabel->hide();
  Label18 = foot(u"Click 'Finish' to exit the program.");
  Label18->hide();
  pages[pageIndex(Page::Backup)]->end();
}

}  // namespace zq
