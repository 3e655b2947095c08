#pragma once
// The whole program on the headless backend: started up as the real main block
// does, then driven along a timeline in virtual time.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/startup.h"
#include "vcl/application.h"
#include "vcl/headless/headless.h"

struct Jestro {
  Jestro() { StartUp(); }

  // Runs the program until it ends by itself or, at the latest, at `stop_ms`.
  void RunUntil(std::int64_t stop_ms) {
    platform.At(stop_ms, [] { vcl::Application->Terminate(); });
    vcl::Application->Run();
  }
  // Runs the program and expects it to end by itself before `limit_ms`.
  void RunToEnd(std::int64_t limit_ms = 600'000) {
    bool stopped = false;
    platform.At(limit_ms, [&] {
      stopped = true;
      vcl::Application->Terminate();
    });
    vcl::Application->Run();
    EXPECT_FALSE(stopped) << "the program was still running at " << limit_ms << " ms";
  }
  void At(std::int64_t ms, std::function<void()> action) { platform.At(ms, std::move(action)); }
  std::int64_t Now() const { return platform.Now(); }

  vcl::headless::HeadlessPlatform platform;
  vcl::TApplication application{platform};
};

class JestroTest : public ::testing::Test, public Jestro {};
