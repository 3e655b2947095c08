// Modal shows and close requests.

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using namespace vcl;

// The cases run a main form and a dialog through modal shows and refused or accepted closes. Input
// is scheduled with After before the loop starts, because ShowModal and RunFor hold the test body
// until they return. Button clicks collect in log_ and the dialog's close requests in closes_, and
// the expectations read these afterwards.
class ModalTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    main_ = NewForm("Main");
    main_button_ = NewButton(main_, "MainButton", 10, 10);
    dialog_ = NewForm("Dialog");
    ok_ = NewButton(dialog_, "Ok", 10, 10);
    ok_->SetModalResult(mrOk);
    dialog_->OnClose = [this](TObject*, TCloseAction& action) {
      ++closes_;
      // Setting caNone refuses the close; otherwise the action keeps the value it came with.
      if (refuse_close_) action = caNone;
    };
    main_->Show();
  }

  TForm* main_ = nullptr;
  TButton* main_button_ = nullptr;
  TForm* dialog_ = nullptr;
  TButton* ok_ = nullptr;
  int closes_ = 0;
  bool refuse_close_ = false;
};

TEST_F(ModalTest, ModalShowBlocksTheOtherWindowsAndReturnsWhenItsResultIsSet) {
  // Aimed at the main form while the dialog is modal, so it must leave nothing in log_.
  driver_->After(100, [&] { driver_->Click(*main_button_); });
  driver_->After(200, [&] { driver_->Click(*ok_); });

  EXPECT_EQ(dialog_->ShowModal(), mrOk);

  EXPECT_EQ(log_, "Ok;") << "the main window took a click behind the modal one";
  EXPECT_FALSE(dialog_->Visible());
  driver_->After(50, [&] { driver_->Click(*main_button_); });
  RunFor(150);
  EXPECT_EQ(log_, "Ok;MainButton;") << "the main window stayed blocked";
}

TEST_F(ModalTest, CloseBoxOnAModalWindowCancelsUnlessTheHandlerRefuses) {
  refuse_close_ = true;
  bool open_after_refusal = false;
  // The second close is timed from the first, so the modal loop has turned in
  // between even on a loaded machine.
  driver_->After(100, [&] {
    driver_->CloseBox(*dialog_);
    driver_->After(100, [&] {
      // Sampled inside the modal loop, before the second close: a refused close must also leave
      // the result at mrNone, or ShowModal would return.
      open_after_refusal = dialog_->Visible() && dialog_->ModalResult() == mrNone;
      refuse_close_ = false;
      driver_->CloseBox(*dialog_);
    });
  });

  EXPECT_EQ(dialog_->ShowModal(), mrCancel);

  EXPECT_TRUE(open_after_refusal);
  // One refused close and one accepted.
  EXPECT_EQ(closes_, 2);
  EXPECT_FALSE(dialog_->Visible());
}

TEST_F(ModalTest, ARefusedCloseKeepsTheMainWindowAndTheApplication) {
  int main_closes = 0;
  main_->OnClose = [&](TObject*, TCloseAction& action) {
    ++main_closes;
    action = caNone;
  };
  driver_->After(100, [&] { driver_->CloseBox(*main_); });
  RunFor(300);

  EXPECT_EQ(main_closes, 1);
  EXPECT_TRUE(main_->Visible());
  EXPECT_FALSE(app_->Terminated());
  driver_->After(50, [&] { driver_->Click(*main_button_); });
  RunFor(150);
  EXPECT_EQ(log_, "MainButton;") << "the refused window no longer takes input";
}

TEST_F(ModalTest, EscapeDoesNotCloseADialog) {
  // Starts at -1 so that the check for 0 fails if the action never ran.
  int closes_before_ok = -1;
  driver_->After(100, [&] { driver_->Key(VK_ESCAPE); });
  driver_->After(200, [&] {
    // Read before the click on OK, so a close caused by that click is not counted.
    closes_before_ok = closes_;
    driver_->Click(*ok_);
  });

  EXPECT_EQ(dialog_->ShowModal(), mrOk);
  EXPECT_EQ(closes_before_ok, 0);
}

}  // namespace
}  // namespace contract
