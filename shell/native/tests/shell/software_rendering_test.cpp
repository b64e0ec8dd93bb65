// The GPU question: answered for device lists as EGL gives them on machines with and without a
// GPU, and asked of this machine itself through its real EGL.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/egl_device_report.hpp"
#include "platform/gtk/egl_device_query.hpp"

namespace {

using pelmora::platform::EglDeviceReport;
using pelmora::platform::renders_in_software;
using Extensions = std::optional<std::string>;

// Device extension strings as the drivers give them. Mesa lists its software device on every
// machine, beside whatever GPUs it drives.
const Extensions SOFTWARE = "EGL_MESA_device_software";
const Extensions DRM = "EGL_EXT_device_drm EGL_EXT_device_drm_render_node";
const Extensions NVIDIA = "EGL_NV_device_cuda EGL_EXT_device_drm EGL_EXT_device_persistent_id";
const Extensions NO_EXTENSIONS = "";

EglDeviceReport listed(std::vector<Extensions> devices) {
  return {.enumeration = true, .functions = true, .devices = std::move(devices)};
}

struct Case {
  const char* name;
  EglDeviceReport report;
  bool software;
};

TEST(SoftwareRendering, IsOnlyWhenEveryDeviceIsASoftwareRenderer) {
  auto without_extension = listed({SOFTWARE});
  without_extension.enumeration = false;
  auto without_functions = listed({SOFTWARE});
  without_functions.functions = false;
  const Case cases[] = {
      {"one software device", listed({SOFTWARE}), true},
      {"two software devices", listed({SOFTWARE, SOFTWARE}), true},
      {"software device, then a GPU under DRM", listed({SOFTWARE, DRM}), false},
      {"a GPU under DRM, then the software device", listed({DRM, SOFTWARE}), false},
      {"software device, then an NVIDIA GPU", listed({SOFTWARE, NVIDIA}), false},
      {"an NVIDIA GPU, then the software device", listed({NVIDIA, SOFTWARE}), false},
      {"software device, then one without extensions", listed({SOFTWARE, NO_EXTENSIONS}), false},
      {"a device without extensions, then software", listed({NO_EXTENSIONS, SOFTWARE}), false},
      {"the software device's name inside another's", listed({"EGL_MESA_device_software_x"}),
       false},
      {"no device enumeration", without_extension, false},
      {"no functions to list devices", without_functions, false},
      {"no devices", listed({}), false},
      {"listing the devices failed",
       {.enumeration = true, .functions = true, .devices = std::nullopt},
       false},
      {"a device without an extension string", listed({std::nullopt}), false},
      {"software device, then one without a string", listed({SOFTWARE, std::nullopt}), false},
      {"a device without a string, then software", listed({std::nullopt, SOFTWARE}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(renders_in_software(c.report), c.software) << c.name;
  }
}

// Told apart here without EGL: a GPU brings a DRM render node, or NVIDIA's control device when
// its driver runs without DRM.
bool machine_has_gpu() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD"))
      return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", error);
}

TEST(SoftwareRendering, AnswersAsTheMachinesDevicesDo) {
  EXPECT_EQ(renders_in_software(pelmora::platform::gtk::egl_device_report()), !machine_has_gpu());
}

}  // namespace
