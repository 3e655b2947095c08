/*
 * Asks the platform for drive 3 only; other numbers give -1.
 */
#include "vcl/system.h"

#include "vcl/application.h"

namespace vcl {

namespace {
constexpr int kDriveC = 3;
}

std::int64_t DiskSize(int drive) {
  return drive == kDriveC ? Application->Platform().SystemVolumeSize() : -1;
}

}  // namespace vcl
