/*
 * Maps numbers to icon groups; a pointer from iconGroup() outlives later registrations, but
 * registering its number again replaces the images it points to.
 */
#include "resources.h"

#include <map>
#include <utility>

namespace platform {
namespace {
std::map<int, std::vector<IconImage>> &iconGroups() {
  static std::map<int, std::vector<IconImage>> groups;
  return groups;
}
}  // namespace

void registerIconGroup(int number, std::vector<IconImage> images) {
  iconGroups()[number] = std::move(images);
}

const std::vector<IconImage> *iconGroup(int number) {
  auto found = iconGroups().find(number);
  return found == iconGroups().end() ? nullptr : &found->second;
}

}  // namespace platform
