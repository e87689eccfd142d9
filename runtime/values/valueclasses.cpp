#include "values/valueclasses.h"

#include "values/collection.h"
#include "values/memoryblock.h"
#include "values/variant.h"

namespace zv {
namespace {

// Image code makes these objects through the generic object service as
// often as through their makers, so what a freed object gives back is the
// class's destructor, in place from the start.
const BuiltinClass kClasses[] = {
    {.name = "Variant", .instanceSize = 40, .destructor = releaseVariantValue},
    {.name = "Collection", .instanceSize = 28, .destructor = releaseCollectionEntries},
    {.name = "CollectionElement", .instanceSize = 24},
    {.name = "Date", .instanceSize = 36, .alternativeName = "java/util/Date"},
    {.name = "MemoryBlock", .instanceSize = 36, .destructor = freeMemoryBlockData},
};

}  // namespace

ClassTable valueClasses() { return kClasses; }

}  // namespace zv
