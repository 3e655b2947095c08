#pragma once
// The fixture of every contract case: a fresh application on the backend's
// driver, small forms built by the case, and a loop that runs for a while.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/contract/driver.h"
#include "vcl/vcl.h"

namespace contract {

class ContractTest : public ::testing::Test {
 protected:
  static constexpr const char* kTitle = "Contract";

  void SetUp() override;
  void TearDown() override;

  // Dispatches events until ms from now.
  void RunFor(std::int64_t ms);
  // The first form made is the main form.
  vcl::TForm* NewForm(const std::string& caption);
  // A button that appends its name to log_ when clicked.
  vcl::TButton* NewButton(vcl::TWinControl* parent, const std::string& name, int left, int top);

  std::unique_ptr<Driver> driver_;
  std::unique_ptr<vcl::TApplication> app_;
  std::string log_;
};

}  // namespace contract
