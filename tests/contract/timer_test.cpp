// Timers keep their cadence; enabling a running one changes nothing.

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using namespace vcl;

// A 1000 ms timer is enabled again halfway through its first interval, and the driver's clock
// records when it ticks.
TEST_F(ContractTest, EnablingAnEnabledTimerDoesNotRestartIt) {
  TForm* form = NewForm("Timer");
  auto* timer = new TTimer(form);
  timer->SetInterval(1000);
  std::vector<std::int64_t> ticks;
  const std::int64_t start = driver_->Now();
  timer->OnTimer = [&](TObject*) { ticks.push_back(driver_->Now() - start); };
  form->Show();

  timer->SetEnabled(true);
  driver_->After(500, [&] { timer->SetEnabled(true); });
  // Long enough for ticks at 1000 and 2000 ms, even late by the driver's slack, and too short for
  // one at 3000.
  RunFor(2400);

  ASSERT_EQ(ticks.size(), 2u) << "a restart at 500 ms would tick once, at 1500 ms";
  EXPECT_NEAR(double(ticks[0]), 1000, double(driver_->Slack()));
  EXPECT_NEAR(double(ticks[1]), 2000, double(driver_->Slack()));
}

}  // namespace
}  // namespace contract
