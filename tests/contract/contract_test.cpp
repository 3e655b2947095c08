#include "tests/contract/contract_test.h"

namespace contract {

namespace {
// A case whose script fails to end a modal loop ends it here instead of hanging.
constexpr std::int64_t kGiveUpMs = 15000;
}  // namespace

void ContractTest::SetUp() {
  driver_ = MakeDriver();
  app_ = std::make_unique<vcl::TApplication>(driver_->Platform());
  app_->SetTitle(kTitle);
  driver_->After(kGiveUpMs, [] {
    ADD_FAILURE() << "the script did not finish in time";
    vcl::input::Quit();
  });
}

void ContractTest::TearDown() {
  app_.reset();
  driver_.reset();
}

void ContractTest::RunFor(std::int64_t ms) {
  bool done = false;
  driver_->After(ms, [&done] { done = true; });
  while (!done && !app_->Terminated()) driver_->Platform().ProcessEvents();
}

vcl::TForm* ContractTest::NewForm(const std::string& caption) {
  vcl::TForm* form = nullptr;
  app_->CreateForm(form);
  form->SetCaption(caption);
  form->SetBorderStyle(vcl::bsDialog);
  // Side by side: a click aimed at one form never lands on another.
  form->SetBounds(10 + 250 * (int(app_->Forms().size()) - 1), 40, 240, 120);
  return form;
}

vcl::TButton* ContractTest::NewButton(vcl::TWinControl* parent, const std::string& name, int left,
                                      int top) {
  auto* button = new vcl::TButton(parent);
  button->SetName(name);
  button->SetCaption(name);
  button->SetBounds(left, top, 75, 25);
  button->OnClick = [this, name](vcl::TObject*) { log_ += name + ";"; };
  return button;
}

}  // namespace contract
