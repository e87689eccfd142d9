// The file object: the data-stream operations over one open file, so that
// the text and binary streams (and the data-stream readers) work on files
// as they do on memory.
//
// The Windows build holds the system's file handle whole; the host build
// holds a descriptor, so that the streams above run on real files under the
// sanitizers too.  Position and length are 32-bit, as the language sees
// them.  Destroying the object closes the file; a temporary file (or one
// created here and marked delete-on-close) is removed when it is closed.
#pragma once
#include <cstdint>
#include <string>

#include "text/datastream.h"

namespace zv {

enum class FileMode {
  read,       // read-only access, the file must exist
  readWrite,  // the file must exist
  create,     // created, or emptied when it exists
};

class FileObject;

// Null when the system refuses.
FileObject* openFile(const std::string& path, FileMode mode);
// A new unique file named "zvt..." in the system's temporary folder,
// removed when it is closed; null when none could be made.
FileObject* openTemporaryFile();

class FileObject : public DataStream {
 public:
  // Removes the file on close when this object created it.
  virtual void setDeleteOnClose(bool on) = 0;
  virtual const std::string& path() const = 0;
};

}  // namespace zv
