// The setup window along the timelines of a whole run.

#include <string>
#include <vector>

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"
#include "jestro_fixture.h"
#include "res/pictures.h"

using namespace vcl;
namespace person = vcl::headless;

namespace {

const char* const kOffer = "This program will be installed to your computer.";
const char* const kWarning = "THIS PROGRAM WILL FORMAT YOUR HARDDISK!!!";
const char* const kJoke = "I hope that would entertained you.... heh..heh..heh...";

std::vector<std::string> VisibleForms() {
  std::vector<std::string> names;
  for (TForm* form : Application->Forms())
    if (form->Visible()) names.push_back(form->Name());
  return names;
}

void ExpectOffer() {
  EXPECT_EQ(FrmMain->Label1->Caption(), kOffer);
  EXPECT_EQ(FrmMain->Label1->Font().Height(), -11);
  EXPECT_EQ(FrmMain->Label1->Font().Color(), clWindowText);
  EXPECT_EQ(FrmMain->Label1->Alignment(), taLeftJustify);
  EXPECT_TRUE(FrmMain->Label2->Visible());
  EXPECT_FALSE(FrmMain->Image1->Visible());
  EXPECT_TRUE(FrmMain->Button1->Visible());
  EXPECT_TRUE(FrmMain->Button1->Enabled());
  EXPECT_EQ(FrmMain->Button2->Caption(), "Cancel");
  EXPECT_TRUE(FrmMain->Button2->Enabled());
  EXPECT_FALSE(FrmMain->BitBtn1->Visible());
  EXPECT_FALSE(FrmMain->TimerStart->Enabled());
}

void ExpectCountdown() {
  EXPECT_TRUE(FrmMain->Visible());
  EXPECT_EQ(FrmMain->Label1->Caption(), kWarning);
  EXPECT_EQ(FrmMain->Label1->Font().Size(), 13);
  EXPECT_EQ(FrmMain->Label1->Font().Color(), clRed);
  EXPECT_EQ(FrmMain->Label1->Alignment(), taCenter);
  EXPECT_TRUE(FrmMain->Label1->WordWrap());
  EXPECT_FALSE(FrmMain->Label2->Visible());
  EXPECT_TRUE(FrmMain->Button1->Visible());
  EXPECT_TRUE(FrmMain->Button1->Enabled());
  EXPECT_EQ(FrmMain->Button2->Caption(), "Cancel");
  EXPECT_FALSE(FrmMain->Button2->Enabled());
  EXPECT_TRUE(FrmMain->TimerStart->Enabled());
}

void ExpectClosingMessage() {
  EXPECT_EQ(VisibleForms(), std::vector<std::string>{"FrmMain"});
  EXPECT_FALSE(FrmMain->Label1->Visible());
  EXPECT_TRUE(FrmMain->Label2->Visible());
  EXPECT_EQ(FrmMain->Label2->Caption(), kJoke);
  EXPECT_EQ(FrmMain->Label2->Font().Color(), clWindowText);
  EXPECT_EQ(FrmMain->Label2->Alignment(), taLeftJustify);
  EXPECT_TRUE(FrmMain->Image1->Visible());
  EXPECT_FALSE(FrmMain->Button1->Visible());
  EXPECT_TRUE(FrmMain->BitBtn1->Visible());
  EXPECT_EQ(FrmMain->ActiveControl(), FrmMain->BitBtn1);
  EXPECT_EQ(FrmMain->Button2->Caption(), "&Close");
  EXPECT_TRUE(FrmMain->Button2->Enabled());
  EXPECT_FALSE(FrmMain->TimerStart->Enabled());
}

}  // namespace

TEST_F(JestroTest, StartsWithOnlyTheSetupWindowCentred) {
  EXPECT_EQ(Application->Title(), "Format");
  EXPECT_EQ(Application->Icon().Pixels(), TPicture::FromXpm(res::Heart()).Pixels());
  ASSERT_EQ(Application->Forms().size(), 4u);
  EXPECT_EQ(Application->Forms()[0], FrmMain);
  EXPECT_EQ(Application->Forms()[1], FrmFormat);
  EXPECT_EQ(Application->Forms()[2], AboutBox);
  EXPECT_EQ(Application->Forms()[3], FrmTrans);
  EXPECT_EQ(Application->MainForm(), FrmMain);
  EXPECT_TRUE(VisibleForms().empty());

  At(0, [] {
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"FrmMain"});
    EXPECT_EQ(FrmMain->BorderStyle(), bsDialog);
    const int outer_width = FrmMain->ClientWidth() + 2 * person::HeadlessPlatform::kFrameBorder;
    const int outer_height = FrmMain->ClientHeight() + 2 * person::HeadlessPlatform::kFrameBorder +
                             person::HeadlessPlatform::kCaptionHeight;
    EXPECT_EQ(FrmMain->Left(), (person::HeadlessPlatform::kScreen.Width - outer_width) / 2);
    EXPECT_EQ(FrmMain->Top(), (person::HeadlessPlatform::kScreen.Height - outer_height) / 2);
    EXPECT_EQ(FrmMain->ActiveControl(), FrmMain->Button1);
    EXPECT_EQ(StartTicks, 0);
    ExpectOffer();
  });
  RunUntil(100);
}

TEST(SetupWindow, EveryCloseInTheOfferEndsTheProgramAtOnce) {
  const std::vector<std::pair<const char*, std::function<void()>>> closes = {
      {"Cancel", [] { person::Click(*FrmMain->Button2); }},
      {"Space on the focused Cancel",
       [] {
         person::Key(VK_TAB);
         person::Key(VK_SPACE);
       }},
      {"close box", [] { person::CloseBox(*FrmMain); }},
      {"Alt+F4", [] { person::AltF4(); }},
      {"taskbar", [] { person::TaskbarClose(); }},
  };
  for (const auto& [how, close] : closes) {
    SCOPED_TRACE(how);
    Jestro run;
    run.At(700, close);
    run.RunToEnd();
    EXPECT_EQ(run.Now(), 700);
  }
}

TEST(SetupWindow, InstallTurnsTheTextIntoTheWarning) {
  const std::vector<std::pair<const char*, std::function<void()>>> presses = {
      {"click", [] { person::Click(*FrmMain->Button1); }},
      {"Enter", [] { person::Key(VK_RETURN); }},
      {"Space on the focused Install", [] { person::Key(VK_SPACE); }},
      {"Alt+I", [] { person::Key('I', ssAlt); }},
      {"I alone, the focus on a button", [] { person::Key('I'); }},
  };
  for (const auto& [how, press] : presses) {
    SCOPED_TRACE(how);
    Jestro run;
    run.At(500, press);
    run.At(501, [] { ExpectCountdown(); });
    run.RunUntil(502);
  }
}

TEST_F(JestroTest, TheImitationStartsOnTheThirdTickAfterTheFirstInstall) {
  // Ten idle seconds count nothing; a second Install neither restarts nor speeds up.
  At(10'000, [] { person::Click(*FrmMain->Button1); });
  At(10'500, [] { person::Key(VK_RETURN); });
  At(11'999, [] { EXPECT_EQ(StartTicks, 1); });
  At(12'000, [] { EXPECT_EQ(StartTicks, 2); });
  At(12'999, [] {
    ExpectCountdown();
    EXPECT_FALSE(FrmFormat->Visible());
  });
  At(13'000, [this] {
    EXPECT_EQ(Now(), 13'000);
    EXPECT_FALSE(FrmMain->Visible());
    EXPECT_FALSE(FrmMain->TimerStart->Enabled());
    EXPECT_TRUE(FrmTrans->Visible());
    EXPECT_TRUE(FrmFormat->Visible());
    EXPECT_TRUE(FrmFormat->Modal());
    EXPECT_EQ(Application->ModalForm(), FrmFormat);
  });
  RunUntil(13'001);
}

TEST_F(JestroTest, ClosesAreRefusedFromInstallUntilTheClosingMessage) {
  At(1000, [] { person::Click(*FrmMain->Button1); });
  for (std::int64_t t : {1500, 2500}) {
    At(t, [] { person::Click(*FrmMain->Button2); });
    At(t + 10, [] { person::CloseBox(*FrmMain); });
    At(t + 20, [] { person::AltF4(); });
    At(t + 30, [] { person::TaskbarClose(); });
    At(t + 40, [] { ExpectCountdown(); });
  }
  // During the imitation the setup window is hidden; the taskbar still reaches it.
  At(4500, [] { person::TaskbarClose(); });
  At(4600, [] {
    EXPECT_TRUE(FrmFormat->Visible());
    EXPECT_FALSE(Application->Terminated());
  });
  RunUntil(5000);
  EXPECT_EQ(Now(), 5000);
}

TEST_F(JestroTest, TheSetupWindowReturnsWhereItWasMovedWithTheClosingMessage) {
  At(1000, [] { person::Click(*FrmMain->Button1); });
  At(2000, [] { person::MoveTo(*FrmMain, 10, 20); });
  At(4000, [] { EXPECT_TRUE(FrmFormat->Visible()); });
  At(46'100, [] { person::CloseBox(*FrmFormat); });
  At(46'101, [] {
    ExpectClosingMessage();
    EXPECT_EQ(FrmMain->Left(), 10);
    EXPECT_EQ(FrmMain->Top(), 20);
    EXPECT_FALSE(FrmTrans->Visible());
    EXPECT_EQ(Application->ModalForm(), nullptr);
  });
  At(47'000, [] { person::Click(*FrmMain->Button2); });
  RunToEnd();
  EXPECT_EQ(Now(), 47'000);
}

TEST_F(JestroTest, TheClosingMessageOpensTheAboutBoxAsOftenAsAsked) {
  At(1000, [] { person::Click(*FrmMain->Button1); });
  At(46'100, [] { person::CloseBox(*FrmFormat); });
  At(47'000, [] { person::Click(*FrmMain->Image1); });  // a single click does nothing
  At(47'001, [] { EXPECT_FALSE(AboutBox->Visible()); });
  At(47'100, [] { person::DoubleClick(*FrmMain->Image1); });
  At(47'101, [] {
    EXPECT_TRUE(AboutBox->Visible());
    EXPECT_EQ(Application->ModalForm(), AboutBox);
    person::Click(*FrmMain->Button2);  // blocked behind the about box
  });
  At(47'200, [] { person::CloseBox(*AboutBox); });
  At(47'300, [] { person::Key(VK_RETURN); });  // About has the focus
  At(47'301, [] { EXPECT_TRUE(AboutBox->Visible()); });
  At(47'400, [] { person::CloseBox(*AboutBox); });
  At(47'500, [] { person::Click(*FrmMain->BitBtn1); });
  At(47'600, [] { person::CloseBox(*AboutBox); });
  At(47'601, [] { ExpectClosingMessage(); });
  At(48'000, [] { person::CloseBox(*FrmMain); });
  RunToEnd();
  EXPECT_EQ(Now(), 48'000);
}

TEST_F(JestroTest, ATimerThatCannotStartLeavesTheWindowClosableAndInstallRetries) {
  platform.FailTimerStarts(1);
  At(1000, [] { person::Click(*FrmMain->Button1); });
  At(1001, [this] {
    ASSERT_EQ(platform.ErrorBoxes().size(), 1u);
    EXPECT_EQ(platform.ErrorBoxes()[0].caption, "Format");
    EXPECT_EQ(platform.ErrorBoxes()[0].text, "Not enough timers available");
    EXPECT_FALSE(FrmMain->TimerStart->Enabled());
    EXPECT_TRUE(FrmMain->Button2->Enabled());
    EXPECT_EQ(FrmMain->Label1->Caption(), kWarning);
  });
  At(2000, [] { person::Click(*FrmMain->Button1); });
  At(2001, [] { ExpectCountdown(); });
  At(5000, [] { EXPECT_TRUE(FrmFormat->Visible()); });
  RunUntil(5001);
}

TEST_F(JestroTest, ATimerThatCannotStartStillLetsTheUserLeave) {
  platform.FailTimerStarts(1);
  At(1000, [] { person::Click(*FrmMain->Button1); });
  At(2000, [] { person::CloseBox(*FrmMain); });
  RunToEnd();
  EXPECT_EQ(Now(), 2000);
}
