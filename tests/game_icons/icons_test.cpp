// The window's icon group: the 32 and 16 pixel icons compiled into the program, largest
// first, each a head on a clear background.
#include <gtest/gtest.h>

#include "icons.h"
#include "window/resources.h"

namespace {

TEST(GameIcons, TheWindowGroupHoldsThe32And16PixelIcons) {
  ASSERT_EQ(registerGameIcons(), 2);
  const std::vector<platform::IconImage> *group = platform::iconGroup(kGameIconGroup);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->size(), 2u);
  const int sizes[] = {32, 16};
  for (std::size_t i = 0; i < group->size(); ++i) {
    const platform::IconImage &icon = (*group)[i];
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(icon.width, sizes[i]);
    EXPECT_EQ(icon.height, sizes[i]);
    ASSERT_EQ(icon.pixels.size(), std::size_t(icon.width) * icon.height);
    EXPECT_EQ(icon.pixels.front() >> 24, 0u) << "the corner is not clear";
    const std::uint32_t centre = icon.pixels[icon.pixels.size() / 2 + icon.width / 2];
    EXPECT_EQ(centre >> 24, 0xffu) << "the middle of the head is not solid";
  }
}

}  // namespace
