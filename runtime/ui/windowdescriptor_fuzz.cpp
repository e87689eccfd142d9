// Feeds arbitrary bytes to the window-descriptor reader.  Whatever it
// accepts must write back to the very same bytes (the writer uses the
// fewest bytes for every count, so an accepted stream that used more is
// allowed to come back shorter, never longer) and read back to the same
// values.
#include <cstdlib>

#include "ui/windowdescriptor.h"

namespace {

bool same(const zv::WindowDescriptor& a, const zv::WindowDescriptor& b) {
  if (a.classIndex != b.classIndex || a.properties != b.properties || a.controls.size() != b.controls.size() ||
      a.bindings.size() != b.bindings.size())
    return false;
  for (size_t i = 0; i < a.controls.size(); ++i)
    if (a.controls[i].classIndex != b.controls[i].classIndex || a.controls[i].properties != b.controls[i].properties)
      return false;
  for (size_t i = 0; i < a.bindings.size(); ++i) {
    const zv::BindingEntry &x = a.bindings[i], &y = b.bindings[i];
    if (x.source != y.source || x.target != y.target || x.binderClass != y.binderClass ||
        x.sourceText != y.sourceText || x.targetText != y.targetText || x.sourcePart != y.sourcePart ||
        x.targetPart != y.targetPart)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::WindowDescriptor d;
  if (!zv::readWindowDescriptor(data, uint32_t(size), d)) return 0;
  const std::vector<uint8_t> again = zv::windowDescriptorBytes(d);
  zv::WindowDescriptor back;
  if (again.size() > size || !zv::readWindowDescriptor(again.data(), uint32_t(again.size()), back) || !same(d, back))
    std::abort();
  return 0;
}
