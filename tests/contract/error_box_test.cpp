// An exception in a handler is shown in the error box, and the loop goes on.

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using namespace vcl;

TEST_F(ContractTest, AnExceptionInAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  TForm* form = NewForm("Errors");
  TButton* boom = NewButton(form, "Boom", 10, 10);
  boom->OnClick = [](TObject*) { throw EOutOfResources(SNoTimers); };
  TButton* fine = NewButton(form, "Fine", 100, 10);
  form->Show();

  driver_->After(100, [&] { driver_->Click(*boom); });
  driver_->After(600, [&] { driver_->Click(*fine); });
  RunFor(800);

  const std::vector<SeenErrorBox> boxes = driver_->ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, kTitle);
  EXPECT_EQ(boxes[0].text, SNoTimers);
  EXPECT_TRUE(boxes[0].stop_icon);
  EXPECT_EQ(log_, "Fine;");
  EXPECT_TRUE(form->Visible());
}

}  // namespace
}  // namespace contract
