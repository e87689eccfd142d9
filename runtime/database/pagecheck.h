// The shape every page must have before any layer reads it: a known kind,
// a used count inside the record area, entries that tile the used area with
// lengths fit for their kind, known statuses, children inside the file and
// record fields that decode.  A page that fails is damaged: the operation
// that met it fails instead of reading outside the page.
#pragma once
#include <cstdint>
#include <string>

namespace zv::db {

bool checkPage(const uint8_t* page, uint32_t pageCount, std::string& why);

}  // namespace zv::db
