// Rules the layer decides for every backend: the button drawn as the default one,
// the places of radio items, the mnemonic of a caption and where a centred window
// stands.

#include <gtest/gtest.h>

#include <map>

#include "vcl/headless/headless.h"
#include "vcl/mnemonic.h"
#include "vcl/vcl.h"

namespace {

using namespace vcl;

class LayerRulesTest : public ::testing::Test {
 protected:
  LayerRulesTest() {
    app_.CreateForm(form_);
    edit_ = new TEdit(form_);
    edit_->SetTabOrder(0);
    ok_ = new TButton(form_);
    ok_->SetDefault(true);
    ok_->SetTabOrder(1);
    other_ = new TButton(form_);
    other_->SetTabOrder(2);
  }

  headless::HeadlessPlatform platform_;
  TApplication app_{platform_};
  TForm* form_ = nullptr;
  TEdit* edit_ = nullptr;
  TButton* ok_ = nullptr;
  TButton* other_ = nullptr;
};

// Only a default button that could be pressed is drawn as one.
TEST_F(LayerRulesTest, TheDefaultLookGoesToAPressableDefaultButtonOrTheFocusedButton) {
  form_->Show();
  EXPECT_EQ(form_->ActiveControl(), edit_);
  EXPECT_EQ(form_->ButtonThatLooksDefault(), ok_);
  ok_->SetEnabled(false);
  EXPECT_EQ(form_->ButtonThatLooksDefault(), nullptr) << "disabled";
  ok_->SetEnabled(true);
  ok_->SetVisible(false);
  EXPECT_EQ(form_->ButtonThatLooksDefault(), nullptr) << "hidden";
  other_->SetFocus();
  EXPECT_EQ(form_->ButtonThatLooksDefault(), other_) << "the focused button";
}

TEST_F(LayerRulesTest, RadioItemsShareTheHeightUnderTheCaptionInOneColumn) {
  auto* group = new TRadioGroup(form_);
  group->SetBounds(8, 56, 233, 81);
  group->SetItems({"&Quick", "&Full", "&Only"});
  // 81 - 13 - 5 = 63 pixels: 21 for each, none spare.
  EXPECT_EQ(group->ItemBounds(0, 13), (TRect{8, 14, 217, 21}));
  EXPECT_EQ(group->ItemBounds(2, 13), (TRect{8, 56, 217, 21}));
  // 64 pixels: the spare one goes above.
  EXPECT_EQ(group->ItemBounds(0, 12), (TRect{8, 13, 217, 21}));
}

TEST(Mnemonic, IsTheLetterAfterTheFirstSingleAmpersand) {
  const struct {
    const char* caption;
    char mnemonic;
    const char* shown;
  } cases[] = {
      {"&Install", 'I', "Install"}, {"Copy sytem files &only", 'O', "Copy sytem files only"},
      {"R&&D", 0, "R&D"},           {"R&&D &go", 'G', "R&D go"},
      {"None", 0, "None"},          {"Trailing&", 0, "Trailing&"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MnemonicOf(c.caption), c.mnemonic) << c.caption;
    EXPECT_EQ(WithoutMnemonicMarks(c.caption), c.shown) << c.caption;
  }
}

}  // namespace

TEST(Centring, PutsTheWholeWindowInTheMiddleOfTheScreenItIsGiven) {
  struct Case {
    TRect screen;
    TSize outer;
    TRect expected;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {365, 93}, {329, 337, 365, 93}},
      // A second monitor to the right: the middle of that one.
      {{1024, 0, 1280, 1024}, {371, 118}, {1478, 453, 371, 118}},
      // Larger than the screen: the overhang is shared by both sides.
      {{0, 0, 300, 200}, {365, 93}, {-32, 53, 365, 93}},
  };
  for (const Case& c : cases) EXPECT_EQ(TForm::CentredOn(c.screen, c.outer), c.expected);
}

namespace {

// Counts, per control, the changes of the default look its peer is told of.
class LookCounter : public headless::HeadlessPlatform {
 public:
  struct Peer : vcl::Peer {
    explicit Peer(std::map<const TControl*, int>& counts, const TControl& c)
        : counts_(counts), control_(c) {}
    void Sync(Aspect aspect) override {
      if (aspect == Aspect::DefaultLook) ++counts_[&control_];
    }
    std::map<const TControl*, int>& counts_;
    const TControl& control_;
  };
  std::unique_ptr<vcl::Peer> CreatePeer(TControl& control) override {
    return std::make_unique<Peer>(counts, control);
  }
  std::map<const TControl*, int> counts;
};

TEST(DefaultLook, IsSentToExactlyTheButtonsWhoseLookChanges) {
  LookCounter platform;
  TApplication app(platform);
  TForm* form = nullptr;
  app.CreateForm(form);
  auto* edit = new TEdit(form);
  edit->SetTabOrder(0);
  auto* ok = new TButton(form);
  ok->SetDefault(true);
  ok->SetTabOrder(1);
  auto* other = new TButton(form);
  other->SetTabOrder(2);
  auto* third = new TButton(form);
  third->SetTabOrder(3);
  form->Show();
  const auto told = [&](std::initializer_list<const TControl*> expected, const char* step) {
    std::map<const TControl*, int> want;
    for (const TControl* c : expected) want[c] = 1;
    EXPECT_EQ(platform.counts, want) << step;
    platform.counts.clear();
  };
  told({ok}, "shown: the default button");
  edit->SetFocus();
  told({}, "the focus stays off the buttons");
  other->SetFocus();
  told({ok, other}, "a focused button takes the look");
  input::Focused(*third);
  told({other, third}, "the focus moved natively");
  third->SetEnabled(false);
  told({third, ok}, "the focus moves on and the look goes back to the default button");
  ok->SetDefault(false);
  told({ok}, "no default button: none looks it while the edit box has the focus");
  other->SetFocus();
  told({other}, "the focused button");
}

}  // namespace
