#include "platform/module.h"

#include <gtest/gtest.h>

// A module that is not there is an error that names the file looked for, each
// time it is asked for, never a crash or a silent null.
TEST(Module, AMissingModuleIsAnErrorNamingItsFile) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_EQ(ModuleEntry("wrenquill-nothing", "Entry", error), nullptr);
    EXPECT_NE(error.find("wrenquill-nothing.so"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(LoadModule<int>("wrenquill-nothing", "Entry", error), nullptr);
  EXPECT_FALSE(error.empty());
}
