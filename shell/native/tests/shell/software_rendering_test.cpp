// The GPU question asked of this machine itself, and answered here without EGL: a GPU brings a
// DRM render node, or NVIDIA's control device when its driver runs without DRM.
#include "platform/gtk/software_rendering.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

bool machine_has_gpu() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD"))
      return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", error);
}

TEST(SoftwareRendering, AnswersAsTheMachinesDevicesDo) {
  EXPECT_EQ(pelmora::platform::gtk::renders_in_software(), !machine_has_gpu());
}

}  // namespace
