#include "ui/fltk_dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/dialogs.h"
#include "testing/gui_driver.h"
#include "ui/fltk_event_loop.h"
#include "ui/text_box.h"

namespace zq {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Every widget lies inside the window and every text has room for all its
// lines: nothing a person should read is cut off.
void expectNothingClipped(Fl_Window* window) {
  for (int i = 0; i < window->children(); ++i) {
    const Fl_Widget* w = window->child(i);
    SCOPED_TRACE(w->label() ? w->label() : "(no label)");
    EXPECT_GE(w->x(), 0);
    EXPECT_GE(w->y(), 0);
    EXPECT_LE(w->x() + w->w(), window->w());
    EXPECT_LE(w->y() + w->h(), window->h());
    if (auto* text = dynamic_cast<const TextBox*>(w)) {
      EXPECT_GE(text->h(), text->heightFor(text->w()));
      EXPECT_LE(text->widthFor(text->w()), text->w());
    }
  }
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { ZQ_NEED_DISPLAY(); }
  FltkDialogs dialogs{u"Quillo Transfer Prime"};
  ScopedDialogs scope{dialogs};
};

TEST_F(Dialogs, MessageBoxesHaveTheirCaptionButtonsAndAnswer) {
  struct Case {
    const char* name;
    std::function<bool()> show;
    const char* caption;
    std::vector<std::string> buttons;
    const char* press;
    bool result;
  };
  const std::u16string text = u"Your passphrases do not match!";
  const Case cases[] = {
      {"confirm-box", [&] { return confirmBox(nullptr, text); }, "Confirm", {"Yes", "No"}, "Yes",
       true},
      {"confirm-no", [&] { return confirmBox(nullptr, text); }, "Confirm", {"Yes", "No"}, "No",
       false},
      {"error-box", [&] { errorBox(nullptr, text); return true; }, "Error", {"OK"}, "OK", true},
      {"warning-box", [&] { warningBox(nullptr, text); return true; }, "Warning", {"OK"}, "OK",
       true},
      {"info-box", [&] { infoBox(text); return true; }, "Quillo Transfer Prime", {"OK"}, "OK",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> buttons;
    gui::DialogAnswer answer(c.caption, c.press, [&](Fl_Window* dialog) {
      for (const std::string& label : c.buttons)
        if (gui::findWidget(dialog, label)) buttons.push_back(label);
      expectNothingClipped(dialog);
      gui::saveScreenshot(dialog, c.name);
    });
    EXPECT_EQ(c.show(), c.result);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_THAT(answer.texts(), Contains("Your passphrases do not match!"));
  }
}

TEST_F(Dialogs, KeysAnswerAsOnADesktop) {
  struct Case {
    int key;
    bool result;
  };
  // Enter presses the default button (Yes); Escape and the close box say No.
  for (const Case& c : {Case{FL_Enter, true}, Case{FL_Escape, false}}) {
    gui::DialogAnswer answer("Confirm", "", [&](Fl_Window*) { gui::pressKey(c.key); });
    EXPECT_EQ(confirmBox(nullptr, u"Close?"), c.result);
    EXPECT_EQ(answer.count(), 1);
  }
  gui::DialogAnswer closed("Confirm", "", [](Fl_Window* dialog) { dialog->do_callback(); });
  EXPECT_FALSE(confirmBox(nullptr, u"Close?"));
}

TEST_F(Dialogs, LongTextsWrapAndTheBoxGrowsToHoldThem) {
  const std::u16string texts[] = {
      u"OK.",
      u"You have not specified a valid folder.\nPlease select a folder and click OK.",
      u"It is strongly recommended that you close all the programs you have chosen to backup and "
      u"any programs that might be accessing the files you have selected to backup. It is "
      u"strongly recommended that you close all the programs you have chosen to backup.",
      u"cannot create Z:\\media\\usb\\a-very-long-folder-name-without-any-spaces-in-it\\"
      u"and-another-one\\Backup.exe.partial",
  };
  int index = 0;
  for (const std::u16string& text : texts) {
    gui::DialogAnswer answer("Error", "OK", [&](Fl_Window* dialog) {
      expectNothingClipped(dialog);
      EXPECT_LE(dialog->w(), 500);
      gui::saveScreenshot(dialog, "error-box-" + std::to_string(++index));
    });
    errorBox(nullptr, text);
    EXPECT_EQ(answer.count(), 1);
  }
}

TEST_F(Dialogs, InputBoxReturnsTheEditedTextOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    bool result;
    std::u16string text;
  };
  const Case cases[] = {
      {"input-box", [] { gui::click(gui::findWidget(gui::findWindow("Name"), "OK")); }, true,
       u"Archive größer"},
      {"input-enter", [] { gui::pressKey(FL_Enter); }, true, u"Archive größer"},
      {"input-cancel", [] { gui::click(gui::findWidget(gui::findWindow("Name"), "Cancel")); },
       false, u"Backup"},
      {"input-escape", [] { gui::pressKey(FL_Escape); }, false, u"Backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gui::DialogAnswer answer("Name", "", [&](Fl_Window* dialog) {
      EXPECT_EQ(dialog->w(), 420);
      expectNothingClipped(dialog);
      // OK sits 6 pixels left of Cancel, Cancel 8 pixels from the right edge.
      Fl_Widget* ok = gui::findWidget(dialog, "OK");
      Fl_Widget* cancel = gui::findWidget(dialog, "Cancel");
      ASSERT_TRUE(ok && cancel);
      EXPECT_EQ(cancel->x() + cancel->w(), 420 - 8);
      EXPECT_EQ(ok->x() + ok->w() + 6, cancel->x());
      EXPECT_THAT(gui::texts(dialog), Contains("Backup"));  // the text it was given
      gui::replaceText(dialog->child(1), "Archive größer");
      gui::saveScreenshot(dialog, c.name);
      c.answer();
    });
    std::u16string text = u"Backup";
    EXPECT_EQ(inputBox(nullptr, u"Name", u"Please enter the name of the archive:", text), c.result);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(answer.count(), 1);
  }
}

TEST_F(Dialogs, ABoxOpenedWhileAWindowIsBuiltIsAWindowOfItsOwn) {
  Fl_Window building(200, 100);  // its children are being added
  gui::DialogAnswer answer("Error", "OK",
                           [](Fl_Window* dialog) { EXPECT_EQ(dialog->parent(), nullptr); });
  errorBox(nullptr, u"Cannot read the settings.");
  EXPECT_EQ(answer.count(), 1);
  EXPECT_EQ(building.children(), 0);
  EXPECT_EQ(Fl_Group::current(), &building);
  building.end();
}

TEST_F(Dialogs, AnOpenBoxBlocksItsOwnerButPostedWorkGoesOn) {
  FltkEventLoop loop;
  ScopedEventLoop loopScope(loop);
  Fl_Window owner(300, 200, "Owner");
  int ownerClicks = 0;
  auto* button = new Fl_Button(100, 80, 100, 30, "Press");
  button->callback([](Fl_Widget*, void* n) { ++*static_cast<int*>(n); }, &ownerClicks);
  owner.end();
  owner.show();
  gui::settle();
  gui::click(button);
  ASSERT_EQ(ownerClicks, 1);

  bool posted = false;
  gui::DialogAnswer answer("Warning", "OK", [&](Fl_Window*) {
    gui::click(button);  // the owner is blocked while the box is open
    loop.post([&] { posted = true; });
    EXPECT_TRUE(gui::waitUntil([&] { return posted; }));
  });
  warningBox(&owner, u"Careful.");
  EXPECT_EQ(answer.count(), 1);
  EXPECT_EQ(ownerClicks, 1);
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace zq
